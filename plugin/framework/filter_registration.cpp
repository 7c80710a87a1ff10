/*
 * Registers filters from pairs of strings in the filter string list, and records their handles and
 * their count in the globals.
 */
#include "plugin/framework/filter_registration.h"

#include "plugin/framework/plugin_globals.h"
#include "plugin/framework/pstring.h"
#include "plugin/framework/suite_table.h"
#include "plugin/resources/resource_ids.h"

namespace {
constexpr const char* kFilterInternalName = "Vidar Filter";
constexpr int32_t kMenuTextMaxLength = 65;
constexpr int16_t kLastStringIndex = 20;
}  // namespace

HostError AddFilters(HostMessage* message) {
  char category[68];
  char title[68];
  int16_t filterCount = 0;
  // Odd indices 1 to 19 hold categories and each following index holds its title, so at most ten
  // filters are added.
  for (int16_t index = 1; index < kLastStringIndex; index = static_cast<int16_t>(index + 2)) {
    category[0] = 0;
    title[0] = 0;
    sADMBasic->getIndexString(message->pluginRef, kFilterStringListId, index, category,
                              kMenuTextMaxLength);
    // An empty category ends the list early.
    if (category[0] == 0) break;
    sADMBasic->getIndexString(message->pluginRef, kFilterStringListId, index + 1, title,
                              kMenuTextMaxLength);
    FilterMenuStrings menu = {CToPString(category), CToPString(title)};
    HostError error = sFilter->addFilter(message->pluginRef, kFilterInternalName, &menu, 0,
                                         &gPluginGlobals->filterHandles[filterCount]);
    // On failure, the globals' filterCount is left as it was.
    if (error != 0) return error;
    ++filterCount;
  }
  gPluginGlobals->filterCount = filterCount;
  return 0;
}

/*
 * Serves filter registration: the internal name and the menu's category and title become a
 * RegisteredFilter, the host stores it, and the handle the host gives back is returned.
 */
#include <string>

#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

std::string FromPString(const unsigned char* text) {
  if (text == nullptr) return {};
  // The first byte is the length, from 0 to 255; the characters follow with no terminator.
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

HostError AddFilter(PluginRef, const char* name, const FilterMenuStrings* menu,
                             int32_t options, FilterHandle* filter) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::FilterAdd)) return refused;
  RegisteredFilter added;
  // A null name or menu registers empty strings in its place.
  added.internalName = name != nullptr ? name : "";
  if (menu != nullptr) {
    added.category = FromPString(menu->category);
    added.title = FromPString(menu->title);
  }
  added.options = options;
  *filter = host.AddFilter(std::move(added));
  return 0;
}

}  // namespace

const FilterSuite kFilterSuite = {Served<AddFilter>};

}  // namespace minihost

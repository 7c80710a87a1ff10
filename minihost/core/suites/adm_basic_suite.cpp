/*
 * Serves the ADM basic suite's one operation, which copies a string from the host's indexed string
 * lists into the plug-in's buffer.
 */
#include <cstring>

#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

// Copies at most maxLength characters and a terminator; absent strings read as empty.
HostError GetIndexString(PluginRef plugin, int32_t listId, int32_t index,
                                  char* buffer, int32_t maxLength) {
  Host& host = Host::Current();
  // A refused call still leaves an empty, terminated buffer when the length allows one.
  if (HostError refused = host.calls().Enter(Op::ADMGetIndexString)) {
    if (maxLength >= 0) buffer[0] = 0;
    return refused;
  }
  if (maxLength < 0) return kSegmentRangeError;
  std::string text;
  if (plugin == host.pluginRef()) text = host.strings().Indexed(listId, index).value_or("");
  // Example: with 10 characters of text and maxLength 4, four bytes are copied and the terminator
  // goes at index 4.
  size_t length = text.size() < static_cast<size_t>(maxLength) ? text.size() : static_cast<size_t>(maxLength);
  std::memcpy(buffer, text.data(), length);
  buffer[length] = 0;
  return 0;
}

}  // namespace

const ADMBasicSuite kADMBasicSuite = {Served<GetIndexString>};

}  // namespace minihost

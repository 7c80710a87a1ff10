#include <cstring>

#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/host.h"
#include "minihost/core/suites/served_boundary.h"
#include "minihost/core/suites/served_suites.h"

namespace minihost {

namespace {

int32_t Cancelled() {
  Host& host = Host::Current();
  host.calls().Enter(Op::UserCancelled);
  return host.user().Cancelled() ? 1 : 0;
}

HostError UpdateProgress(int32_t current, int32_t maximum) {
  Host& host = Host::Current();
  if (HostError refused = host.calls().Enter(Op::UserUpdateProgress)) return refused;
  host.user().Report(current, maximum);
  return 0;
}

HostError FixedToString(Fixed value, int32_t, unsigned char* text) {
  if (HostError refused = Host::Current().calls().Enter(Op::UserFixedToString)) return refused;
  std::string decimal = FixedToText(value);
  text[0] = static_cast<unsigned char>(decimal.size());
  std::memcpy(text + 1, decimal.data(), decimal.size());
  return 0;
}

// Text that is not a number reads as 0.
HostError StringToFixed(const unsigned char* text, Fixed* value) {
  if (HostError refused = Host::Current().calls().Enter(Op::UserStringToFixed)) return refused;
  std::string_view decimal(reinterpret_cast<const char*>(text + 1), text[0]);
  *value = TextToFixed(decimal).value_or(0);
  return 0;
}

}  // namespace

// A cancel test that failed knows of no request to stop: the run goes on
// rather than stop half done for a request that nobody made.
const UserSuite kUserSuite = {
    .cancelled = Served<Cancelled, 0>,
    .updateProgress = Served<UpdateProgress>,
    .fixedToString = Served<FixedToString>,
    .stringToFixed = Served<StringToFixed>,
};

}  // namespace minihost

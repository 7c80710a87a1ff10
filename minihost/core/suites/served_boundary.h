// The boundary between the host's C++ and the plug-in, which is built without
// exceptions: what minihost hands the plug-in to call is Served<Operation>, a
// cdecl function with the operation's own signature from which nothing thrown
// leaves. An operation that gives error codes answers an exception with the
// host's code for it: kHostOutOfMemoryError for std::bad_alloc,
// kHostFailedError for anything else. Any other operation names a fallback,
// a value or a noexcept function of the same arguments, and gives that. Each
// exception stopped here is noted in the current host's calls, if there is a
// host. An operation declared noexcept has nothing to catch and is served as
// it is. The try block costs nothing until something is thrown: both builds
// unwind by tables (DWARF), and the operation is inlined into its boundary.
#pragma once

#include <type_traits>

#include "host/host_types.h"

namespace minihost {

// Call only in a handler: the host's code for the exception being handled,
// noted in the current host's calls.
HostError AnswerCaughtException() noexcept;

// The fallback of an operation that gives error codes: the code itself.
struct GiveTheCode {};

template <auto Operation, auto Fallback>
struct Boundary;

template <typename Result, typename... Args, bool NoThrow,
          Result (*Operation)(Args...) noexcept(NoThrow), auto Fallback>
struct Boundary<Operation, Fallback> {
  static Result HOST_API Serve(Args... args) noexcept {
    if constexpr (NoThrow) {
      return Operation(args...);
    } else {
      try {
        return Operation(args...);
      } catch (...) {
        HostError code = AnswerCaughtException();
        using FallbackType = std::remove_cvref_t<decltype(Fallback)>;
        if constexpr (std::is_same_v<FallbackType, GiveTheCode>) {
          static_assert(std::is_same_v<Result, HostError>,
                        "only an error code can answer with the code");
          return code;
        } else if constexpr (std::is_invocable_v<FallbackType, Args...>) {
          static_assert(std::is_nothrow_invocable_r_v<Result, FallbackType, Args...>,
                        "a fallback function throws nothing");
          return Fallback(args...);
        } else {
          return Fallback;
        }
      }
    }
  }
};

template <auto Operation, auto Fallback = GiveTheCode{}>
inline constexpr auto Served = &Boundary<Operation, Fallback>::Serve;

}  // namespace minihost

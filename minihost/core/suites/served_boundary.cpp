/*
 * Turns the exception being handled at a served boundary into the host's error code. When a host
 * exists, it notes the code and the exception's message on that host's calls.
 */
#include "minihost/core/suites/served_boundary.h"

#include <exception>
#include <new>

#include "minihost/core/host.h"

namespace minihost {

namespace {

HostError Noted(HostError code, const char* what) noexcept {
  if (Host* host = Host::CurrentOrNull()) host->calls().NoteFault(code, what);
  return code;
}

}  // namespace

HostError AnswerCaughtException() noexcept {
  try {
    // Rethrowing the active exception lets the handlers below choose the code by type. bad_alloc
    // is tested before std::exception, from which it derives.
    throw;
  } catch (const std::bad_alloc& error) {
    return Noted(kHostOutOfMemoryError, error.what());
  } catch (const std::exception& error) {
    return Noted(kHostFailedError, error.what());
  } catch (...) {
    return Noted(kHostFailedError, "an exception that is no std::exception");
  }
}

}  // namespace minihost

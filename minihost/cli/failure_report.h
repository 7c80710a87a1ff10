// What the tool tells the user when a message fails: the plug-in's own error
// dialog, shown on standard error, and the exit status.
#pragma once

#include <string>

#include "minihost/cli/summary.h"
#include "minihost/core/host.h"

namespace minihost::cli {

// The text of the last error dialog the plug-in showed after session `since`
// ("The selection is not valid for this filter. (code !sel)"), or empty.
std::string ErrorDialogText(const Host& host, size_t since);

// Prints what a failed message means and returns the exit status for it:
// on the command line the plug-in's own message about `what`, then `why`;
// for Inkscape `why` alone where there is one.
int ReportFailure(Host& host, size_t since, HostError code, const std::string& what,
                  const std::string& why = {}, Audience audience = Audience::CommandLine);

// A run during which the host's arithmetic cut a result to 32 bits made a
// drawing that is not what the filter would make: prints what was cut (a
// product on the way, which --keep-size avoids, unless `keptSize`; or the
// result leaving the range) and returns the exit status. 0 when nothing was
// cut.
int ReportOutOfRange(const OutOfRange& cut, const std::string& what, bool keptSize,
                     Audience audience);

// Prints that `message` (about `what`) stopped the run before anything was
// written, as `audience` reads it, with the hint that --keep-size helps when
// it would; returns the exit status.
int ReportNothingWritten(std::string message, const std::string& what, Audience audience,
                         bool suggestKeepSize = false);

}  // namespace minihost::cli

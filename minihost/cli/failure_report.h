// What the tool tells the user when a message fails: the plug-in's own error
// dialog, shown on standard error, and the exit status.
#pragma once

#include <string>

#include "minihost/core/host.h"

namespace minihost::cli {

// The text of the last error dialog the plug-in showed after session `since`
// ("The selection is not valid for this filter. (code !sel)"), or empty.
std::string ErrorDialogText(const Host& host, size_t since);

// What makes the selected art of `document` one that the filter has nothing
// to turn by (no width or no height), in plain words; empty when nothing does.
std::string FlatSelection(const Document& document);

// Prints what a failed message means and returns the exit status for it.
int ReportFailure(Host& host, size_t since, HostError code, const std::string& what);

// A run during which the host's arithmetic cut a result to 32 bits made a
// drawing that is not what the filter would make: prints what was cut (a
// product on the way, which --keep-size avoids, unless `keptSize`; or the
// result leaving the range) and returns the exit status. 0 when nothing was
// cut.
int ReportOutOfRange(const OutOfRange& cut, const std::string& what, bool keptSize);

}  // namespace minihost::cli

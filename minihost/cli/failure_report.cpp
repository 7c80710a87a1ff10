/*
 * Turns a failed run into a line on standard error and an exit status. ReportFailure prefers the
 * text of the plug-in's own error dialog, which ErrorDialogText finds among the sessions recorded
 * after index since, and falls back to the code. ReportOutOfRange describes a result the host's
 * arithmetic cut and hands it to ReportNothingWritten. ReportNothingWritten words the message
 * either for the command line or for Inkscape.
 */
#include "minihost/cli/failure_report.h"

#include <cstdio>
#include <iostream>

#include "minihost/cli/commands.h"
#include "minihost/core/document/art_bounds.h"
#include "minihost/core/fixed/fixed_arithmetic.h"
#include "minihost/core/fixed/fixed_conversion.h"
#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/resources/pipl.h"
#include "plugin/resources/resource_ids.h"

namespace minihost::cli {

std::string ErrorDialogText(const Host& host, size_t since) {
  const std::vector<ModalSession>& sessions = host.dialogs().sessions();
  // Walks back from the newest session and stops at since, so only dialogs shown after that point
  // count and the latest error dialog wins.
  for (size_t i = sessions.size(); i > since; --i) {
    const ModalSession& session = sessions[i - 1];
    if (session.resourceId != kErrorDialogId) continue;
    std::string message, code;
    for (const DialogItem& item : session.finalItems) {
      if (item.id == kErrorMessageItem) message = item.text;
      if (item.id == kErrorCodeItem) code = item.text;
    }
    // An error dialog that lacks either item still gives text, with that part empty.
    return message + " (code " + code + ")";
  }
  return {};
}

int ReportFailure(Host& host, size_t since, HostError code, const std::string& what,
                  const std::string& why, Audience audience) {
  // Cancellation shows no dialog text and gets its own status, 130.
  if (code == kUserCancelledError) {
    std::cerr << "minihost: cancelled; nothing was written\n";
    return kExitCancelled;
  }
  std::string shown = ErrorDialogText(host, since);
  if (shown.empty()) {
    // A code whose upper half is 0 or 0xFFFF is a small number and prints in decimal: -108 is
    // 0xFFFFFF94, whose upper half is 0xFFFF. Any other code, such as 'STOP', prints as four
    // characters.
    uint32_t upper = static_cast<uint32_t>(code) >> 16;
    shown =
        "the plug-in failed with code " +
        ((upper == 0 || upper == 0xFFFF) ? std::to_string(code) : "'" + FourCharText(code) + "'");
  }
  if (audience == Audience::Inkscape) {
    // What to do, where there is something to say; the plug-in's own words otherwise.
    std::cerr << "minihost: " << (why.empty() ? shown : why) << "\n";
  } else {
    std::cerr << "minihost: " << what << ": " << shown << (why.empty() ? "" : ": " + why) << "\n";
  }
  return kExitFailure;
}

int ReportOutOfRange(const OutOfRange& cut, const std::string& what, bool keptSize,
                     Audience audience) {
  // With nothing cut and no division by zero there is no message, and the status is 0.
  if (cut.count == 0 && !cut.divisionByZero) return 0;
  std::string message;
  // A product overflow is reported ahead of a division by zero when both happened.
  if (cut.productCut) {
    message = "the host's arithmetic overflowed turning it (a product went past " +
              FixedRangeText() + ")";
  } else if (cut.divisionByZero) {
    message = "turning it divided by zero";
  } else {
    // The first result the host cut, beyond the edge it was cut to.
    double magnitude = static_cast<double>(cut.first < 0 ? -cut.first : cut.first) / kFixedScale;
    char excess[32];
    std::snprintf(excess, sizeof(excess), "%.1f", magnitude - kLargestFixed);
    message = "the turned drawing leaves the host's coordinate range " + FixedRangeText() + " by " +
              excess;
  }
  // At its own size the selection is handed to the filter at a scale where
  // no product overflows; a point turned onto the viewer is as near there.
  return ReportNothingWritten(message, what, audience, !keptSize && cut.productCut);
}

int ReportNothingWritten(std::string message, const std::string& what, Audience audience,
                         bool suggestKeepSize) {
  // For Inkscape the message becomes a sentence with a plain-words hint. On the command line it is
  // prefixed by what, and the hint names the --keep-size option.
  message += "; nothing was written";
  if (audience == Audience::Inkscape) {
    message = Sentence(message);
    if (suggestKeepSize) message += " With Keep size and place on, it turns.";
    std::cerr << "minihost: " << message << "\n";
  } else {
    if (suggestKeepSize) message += " (--keep-size turns it at the drawing's own size)";
    std::cerr << "minihost: " << what << ": " << message << "\n";
  }
  return kExitFailure;
}

}  // namespace minihost::cli

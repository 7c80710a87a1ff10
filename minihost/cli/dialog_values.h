// The values a person types into the parameters dialog, checked against the
// dialog's own limits before the plug-in runs.
#pragma once

#include <optional>
#include <string>

namespace minihost::cli {

// The numbers the dialog's fields take, for help texts and messages.
constexpr const char* kFieldNumbers = "decimals such as 12.5, no exponent";

// "-360 to 360" and "0 to 100", for help texts.
std::string AngleRange();
std::string PerspectiveRange();

// An error message when `text` is no number within the field's limits, else nullopt.
std::optional<std::string> CheckAngle(const std::string& option, const std::string& text);
std::optional<std::string> CheckPerspective(const std::string& text);
// The first problem among the three angles --x, --y and --z.
std::optional<std::string> CheckAngles(const std::string& x, const std::string& y,
                                       const std::string& z);

}  // namespace minihost::cli

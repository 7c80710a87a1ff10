#include "minihost/cli/dialog_values.h"

#include "minihost/core/fixed/fixed_text.h"
#include "minihost/core/ui/dialog_manager.h"
#include "plugin/filter/parameter_limits.h"

namespace minihost::cli {

namespace {

// The limits are whole numbers.
std::string Whole(Fixed value) { return std::to_string(value / kFixedOne); }

// The value is read as the dialog manager reads the field it is typed into,
// and held to the limits the plug-in gives the field, Fixed against Fixed:
// what passes is exactly what the filter turns by.
std::optional<std::string> CheckField(const std::string& option, const std::string& text,
                                      Fixed minimum, Fixed maximum, const char* what) {
  std::optional<Fixed> value = ParseFieldText(text, kDegreesUnits);
  if (!value)
    return option + " " + text + ": not a number the dialog takes (" + kFieldNumbers + ")";
  if (*value < minimum || *value > maximum) {
    return option + " " + text + ": " + what + " must be between " + Whole(minimum) + " and " +
           Whole(maximum);
  }
  return std::nullopt;
}

}  // namespace

std::string AngleRange() { return Whole(kMinAngle) + " to " + Whole(kMaxAngle); }
std::string PerspectiveRange() { return Whole(kMinPerspective) + " to " + Whole(kMaxPerspective); }

std::optional<std::string> CheckAngle(const std::string& option, const std::string& text) {
  return CheckField(option, text, kMinAngle, kMaxAngle, "the angle");
}

std::optional<std::string> CheckPerspective(const std::string& text) {
  return CheckField("--perspective", text, kMinPerspective, kMaxPerspective, "the perspective");
}

std::optional<std::string> CheckAngles(const std::string& x, const std::string& y,
                                       const std::string& z) {
  for (const auto& [option, value] : {std::pair{"--x", &x}, {"--y", &y}, {"--z", &z}}) {
    if (std::optional<std::string> problem = CheckAngle(option, *value)) return problem;
  }
  return std::nullopt;
}

}  // namespace minihost::cli

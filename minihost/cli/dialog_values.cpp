#include "minihost/cli/dialog_values.h"

#include <charconv>
#include <cmath>

#include "plugin/filter/parameter_limits.h"

namespace minihost::cli {

namespace {

std::optional<double> Number(const std::string& text) {
  double value = 0;
  const char* begin = text.data();
  if (!text.empty() && text[0] == '+') ++begin;
  auto result = std::from_chars(begin, text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// The limits are whole numbers.
std::string Whole(Fixed value) { return std::to_string(value / kFixedOne); }

std::optional<std::string> CheckField(const std::string& option, const std::string& text, Fixed minimum,
                                      Fixed maximum, const char* what) {
  std::optional<double> value = Number(text);
  if (!value) return option + " " + text + ": not a number";
  if (*value < minimum / 65536.0 || *value > maximum / 65536.0) {
    return option + " " + text + ": " + what + " must be between " + Whole(minimum) + " and " + Whole(maximum);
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

std::optional<std::string> CheckAngles(const std::string& x, const std::string& y, const std::string& z) {
  for (const auto& [option, value] : {std::pair{"--x", &x}, {"--y", &y}, {"--z", &z}}) {
    if (std::optional<std::string> problem = CheckAngle(option, *value)) return problem;
  }
  return std::nullopt;
}

}  // namespace minihost::cli

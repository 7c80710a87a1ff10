#include "minihost/cli/dialog_values.h"

#include <charconv>
#include <cmath>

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

}  // namespace

std::optional<std::string> CheckAngle(const std::string& option, const std::string& text) {
  std::optional<double> value = Number(text);
  if (!value) return option + " " + text + ": not a number";
  if (*value < -360 || *value > 360) return option + " " + text + ": the angle must be between -360 and 360";
  return std::nullopt;
}

std::optional<std::string> CheckPerspective(const std::string& text) {
  std::optional<double> value = Number(text);
  if (!value) return "--perspective " + text + ": not a number";
  if (*value < 0 || *value > 100) return "--perspective " + text + ": the perspective must be between 0 and 100";
  return std::nullopt;
}

std::optional<std::string> CheckAngles(const std::string& x, const std::string& y, const std::string& z) {
  for (const auto& [option, value] : {std::pair{"--x", &x}, {"--y", &y}, {"--z", &z}}) {
    if (std::optional<std::string> problem = CheckAngle(option, *value)) return problem;
  }
  return std::nullopt;
}

}  // namespace minihost::cli

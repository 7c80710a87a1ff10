// The namespaces that a drawing's names are read in, and names split at the
// prefix that stands for one.
#pragma once

#include <string_view>

namespace minihost::svg {

constexpr std::string_view kSvgNamespace = "http://www.w3.org/2000/svg";
constexpr std::string_view kXlinkNamespace = "http://www.w3.org/1999/xlink";
// The drawing program's own: what it draws again from its parameters, and what it locks.
constexpr std::string_view kSodipodiNamespace =
    "http://sodipodi.sourceforge.net/DTD/sodipodi-0.dtd";
constexpr std::string_view kInkscapeNamespace = "http://www.inkscape.org/namespaces/inkscape";

// A name as the file writes it: "svg:path" is the prefix "svg" and the local name "path".
struct QualifiedName {
  std::string_view prefix;  // empty for none
  std::string_view local;
};

inline QualifiedName SplitName(std::string_view name) {
  size_t colon = name.find(':');
  if (colon == std::string_view::npos) return {{}, name};
  return {name.substr(0, colon), name.substr(colon + 1)};
}

}  // namespace minihost::svg

// The cascade: what an element's properties are, decided once per element
// from the style sheets, its style attribute and its presentation
// attributes, and what they say about how it is shown.
#pragma once

#include <array>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

#include "minihost/svg/read/style/style_sheet.h"

namespace minihost::svg {

// The properties the reader reads, by index into kPropertyNames: what is
// shown, and the paint and effects that may or may not follow a turn.
enum class Property { Display, Visibility, Fill, Stroke, ClipPath, Mask, Filter };
constexpr std::string_view kPropertyNames[] = {"display",   "visibility", "fill",  "stroke",
                                               "clip-path", "mask",       "filter"};
constexpr size_t kPropertyCount = std::size(kPropertyNames);

// Where the value that wins was declared.
enum class DeclaredIn { StyleAttribute, StyleSheet, PresentationAttribute };

struct CascadedValue {
  std::string value;
  DeclaredIn in = DeclaredIn::PresentationAttribute;
  bool important = false;
};

// An element's own values of the properties, each the one that wins: its
// style attribute's !important, the sheets' !important (the order among
// their rules is the sheet's), its style attribute, the sheets, then its
// presentation attribute. Unset: the element says nothing of it.
class CascadedStyle {
 public:
  CascadedStyle(const pugi::xml_node& element, const StyleSheet& sheet);
  const std::optional<CascadedValue>& Declared(Property property) const {
    return values_[static_cast<size_t>(property)];
  }
  // The value alone.
  std::optional<std::string_view> operator[](Property property) const {
    const std::optional<CascadedValue>& declared = Declared(property);
    if (!declared) return std::nullopt;
    return std::string_view(declared->value);
  }

 private:
  std::array<std::optional<CascadedValue>, kPropertyCount> values_;
};

// How the element itself says it is shown.
struct ShownAs {
  bool displayNone = false;     // neither it nor anything in it is drawn
  std::optional<bool> visible;  // unset: as its parent, for visibility inherits
};
ShownAs HowShown(const CascadedStyle& style);

}  // namespace minihost::svg

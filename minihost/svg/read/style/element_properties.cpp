/*
 * Settles, for each element, the winning declaration of a fixed set of properties. The constructor
 * sorts its style attribute's declarations by importance, asks the sheet for its best ones, and
 * takes the first present in order of priority, falling back to the presentation attribute.
 * HowShown then reads display and visibility from the result.
 */
#include "minihost/svg/read/style/element_properties.h"

#include "minihost/svg/read/xml_names.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

// Which property of the reader's a declaration is about, if any.
std::optional<size_t> PropertyIndex(std::string_view name) {
  // The search is linear and case-insensitive; a property outside kPropertyNames is ignored.
  for (size_t i = 0; i < kPropertyCount; ++i) {
    if (EqualsIgnoringCase(name, kPropertyNames[i])) return i;
  }
  return std::nullopt;
}

}  // namespace

CascadedStyle::CascadedStyle(const pugi::xml_node& element, const StyleSheet& sheet) {
  std::array<std::optional<std::string_view>, kPropertyCount> inlineNormal, inlineImportant;
  if (std::optional<std::string_view> style = Attribute(element, "style")) {
    for (const CssDeclarationText& declaration : ParseDeclarations(*style)) {
      // A later declaration of the same property and importance overwrites an earlier one.
      if (std::optional<size_t> i = PropertyIndex(declaration.property)) {
        (declaration.important ? inlineImportant : inlineNormal)[*i] = declaration.value;
      }
    }
  }
  std::vector<std::optional<CascadedDeclaration>> fromSheet(kPropertyCount);
  // An empty sheet leaves every entry unset without doing any matching.
  if (!sheet.empty()) fromSheet = sheet.Find(element, kPropertyNames);
  for (size_t i = 0; i < kPropertyCount; ++i) {
    std::optional<CascadedValue>& value = values_[i];
    const std::optional<CascadedDeclaration>& sheets = fromSheet[i];
    if (inlineImportant[i]) {
      value = CascadedValue{std::string(*inlineImportant[i]), DeclaredIn::StyleAttribute, true};
    } else if (sheets && sheets->weight.important) {
      value = CascadedValue{sheets->value, DeclaredIn::StyleSheet, true};
    } else if (inlineNormal[i]) {
      value = CascadedValue{std::string(*inlineNormal[i]), DeclaredIn::StyleAttribute, false};
    } else if (sheets) {
      value = CascadedValue{sheets->value, DeclaredIn::StyleSheet, false};
    } else if (std::optional<std::string_view> attribute =
                   Attribute(element, kPropertyNames[i].data())) {
      // Declarations arrive trimmed by ParseDeclarations; a presentation attribute's value is
      // trimmed here instead.
      value =
          CascadedValue{std::string(Trim(*attribute)), DeclaredIn::PresentationAttribute, false};
    }
  }
}

ShownAs HowShown(const CascadedStyle& style) {
  ShownAs shown;
  if (std::optional<std::string_view> display = style[Property::Display]) {
    shown.displayNone = EqualsIgnoringCase(*display, "none");
  }
  if (std::optional<std::string_view> visibility = style[Property::Visibility]) {
    if (EqualsIgnoringCase(*visibility, "visible")) shown.visible = true;
    // Any other value, such as "inherit", leaves visibility unset, so the parent's value holds.
    if (EqualsIgnoringCase(*visibility, "hidden") || EqualsIgnoringCase(*visibility, "collapse")) {
      shown.visible = false;
    }
  }
  return shown;
}

}  // namespace minihost::svg

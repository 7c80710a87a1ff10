#include "minihost/svg/read/style/element_properties.h"

#include "minihost/svg/svg_values.h"

namespace minihost::svg {

std::optional<std::string_view> Attribute(const pugi::xml_node& element, const char* name) {
  pugi::xml_attribute attribute = element.attribute(name);
  if (!attribute) return std::nullopt;
  return std::string_view(attribute.value());
}

namespace {

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

// The value of `property` that wins for the element: its style attribute's
// !important, the sheets' !important, its style attribute, the sheets, then
// its presentation attribute.
std::optional<std::string> Cascaded(const pugi::xml_node& element, const char* property, const StyleSheet& sheet) {
  std::optional<std::string_view> inlineNormal, inlineImportant;
  if (std::optional<std::string_view> style = Attribute(element, "style")) {
    for (const CssDeclarationText& declaration : ParseDeclarations(*style)) {
      if (!SameWord(declaration.property, property)) continue;
      (declaration.important ? inlineImportant : inlineNormal) = declaration.value;
    }
  }
  if (inlineImportant) return std::string(*inlineImportant);
  std::optional<CascadedDeclaration> fromSheet;
  if (!sheet.empty()) fromSheet = sheet.Find(element, property);
  if (fromSheet && fromSheet->weight.important) return fromSheet->value;
  if (inlineNormal) return std::string(*inlineNormal);
  if (fromSheet) return fromSheet->value;
  if (std::optional<std::string_view> value = Attribute(element, property)) return std::string(Trim(*value));
  return std::nullopt;
}

}  // namespace

ShownAs HowShown(const pugi::xml_node& element, const StyleSheet& sheet) {
  ShownAs shown;
  if (std::optional<std::string> display = Cascaded(element, "display", sheet)) shown.displayNone = SameWord(*display, "none");
  if (std::optional<std::string> visibility = Cascaded(element, "visibility", sheet)) {
    if (SameWord(*visibility, "visible")) shown.visible = true;
    if (SameWord(*visibility, "hidden") || SameWord(*visibility, "collapse")) shown.visible = false;
  }
  return shown;
}

bool IsLocked(const pugi::xml_node& element) {
  std::optional<std::string_view> insensitive = Attribute(element, "sodipodi:insensitive");
  return insensitive && (*insensitive == "true" || *insensitive == "1");
}

}  // namespace minihost::svg

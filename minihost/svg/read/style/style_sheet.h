// The rules of a drawing's <style> elements, read as far as they decide what
// is shown: a small CSS reader and selector matcher. Type, class, id and
// universal selectors, descendant and child combinators, selector lists,
// specificity, source order and !important; @-rules (@media among them) are
// left out. A selector it cannot match (attributes, pseudo-classes, sibling
// combinators, escapes) is taken as matching nothing, never as an error.
#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace minihost::svg {

// What decides between declarations of one property: !important first, then
// the selector's specificity, then the order in which the rules come.
struct CascadeWeight {
  bool important = false;
  uint32_t specificity = 0;  // ids, classes and types, a byte each, ids highest
  size_t order = 0;
  bool operator<(const CascadeWeight& other) const;
};

struct CascadedDeclaration {
  std::string value;
  CascadeWeight weight;
};

class StyleSheet {
 public:
  // Adds the rules of one style sheet's text, after those already added.
  void Add(std::string_view css);
  bool empty() const { return rules_.empty(); }

  // For each of `properties` (in lower case), the declaration that wins among
  // the rules matching `element`; each rule is matched once.
  std::vector<std::optional<CascadedDeclaration>> Find(
      const pugi::xml_node& element, std::span<const std::string_view> properties) const;

  // One selector of a rule: compounds from the left, each joined to the next
  // by a descendant (' ') or child ('>') combinator.
  struct Compound {
    std::string type;  // empty for any element
    std::string id;
    std::vector<std::string> classes;
  };
  struct Selector {
    std::vector<Compound> compounds;
    std::vector<char> combinators;  // one fewer than the compounds
    uint32_t specificity = 0;
  };

 private:
  struct Declaration {
    std::string property;
    std::string value;
    bool important = false;
  };
  struct Rule {
    std::vector<Selector> selectors;  // those it can match
    std::vector<Declaration> declarations;
    size_t order = 0;
  };
  void AddRule(std::string_view selectors, std::string_view block);
  static std::optional<uint32_t> MatchingSpecificity(const Rule& rule,
                                                     const pugi::xml_node& element);

  std::vector<Rule> rules_;
};

// Reads one selector; nullopt for a selector the matcher cannot match.
std::optional<StyleSheet::Selector> ParseSelector(std::string_view text);
bool Matches(const StyleSheet::Selector& selector, const pugi::xml_node& element);

// The declarations of a block or a style attribute, in order: property, value
// and whether it is !important. Malformed declarations are left out.
struct CssDeclarationText {
  std::string_view property;
  std::string_view value;
  bool important = false;
};
std::vector<CssDeclarationText> ParseDeclarations(std::string_view block);

}  // namespace minihost::svg

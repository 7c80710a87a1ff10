/*
 * Reads a small subset of CSS and finds, for an element, the winning sheet declaration of each
 * wanted property. Add strips comments and splits the text into top-level rules, skipping @-rules
 * and the old comment markers. AddRule keeps the selectors ParseSelector accepts (type, class, id
 * and universal compounds joined by descendant or child combinators) together with the
 * declarations, names lowercased. Find walks the rules in order and matches a rule only once one
 * of its declarations is wanted. It keeps the heaviest CascadeWeight for each property. Matching
 * goes right to left under a fixed budget of steps.
 */
#include "minihost/svg/read/style/style_sheet.h"

#include <algorithm>
#include <cstring>

#include "minihost/svg/namespaces.h"
#include "minihost/svg/svg_values.h"

namespace minihost::svg {

namespace {

// More compounds than any drawing's selectors have; longer ones are not matched.
constexpr size_t kMaxCompounds = 32;
// Elements that matching one selector may look at, from one element up its
// ancestors: descendant combinators can try ancestors in many ways, and a
// hostile sheet over a deep tree must not take forever. Past it, no match.
constexpr int kMatchingSteps = 4096;

// Bytes 0x80 and up count, so a UTF-8 name is read whole; backslash escapes are not.
bool IsIdentChar(char c) {
  auto u = static_cast<unsigned char>(c);
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || u >= 0x80;
}

// The text without its comments; strings are kept whole.
std::string WithoutComments(std::string_view css) {
  std::string out;
  out.reserve(css.size());
  char quote = 0;
  for (size_t i = 0; i < css.size(); ++i) {
    char c = css[i];
    if (quote != 0) {
      if (c == '\\' && i + 1 < css.size()) {
        out += c;
        c = css[++i];
      } else if (c == quote) {
        quote = 0;
      }
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      size_t end = css.find("*/", i + 2);
      if (end == std::string_view::npos) break;
      i = end + 1;
      out += ' ';
      continue;
    }
    out += c;
  }
  return out;
}

// The position of the first `wanted` at the top level from `at` (outside
// strings, parentheses, brackets and braces), or npos.
size_t FindTopLevel(std::string_view text, size_t at, std::string_view wanted) {
  // `wanted` is checked before an opening bracket raises the depth, so a search for "{" finds the
  // brace that opens a block. Any closer lowers the depth, whatever opened it, and the depth never
  // goes below zero.
  int depth = 0;
  char quote = 0;
  for (size_t i = at; i < text.size(); ++i) {
    char c = text[i];
    if (quote != 0) {
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        quote = 0;
      }
      continue;
    }
    if (depth == 0 && wanted.find(c) != std::string_view::npos) return i;
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[' || c == '{') {
      ++depth;
    } else if ((c == ')' || c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return std::string_view::npos;
}

// The position after the brace that closes the block opened at `open`, or npos.
size_t AfterBlock(std::string_view text, size_t open) {
  // Starting inside the block, nested braces raise the depth, so the first top-level '}' is the
  // block's own.
  size_t close = FindTopLevel(text, open + 1, "}");
  return close == std::string_view::npos ? close : close + 1;
}

std::string_view Ident(std::string_view text, size_t& at) {
  size_t begin = at;
  while (at < text.size() && IsIdentChar(text[at])) ++at;
  return text.substr(begin, at - begin);
}

uint32_t Specificity(const StyleSheet::Compound& compound) {
  // The id, class and type counts sit in separate bytes of one number: "g.a.b#x" gives 65536 + 512
  // + 1 = 66049. Clamping the class count keeps it from carrying into the id's part.
  return (compound.id.empty() ? 0u : 1u << 16) +
         (std::min<size_t>(compound.classes.size(), 255) << 8) + (compound.type.empty() ? 0u : 1u);
}

bool HasClass(const pugi::xml_node& element, std::string_view wanted) {
  std::string_view classes = element.attribute("class").value();
  size_t at = 0;
  while (at < classes.size()) {
    while (at < classes.size() && IsSpace(classes[at])) ++at;
    size_t begin = at;
    while (at < classes.size() && !IsSpace(classes[at])) ++at;
    // Classes match as whole, case-sensitive words of the class attribute.
    if (at > begin && classes.substr(begin, at - begin) == wanted) return true;
  }
  return false;
}

bool CompoundMatches(const StyleSheet::Compound& compound, const pugi::xml_node& element) {
  if (element.type() != pugi::node_element) return false;
  // Only the local part of the element's name is compared, whatever its prefix.
  if (!compound.type.empty() && SplitName(element.name()).local != compound.type) return false;
  if (!compound.id.empty() && compound.id != element.attribute("id").value()) return false;
  for (const std::string& name : compound.classes) {
    if (!HasClass(element, name)) return false;
  }
  return true;
}

// Whether compounds 0 to `last` match with `element` as the one that `last` stands for.
bool MatchesUpTo(const StyleSheet::Selector& selector, size_t last, const pugi::xml_node& element,
                 int& steps) {
  // Each element tried costs one step from a budget shared by the whole match. A null parent is
  // not an element, so a child or ancestor test past the root fails.
  if (--steps < 0 || !CompoundMatches(selector.compounds[last], element)) return false;
  if (last == 0) return true;
  // A child combinator allows only the parent, while a descendant one tries each ancestor in turn
  // and moves on when the rest fails there.
  if (selector.combinators[last - 1] == '>')
    return MatchesUpTo(selector, last - 1, element.parent(), steps);
  for (pugi::xml_node ancestor = element.parent(); ancestor && steps > 0;
       ancestor = ancestor.parent()) {
    if (MatchesUpTo(selector, last - 1, ancestor, steps)) return true;
  }
  return false;
}

}  // namespace

bool CascadeWeight::operator<(const CascadeWeight& other) const {
  // Important outranks normal, then higher specificity wins, then the later order.
  if (important != other.important) return !important;
  if (specificity != other.specificity) return specificity < other.specificity;
  return order < other.order;
}

std::vector<CssDeclarationText> ParseDeclarations(std::string_view block) {
  std::vector<CssDeclarationText> declarations;
  size_t at = 0;
  // `<=` lets the piece after the last semicolon be read, and an empty block gives one empty
  // piece, which is skipped.
  while (at <= block.size()) {
    size_t end = FindTopLevel(block, at, ";");
    if (end == std::string_view::npos) end = block.size();
    std::string_view declaration = block.substr(at, end - at);
    at = end + 1;
    // Split at the first colon, so a value may hold colons of its own.
    size_t colon = declaration.find(':');
    if (colon == std::string_view::npos) continue;
    CssDeclarationText parsed;
    parsed.property = Trim(declaration.substr(0, colon));
    parsed.value = Trim(declaration.substr(colon + 1));
    // The last '!' counts only when "important" follows it, in any case: "red ! IMPORTANT" gives
    // red, marked important.
    size_t bang = parsed.value.rfind('!');
    if (bang != std::string_view::npos &&
        EqualsIgnoringCase(Trim(parsed.value.substr(bang + 1)), "important")) {
      parsed.important = true;
      parsed.value = Trim(parsed.value.substr(0, bang));
    }
    if (parsed.property.empty()) continue;
    declarations.push_back(parsed);
  }
  return declarations;
}

std::optional<StyleSheet::Selector> ParseSelector(std::string_view text) {
  StyleSheet::Selector selector;
  text = Trim(text);
  size_t at = 0;
  char combinator = 0;
  while (at < text.size()) {
    char c = text[at];
    // Whitespace means a descendant combinator unless a '>' was already seen, so "a > b" and "a>b"
    // both read as child.
    if (IsSpace(c)) {
      ++at;
      if (combinator == 0) combinator = ' ';
      continue;
    }
    if (c == '>') {
      // A selector that starts with '>' is rejected.
      if (selector.compounds.empty()) return std::nullopt;
      combinator = '>';
      ++at;
      continue;
    }
    if (!selector.compounds.empty()) {
      if (combinator == 0) return std::nullopt;
      selector.combinators.push_back(combinator);
    }
    combinator = 0;
    StyleSheet::Compound compound;
    // The universal selector adds nothing to specificity.
    if (c == '*') {
      ++at;
    } else if (IsIdentChar(c)) {
      compound.type = Ident(text, at);
    }
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '>') {
      char part = text[at++];
      std::string_view name = Ident(text, at);
      if (name.empty())
        return std::nullopt;  // attributes, pseudo-classes, namespaces, escapes, siblings
      // Only .class and #id parts may follow; any other, such as ":hover" or "[x]", rejects the
      // whole selector. A repeated id counts once, and two different ids reject it.
      if (part == '.') {
        compound.classes.emplace_back(name);
      } else if (part == '#' && (compound.id.empty() || compound.id == name)) {
        compound.id = name;
      } else {
        return std::nullopt;
      }
    }
    selector.specificity += Specificity(compound);
    selector.compounds.push_back(std::move(compound));
    // A selector with more than kMaxCompounds compounds is rejected.
    if (selector.compounds.size() > kMaxCompounds) return std::nullopt;
  }
  // A dangling '>' at the end is rejected too.
  if (selector.compounds.empty() || combinator == '>') return std::nullopt;
  return selector;
}

bool Matches(const StyleSheet::Selector& selector, const pugi::xml_node& element) {
  int steps = kMatchingSteps;
  // ParseSelector never yields a selector without compounds, so the last index is valid.
  return MatchesUpTo(selector, selector.compounds.size() - 1, element, steps);
}

void StyleSheet::Add(std::string_view css) {
  std::string text = WithoutComments(css);
  std::string_view rest = text;
  size_t at = 0;
  while (at < rest.size()) {
    while (at < rest.size() && IsSpace(rest[at])) ++at;
    if (at >= rest.size()) break;
    // The markers that once hid style sheets from old browsers.
    if (rest.compare(at, 4, "<!--") == 0 || rest.compare(at, 3, "-->") == 0) {
      // Only the markers are skipped; the rules between them are still read.
      at += rest[at] == '<' ? 4 : 3;
      continue;
    }
    // An @-rule ends at its first ';' or '{', and any other rule at its '{'.
    size_t stop = FindTopLevel(rest, at, rest[at] == '@' ? ";{" : "{");
    if (stop == std::string_view::npos) break;
    if (rest[stop] == ';') {  // an @-rule without a block
      at = stop + 1;
      continue;
    }
    size_t after = AfterBlock(rest, stop);
    // An unclosed block ends the sheet.
    if (after == std::string_view::npos) break;
    // @-rule blocks, such as @media, are skipped whole with any rules inside. The block passed on
    // excludes its braces.
    if (rest[at] != '@')
      AddRule(rest.substr(at, stop - at), rest.substr(stop + 1, after - stop - 2));
    at = after;
  }
}

void StyleSheet::AddRule(std::string_view selectors, std::string_view block) {
  Rule rule;
  size_t at = 0;
  while (at <= selectors.size()) {
    size_t end = FindTopLevel(selectors, at, ",");
    if (end == std::string_view::npos) end = selectors.size();
    // A selector it cannot read is dropped, while the rest of the list still apply.
    if (std::optional<Selector> selector = ParseSelector(selectors.substr(at, end - at))) {
      rule.selectors.push_back(std::move(*selector));
    }
    at = end + 1;
  }
  for (const CssDeclarationText& declaration : ParseDeclarations(block)) {
    std::string property(declaration.property);
    // Names are lowercased so that Find's exact comparison matches lowercase property names such
    // as those in kPropertyNames.
    std::transform(property.begin(), property.end(), property.begin(), AsciiLower);
    rule.declarations.push_back(
        {std::move(property), std::string(declaration.value), declaration.important});
  }
  // Rules with nothing usable are not kept, so `order` counts kept rules only.
  if (rule.selectors.empty() || rule.declarations.empty()) return;
  rule.order = rules_.size();
  rules_.push_back(std::move(rule));
}

std::vector<std::optional<CascadedDeclaration>> StyleSheet::Find(
    const pugi::xml_node& element, std::span<const std::string_view> properties) const {
  std::vector<std::optional<CascadedDeclaration>> found(properties.size());
  for (const Rule& rule : rules_) {
    // The most specific of its selectors that match, once the rule is known to matter.
    std::optional<std::optional<uint32_t>> specificity;
    for (size_t d = 0; d < rule.declarations.size(); ++d) {
      const Declaration& declaration = rule.declarations[d];
      auto wanted = std::find(properties.begin(), properties.end(), declaration.property);
      if (wanted == properties.end()) continue;
      if (!specificity) specificity = MatchingSpecificity(rule, element);
      // No selector matches, so none of the rule's declarations apply.
      if (!*specificity) break;
      std::optional<CascadedDeclaration>& best =
          found[static_cast<size_t>(wanted - properties.begin())];
      // Rule 3's declaration 2 gets order 3 × 65536 + 2 = 196610, so later rules, and later
      // declarations within a rule, win ties.
      CascadeWeight weight{declaration.important, **specificity, (rule.order << 16) + d};
      // Only a strictly heavier declaration replaces the one already held.
      if (!best || best->weight < weight) best = CascadedDeclaration{declaration.value, weight};
    }
  }
  return found;
}

std::optional<uint32_t> StyleSheet::MatchingSpecificity(const Rule& rule,
                                                        const pugi::xml_node& element) {
  std::optional<uint32_t> specificity;
  for (const Selector& selector : rule.selectors) {
    // A rule weighs as its most specific matching selector: "g, #x", with both selectors matching,
    // gives 65536.
    if (Matches(selector, element))
      specificity = std::max(specificity.value_or(0), selector.specificity);
  }
  return specificity;
}

}  // namespace minihost::svg

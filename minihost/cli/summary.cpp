/*
 * Builds the rotate command's user-facing messages: the notes after a run and the reason given
 * when nothing could be turned. The notes cover shapes left as they were, parts not turned with
 * their shapes, and elements left alone. Each message has a command-line wording and an Inkscape
 * wording, which names menu entries and is turned into capitalised sentences. Left-alone elements
 * are counted and named by kind, in the fixed order of kKinds.
 */
#include "minihost/cli/summary.h"

#include <array>

#include "minihost/core/document/art_bounds.h"
#include "minihost/core/fixed/fixed_arithmetic.h"

namespace minihost::cli {

namespace {

using Kind = svg::LeftAloneElement::Kind;

struct KindWords {
  Kind kind;
  const char* one;
  const char* many;
};
// This order fixes the order of kinds in every message: texts, then images, then clones.
constexpr KindWords kKinds[] = {{Kind::Text, "text", "texts"},
                                {Kind::Image, "image", "images"},
                                {Kind::Clone, "clone", "clones"}};

// " a, b, c", the first few of many and how many more.
std::string Names(const std::vector<std::string>& names, size_t shown = 8) {
  std::string list;
  // With the default of eight shown, ten names give " a, b, c, d, e, f, g, h and 2 more"; the
  // leading space lets callers append the list right after a colon.
  for (size_t i = 0; i < names.size() && i < shown; ++i) list += (i == 0 ? " " : ", ") + names[i];
  if (names.size() > shown) list += " and " + std::to_string(names.size() - shown) + " more";
  return list;
}

std::vector<const svg::LeftAloneElement*> OfKind(const std::vector<svg::LeftAloneElement>& elements,
                                                 Kind kind) {
  std::vector<const svg::LeftAloneElement*> found;
  for (const svg::LeftAloneElement& element : elements) {
    if (element.kind == kind) found.push_back(&element);
  }
  return found;
}

// "3 texts ('Title', 'Axis', 'Legend')", "1 image".
std::string Counted(const std::vector<const svg::LeftAloneElement*>& elements,
                    const KindWords& words) {
  constexpr size_t kNamed = 3;
  // A lone named element reads "text 'Title'", with no count.
  if (elements.size() == 1 && !elements[0]->name.empty())
    return std::string(words.one) + " '" + elements[0]->name + "'";
  std::string text =
      std::to_string(elements.size()) + " " + (elements.size() == 1 ? words.one : words.many);
  std::vector<std::string> names;
  for (const svg::LeftAloneElement* element : elements) {
    // Unnamed elements are counted but not listed: two images, one of them named Logo, give "2
    // images ('Logo')".
    if (!element->name.empty()) names.push_back("'" + element->name + "'");
  }
  if (names.empty()) return text;
  std::string list;
  for (size_t i = 0; i < names.size() && i < kNamed; ++i) list += (i == 0 ? "" : ", ") + names[i];
  // Beyond three names the list ends in ", ...", without saying how many more there are.
  if (names.size() > kNamed) list += ", ...";
  return text + " (" + list + ")";
}

// Why each kind does not turn, and how to make it turn, in Inkscape's menus.
std::string Why(const std::vector<const svg::LeftAloneElement*>& elements, const KindWords& words) {
  bool one = elements.size() == 1;
  std::string counted = Counted(elements, words);
  switch (words.kind) {
    case Kind::Text:
      return counted + (one ? " is not a path: Path > Object to Path makes it one"
                            : " are not paths: Path > Object to Path makes them paths");
    case Kind::Image:
      return counted + (one ? " does not turn" : " do not turn");
    case Kind::Clone:
      return counted +
             (one ? " does not turn: Edit > Clone > Unlink Clone makes it a copy that does"
                  : " do not turn: Edit > Clone > Unlink Clone makes them copies that do");
  }
  // This line is reached only for a kind the switch does not name, which then gets its count
  // alone.
  return counted;
}

std::string FlatSelection(const Document& document) {
  std::optional<FixedRect> all = SelectionBounds(document);
  // Without bounds there is no selection to describe, and the empty result leaves the explanation
  // to the caller's other cases.
  if (!all) return {};
  // Bounds are compared exactly: a box whose two edges coincide on one axis is flat on that axis.
  bool noWidth = all->left == all->right, noHeight = all->top == all->bottom;
  if (noWidth && noHeight) return "the selection is a single point, with nothing to turn it by";
  if (noHeight)
    return "the selection has no height to turn it by, as a horizontal line alone has none";
  if (noWidth) return "the selection has no width to turn it by, as a vertical line alone has none";
  return {};
}

}  // namespace

std::string Sentence(std::string text) {
  // Only an ASCII lowercase first letter is capitalised, and empty text becomes ".".
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text + ".";
}

std::string CountedByKind(const std::vector<svg::LeftAloneElement>& elements) {
  std::string text;
  for (const KindWords& words : kKinds) {
    std::vector<const svg::LeftAloneElement*> found = OfKind(elements, words.kind);
    if (!found.empty()) text += (text.empty() ? "" : ", ") + Counted(found, words);
  }
  return text;
}

std::vector<std::string> TurnNotes(const svg::SvgDocument& drawing, Audience audience) {
  std::vector<std::string> notes;
  std::vector<std::string> collapsed = drawing.CollapsedShapes();
  if (!collapsed.empty()) {
    notes.push_back("left as " + std::string(collapsed.size() == 1 ? "it was" : "they were") +
                    ", drawing nothing under " +
                    (collapsed.size() == 1 ? "its transform" : "their transforms") + ":" +
                    Names(collapsed));
  }
  std::vector<std::string> unfollowed;
  // Only shapes the run changed are checked for parts not turned with them.
  for (const svg::SvgShape* shape : drawing.ChangedShapes()) {
    for (const std::string& what : shape->unfollowed)
      unfollowed.push_back("the " + what + " of " + drawing.LabelOf(*shape));
  }
  if (!unfollowed.empty()) {
    notes.push_back(audience == Audience::Inkscape
                        ? "masks and filters do not turn with their shapes:" + Names(unfollowed)
                        : "not turned with them:" + Names(unfollowed));
  }
  if (!drawing.leftAlone().empty()) {
    notes.push_back(
        (audience == Audience::Inkscape ? "left alone: " : "left alone, not being paths: ") +
        CountedByKind(drawing.leftAlone()));
  }
  // The notes are built in a fixed order (collapsed, not followed, left alone), and for Inkscape
  // each one becomes a sentence.
  if (audience == Audience::Inkscape) {
    for (std::string& note : notes) note = Sentence(note);
  }
  return notes;
}

std::string NothingToTurn(const Document& document, const svg::SvgDocument& drawing, bool idsGiven,
                          Audience audience) {
  // A flat selection is the first explanation tried, ahead of left-alone elements and the generic
  // messages.
  std::string flat = FlatSelection(document);
  std::string why;
  if (!flat.empty()) {
    why = flat;
  } else if (!drawing.leftAlone().empty()) {
    // The command line gets one clause that counts every kind. Inkscape gets one clause per kind,
    // joined by "; " after "nothing to turn: ", each with its menu hint.
    if (audience == Audience::CommandLine)
      return "nothing in it turns, only " + CountedByKind(drawing.leftAlone());
    for (const KindWords& words : kKinds) {
      std::vector<const svg::LeftAloneElement*> found = OfKind(drawing.leftAlone(), words.kind);
      if (!found.empty()) why += (why.empty() ? "nothing to turn: " : "; ") + Why(found, words);
    }
  } else if (audience == Audience::Inkscape) {
    why = "select one or more paths or shapes, then choose Vantrel again";
  } else {
    // idsGiven tells whether ids were named, which puts the blame on the selection rather than on
    // the drawing.
    why = idsGiven ? "nothing that turns is selected" : "the drawing shows no path or shape";
  }
  return audience == Audience::Inkscape ? Sentence(why) : why;
}

}  // namespace minihost::cli

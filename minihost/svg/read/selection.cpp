#include "minihost/svg/read/selection.h"

#include <unordered_set>

#include "minihost/svg/read/xml_names.h"

namespace minihost::svg {

namespace {

// One walk over the document finds every element with a wanted id.
struct ElementsWithIds : pugi::xml_tree_walker {
  explicit ElementsWithIds(const std::vector<std::string>& ids) : wanted(ids.begin(), ids.end()) {}
  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element) return true;
    std::string_view id = node.attribute("id").value();
    if (!id.empty() && wanted.count(id) != 0) {
      chosen.insert(node.internal_object());
      found.insert(id);
    }
    return true;
  }
  std::unordered_set<std::string_view> wanted;
  std::unordered_set<const void*> chosen;
  std::unordered_set<std::string_view> found;
};

// As the summary names it: by the label a drawing program gave it, else by its id.
LeftAloneElement Named(const WalkedTree::LeftAloneNode& node) {
  LeftAloneElement named{node.kind, node.element.attribute("id").value(), TagOffset(node.element)};
  std::optional<std::string_view> label = AttributeInAt(node.element, kInkscapeNamespace, "label");
  if (label && !label->empty()) named.name = *label;
  return named;
}

}  // namespace

Selection SelectShapes(const pugi::xml_document& xml,
                       const std::optional<std::vector<std::string>>& ids, WalkedTree& walked) {
  Selection selection;
  if (!ids) {
    for (ShapeToRead& read : walked.shapes) read.chosen = true;
    for (const WalkedTree::LeftAloneNode& node : walked.leftAlone)
      selection.leftAlone.push_back(Named(node));
    return selection;
  }
  ElementsWithIds elements(*ids);
  pugi::xml_node(xml).traverse(elements);
  for (const std::string& id : *ids) {
    if (elements.found.count(id) == 0) {
      selection.missingId = id;
      return selection;
    }
  }
  // Each shape looks for a chosen element among itself and its ancestors.
  auto isChosen = [&elements](const pugi::xml_node& element) {
    for (pugi::xml_node at = element; at; at = at.parent()) {
      if (elements.chosen.count(at.internal_object()) != 0) return true;
    }
    return false;
  };
  for (ShapeToRead& read : walked.shapes) read.chosen = isChosen(read.element);
  // Text is chosen by the id of a line in it too, as an editor may name it.
  auto holdsChosen = [&elements](const pugi::xml_node& element) {
    return static_cast<bool>(element.find_node([&elements](const pugi::xml_node& node) {
      return elements.chosen.count(node.internal_object()) != 0;
    }));
  };
  for (const WalkedTree::LeftAloneNode& node : walked.leftAlone) {
    const pugi::xml_node& element = node.element;
    if (isChosen(element) || holdsChosen(element)) selection.leftAlone.push_back(Named(node));
  }
  return selection;
}

}  // namespace minihost::svg

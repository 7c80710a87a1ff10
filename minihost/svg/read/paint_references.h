// What a shape's paint refers to: the drawing's gradients, patterns and clip
// paths by id, found through every source of the cascade and through their
// href chains, and which of them are in user space and so follow a turn.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "minihost/svg/read/style/element_properties.h"
#include "minihost/svg/svg_document.h"

namespace minihost::svg {

// The fill and stroke a shape inherits from the groups around it, as they
// declare them (empty: none does); the views are into the groups' styles.
struct InheritedPaint {
  std::string_view fill, stroke;
};

class PaintServers {
 public:
  explicit PaintServers(const pugi::xml_document& xml) : xml_(xml) {}

  // The paint that an element with the style `own` passes on to what it holds.
  static InheritedPaint PassedOn(const CascadedStyle& own, const InheritedPaint& from);

  // Notes in `shape` its references to paint and clip paths in user space,
  // and the masks and filters it has.
  void Find(const CascadedStyle& own, const InheritedPaint& inherited, SvgShape& shape) const;

  // Every id of the drawing, which new ones must not repeat.
  std::unordered_set<std::string> Ids() const;

 private:
  void FindPaint(const char* property, const std::optional<CascadedValue>& own,
                 std::string_view inherited, SvgShape& shape) const;
  bool Resolve(PaintReference& reference) const;
  pugi::xml_node Referenced(const pugi::xml_node& element) const;
  const std::unordered_map<std::string_view, pugi::xml_node>& ById() const;

  const pugi::xml_document& xml_;
  // The first element of each id, gathered when a reference is first
  // followed: most drawings have none to follow.
  mutable std::unordered_map<std::string_view, pugi::xml_node> byId_;
  mutable bool gathered_ = false;
};

}  // namespace minihost::svg

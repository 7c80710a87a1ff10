/*
 * Builds and queries the art tree. Groups and paths are appended under a parent or the root, and
 * each child is owned by its parent. Queries walk the tree depth first, each art before its
 * children, so results come in document order. Match drops hidden or locked art together with
 * everything inside it, while Paths visits every node.
 */
#include "minihost/core/document/document.h"

#include "minihost/core/error.h"

namespace minihost {

Art& Art::SetAttribute(int32_t bit, bool on) {
  // A mask of several bits sets or clears them all at once; a mask of 0 leaves the attributes as
  // they were.
  attributes_ = on ? (attributes_ | bit) : (attributes_ & ~bit);
  return *this;
}

bool Art::LockedInDocument() const {
  // Climbs parent links to the root, so a path in a locked group counts as locked even with its
  // own bit clear.
  for (const Art* art = this; art != nullptr; art = art->parent_) {
    if (art->attributes_ & kLockedAttribute) return true;
  }
  return false;
}

Art& Art::AddChild(ArtType type) {
  // Each child has its own heap allocation, so the returned reference stays valid when children_
  // later grows.
  children_.push_back(std::make_unique<Art>(type, this));
  return *children_.back();
}

PathSegment StraightSegment(Fixed h, Fixed v, int32_t hostData) {
  // All three points are the same, so the curve to and from this anchor is straight.
  return PathSegment{{h, v}, {h, v}, {h, v}, hostData};
}

Art& Document::AddGroup(Art* parent, ArtType type) {
  return (parent != nullptr ? *parent : root_).AddChild(type);
}

Art& Document::AddPath(std::vector<PathSegment> segments, bool closed, Art* parent, ArtType type) {
  // Checked before anything is added, so a refused path, such as one of 32768 segments, leaves the
  // tree unchanged.
  if (segments.size() > kMaxPathSegments) {
    throw Error("a path of " + std::to_string(segments.size()) +
                " segments is more than the host's limit of " + std::to_string(kMaxPathSegments));
  }
  Art& path = (parent != nullptr ? *parent : root_).AddChild(type);
  path.segments() = std::move(segments);
  path.SetClosed(closed);
  return path;
}

Art& Document::AddPolyline(const std::vector<FixedPoint>& anchors, bool closed, Art* parent) {
  std::vector<PathSegment> segments;
  segments.reserve(anchors.size());
  for (const FixedPoint& anchor : anchors) segments.push_back(StraightSegment(anchor.h, anchor.v));
  return AddPath(std::move(segments), closed, parent);
}

namespace {

bool Matches(const Art& art, const MatchSpec* specs, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    // Any one matching spec is enough; a count of 0 never matches.
    if (static_cast<int16_t>(art.type()) == specs[i].artType &&
        (art.attributes() & specs[i].attrMask) == specs[i].attrValue) {
      return true;
    }
  }
  return false;
}

void CollectMatches(const Art& parent, const MatchSpec* specs, int32_t count,
                    std::vector<Art*>& out) {
  for (const auto& child : parent.children()) {
    // Only the child's own bits are tested here; the root's are never tested.
    if (child->attributes() & (kHiddenAttribute | kLockedAttribute)) continue;
    if (Matches(*child, specs, count)) out.push_back(child.get());
    // Matched art is searched too, so a selected group is followed by its selected members.
    CollectMatches(*child, specs, count, out);
  }
}

void CollectPaths(const Art& parent, std::vector<Art*>& out) {
  for (const auto& child : parent.children()) {
    if (child->IsPath()) out.push_back(child.get());
    CollectPaths(*child, out);
  }
}

}  // namespace

std::vector<Art*> Document::Match(const MatchSpec* specs, int32_t count) const {
  std::vector<Art*> matched;
  CollectMatches(root_, specs, count, matched);
  return matched;
}

std::vector<Art*> Document::SelectedPaths() const {
  // Mask and value are both the selected bit, so only that bit must be set and the others are
  // free.
  const MatchSpec specs[2] = {{kPathArtType, 0, kArtSelectedAttribute, kArtSelectedAttribute},
                              {kSpecialPathArtType, 0, kArtSelectedAttribute, kArtSelectedAttribute}};
  return Match(specs, 2);
}

std::vector<Art*> Document::Paths() const {
  std::vector<Art*> paths;
  CollectPaths(root_, paths);
  return paths;
}

}  // namespace minihost

#include "minihost/svg/read/art_maker.h"

#include <algorithm>

namespace minihost::svg {

namespace {

class ArtMaker {
 public:
  ArtMaker(WalkedTree& walked, Document& document, DrawingContents& contents)
      : walked_(walked), document_(document), contents_(contents) {}

  void Run() {
    NoteEffectGroups();
    std::vector<Art*> made(walked_.arts.size(), nullptr);
    for (size_t i = 0; i < walked_.arts.size(); ++i) {
      const ArtToMake& art = walked_.arts[i];
      Art& parent = art.parent == kTopLevel ? document_.root() : *made[art.parent];
      if (art.type == ArtType::Path) {
        MakeShape(walked_.shapes[art.shape], parent, art.hidden);
        continue;
      }
      made[i] = &document_.AddGroup(&parent, art.type);
      if (art.hidden) made[i]->Hide();
      if (art.locked) made[i]->Lock();
    }
    PlaceEntityUses();
  }

 private:
  // The groups with a path effect, their shapes counted among those that
  // draw, which alone become the document's shapes.
  void NoteEffectGroups() {
    if (walked_.effectGroups.empty()) return;
    std::vector<size_t> drawnBefore(walked_.shapes.size() + 1, 0);
    for (size_t i = 0; i < walked_.shapes.size(); ++i) {
      drawnBefore[i + 1] = drawnBefore[i] + (walked_.shapes[i].subpaths.empty() ? 0 : 1);
    }
    for (EffectGroup& group : walked_.effectGroups) {
      group.shapes = {drawnBefore[group.shapes.first], drawnBefore[group.shapes.end]};
      if (group.shapes.first < group.shapes.end) contents_.effectGroups.push_back(std::move(group));
    }
  }

  // A shape's paths, each marked with the shape's index; one that draws
  // nothing makes no art. A hidden shape's art is hidden for the host.
  void MakeShape(ShapeToRead& read, Art& parent, bool hidden) {
    if (read.collapsed && read.chosen && !read.locked && !hidden)
      contents_.collapsed.push_back(read.shape.tagOffset);
    if (read.subpaths.empty()) return;
    size_t index = contents_.shapes.size();
    Art* into = &parent;
    if (read.subpaths.size() > 1) {
      into = &document_.AddGroup(&parent, ArtType::CompoundPath);
      if (hidden) into->Hide();
    }
    for (size_t p = 0; p < read.subpaths.size(); ++p) {
      Art& path = document_.AddPath(std::move(read.subpaths[p]), read.closed[p], into);
      path.SetOrigin(index);
      if (hidden) path.Hide();
      if (read.locked) path.Lock();
      if (read.chosen) path.Select();
      read.shape.paths.push_back(&path);
    }
    contents_.shapes.push_back(std::move(read.shape));
  }

  // Which shapes come from each of the file's references to its entities.
  void PlaceEntityUses() {
    const std::vector<SvgShape>& shapes = contents_.shapes;
    auto at = [&](size_t offset) {
      auto found = std::lower_bound(
          shapes.begin(), shapes.end(), offset,
          [](const SvgShape& shape, size_t begin) { return shape.tagOffset < begin; });
      return static_cast<size_t>(found - shapes.begin());
    };
    for (EntityUse& use : contents_.entityUses) use.shapes = {at(use.begin), at(use.end)};
  }

  WalkedTree& walked_;
  Document& document_;
  DrawingContents& contents_;
};

}  // namespace

void MakeArt(WalkedTree& walked, Document& document, DrawingContents& contents) {
  ArtMaker(walked, document, contents).Run();
}

}  // namespace minihost::svg

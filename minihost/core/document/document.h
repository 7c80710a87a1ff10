// The host's document: a tree of art in document order, with attribute bits,
// and paths as arrays of 28-byte segments.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/ai_suites.h"

namespace minihost {

enum class ArtType : int16_t {
  Group = 1,
  Path = 2,
  CompoundPath = 3,
  Text = 4,
  PlacedImage = 5,
  SpecialPath = 8,  // a path the host keeps for its own purposes
};

enum ArtAttribute : int32_t {
  kSelectedAttribute = 1,
  kLockedAttribute = 2,
  kHiddenAttribute = 4,
};

// The most segments a path can have: the count is a signed 16-bit number.
constexpr size_t kMaxPathSegments = 32767;

class Art {
 public:
  Art(ArtType type, Art* parent) : type_(type), parent_(parent) {}

  ArtType type() const { return type_; }
  Art* parent() const { return parent_; }
  bool IsPath() const { return type_ == ArtType::Path || type_ == ArtType::SpecialPath; }

  int32_t attributes() const { return attributes_; }
  Art& Select(bool on = true) { return SetAttribute(kSelectedAttribute, on); }
  Art& Lock(bool on = true) { return SetAttribute(kLockedAttribute, on); }
  Art& Hide(bool on = true) { return SetAttribute(kHiddenAttribute, on); }
  Art& SetAttribute(int32_t bit, bool on);
  bool selected() const { return (attributes_ & kSelectedAttribute) != 0; }
  // Locked, itself or through a group around it.
  bool LockedInDocument() const;

  // Set when the host's Path suite writes segments into the path.
  bool written() const { return written_; }
  void MarkWritten() { written_ = true; }

  std::vector<PathSegment>& segments() { return segments_; }
  const std::vector<PathSegment>& segments() const { return segments_; }
  bool closed() const { return closed_; }
  void SetClosed(bool closed) { closed_ = closed; }

  const std::vector<std::unique_ptr<Art>>& children() const { return children_; }
  Art& AddChild(ArtType type);

  // Where the art came from: a number that whoever built the document gave
  // it (the SVG reader: the index of its shape). The host gives it no meaning
  // and hands it to the document's PathChangeListener.
  size_t origin() const { return origin_; }
  void SetOrigin(size_t origin) { origin_ = origin; }

  ArtHandle handle() { return reinterpret_cast<ArtHandle>(this); }
  static Art* FromHandle(ArtHandle handle) { return reinterpret_cast<Art*>(handle); }

 private:
  ArtType type_;
  Art* parent_;
  int32_t attributes_ = 0;
  std::vector<PathSegment> segments_;
  bool closed_ = false;
  bool written_ = false;
  size_t origin_ = 0;
  std::vector<std::unique_ptr<Art>> children_;
};

// A straight segment: both direction points on the anchor.
PathSegment StraightSegment(Fixed h, Fixed v, int32_t hostData = 0);

// Told, on the thread running the plug-in, before the host writes into a
// path's segments, whenever the path differs from the one last written: the
// way the host tells whoever built the document which path it is at.
class PathChangeListener {
 public:
  virtual void BeforeChanging(size_t origin) = 0;

 protected:
  ~PathChangeListener() = default;
};

class Document {
 public:
  Document() : root_(ArtType::Group, nullptr) {}

  Art& root() { return root_; }
  const Art& root() const { return root_; }
  void Clear() {
    root_ = Art(ArtType::Group, nullptr);
    lastChanged_ = nullptr;
  }

  // At most one listener; null for none.
  void SetChangeListener(PathChangeListener* listener) {
    listener_ = listener;
    lastChanged_ = nullptr;
  }
  // The Path suite calls this before it writes into a path's segments.
  void BeforeChanging(Art& path) {
    if (&path == lastChanged_) return;
    lastChanged_ = &path;
    if (listener_ != nullptr) listener_->BeforeChanging(path.origin());
  }

  // Building documents: paths and groups at the end of `parent` (the root by default).
  Art& AddGroup(Art* parent = nullptr, ArtType type = ArtType::Group);
  Art& AddPath(std::vector<PathSegment> segments, bool closed, Art* parent = nullptr,
               ArtType type = ArtType::Path);
  // A path of straight segments through these anchors.
  Art& AddPolyline(const std::vector<FixedPoint>& anchors, bool closed, Art* parent = nullptr);

  // Art whose type and (attributes & mask) == value match one of the specs, in
  // document order, leaving out hidden and locked art and everything inside them.
  std::vector<Art*> Match(const MatchSpec* specs, int32_t count) const;
  // What a filter that asks for the selected paths gets: selected art of the
  // path types, matched as above.
  std::vector<Art*> SelectedPaths() const;
  // Every path, visible or not, in document order.
  std::vector<Art*> Paths() const;

 private:
  Art root_;
  PathChangeListener* listener_ = nullptr;
  const Art* lastChanged_ = nullptr;  // compared only, never followed
};

}  // namespace minihost

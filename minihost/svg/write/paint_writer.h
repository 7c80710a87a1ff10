// Paint that follows turned shapes. Each turned shape that refers to a
// gradient, a pattern or a clip path in user space gets a server of its own:
// one that refers to the old one for its stops or content (a clip path, which
// cannot, holds the old one's content) and whose transform carries the affine
// map that best fits the shape's turn, composed with the transform the old one
// had. The shape's reference moves to it; the old server stays for every
// other shape that uses it. The new servers go at the end of the drawing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "minihost/svg/svg_document.h"
#include "minihost/svg/xml_text.h"

namespace minihost::svg {

class PaintFollower {
 public:
  explicit PaintFollower(const SvgDocument& svg) : svg_(svg) {}

  // What changes in a written shape's start tag `tag`: attributes whose
  // values are replaced (by their names, the new values as written), and
  // text added after the last attribute. Notes the shape's new servers.
  struct TagEdits {
    std::vector<std::pair<std::string, std::string>> replaced;
    std::string added;
    const std::string* Replaced(std::string_view name) const;
  };
  TagEdits Follow(const SvgShape& shape, const StartTagText& tag);

  // The new servers in a definitions element, to go before the root's end
  // tag; empty when there are none.
  std::string Definitions() const;

 private:
  std::string NewId(const std::string& old);
  std::string ServerText(const PaintReference& reference, const std::string& id,
                         const Geom::Affine& turn);
  void Prefixes();

  const SvgDocument& svg_;
  std::vector<std::string> servers_;
  std::vector<std::string> newIds_;
  // How the root writes an SVG element's name and an XLink attribute's, and
  // whether the definitions must declare XLink's prefix themselves.
  bool prefixesKnown_ = false;
  std::string svgPrefix_, xlinkPrefix_ = "xlink";
  bool declareXlink_ = true;
};

}  // namespace minihost::svg

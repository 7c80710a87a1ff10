// Paint that follows a turned shape: a gradient, a pattern or a clip path in
// user space that the shape refers to, and where the reference stands. A
// turned shape gets servers of its own whose transforms carry the turn, made
// by the writer; paint in bounding-box units follows its box already. Masks
// and filters do not follow: they are only named.
#pragma once

#include <2geom/affine.h>

#include <string>

namespace minihost::svg {

enum class ServerKind { Gradient, Pattern, ClipPath };

struct PaintReference {
  std::string property;  // "fill", "stroke" or "clip-path"
  // The shape's value as the cascade gives it ("url(#sky) blue"), and the
  // url() in it.
  std::string value;
  size_t urlBegin = 0, urlEnd = 0;
  // Where the value is declared, and so where the shape's new one goes:
  // replaced in its presentation attribute or its style attribute; added to
  // its style attribute when it comes from a style sheet or a group it
  // inherits from, !important when the sheet's was.
  enum class Place { PresentationAttribute, StyleAttribute, Elsewhere } place = Place::Elsewhere;
  bool important = false;
  std::string serverId;
  size_t serverTag = 0;   // the server's start tag in the text
  std::string localName;  // "linearGradient", "radialGradient", "pattern", "clipPath"
  ServerKind kind = ServerKind::Gradient;
  Geom::Affine transform;  // the server's own transform as it applies, through its href chain

  std::string ValueWith(const std::string& url) const {
    return value.substr(0, urlBegin) + url + value.substr(urlEnd);
  }
  const char* TransformAttribute() const {
    switch (kind) {
      case ServerKind::Gradient:
        return "gradientTransform";
      case ServerKind::Pattern:
        return "patternTransform";
      case ServerKind::ClipPath:
        return "transform";
    }
    return "transform";
  }
};

}  // namespace minihost::svg

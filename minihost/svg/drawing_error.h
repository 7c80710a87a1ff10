// What went wrong in a drawing, and where in its text: at the start tag of
// the element it concerns, at a place in the text, or in the drawing as a
// whole. Whatever reads or writes a drawing throws these; its entry point
// names the file and the element.
#pragma once

#include <string>
#include <string_view>

#include "minihost/core/error.h"
#include "minihost/svg/xml_text.h"

namespace minihost::svg {

class DrawingError : public Error {
 public:
  // "path 'p': invalid path data"
  static DrawingError AtElement(size_t tagOffset, const std::string& what);
  // "malformed XML at line 3: end tag expected"
  static DrawingError AtText(size_t offset, const std::string& what,
                             const std::string& detail = {});
  // "the entity '&a;' refers to itself"
  static DrawingError InDrawing(const std::string& what);

  // The message a person reads, from the file's name and its text:
  // "logo.svg: path 'p': invalid path data".
  Error Named(std::string_view file, const TextPlaces& text) const;

 private:
  enum class Place { Drawing, Element, Text };
  DrawingError(Place place, size_t offset, const std::string& what, const std::string& detail)
      : Error(what), place_(place), offset_(offset), detail_(detail) {}

  Place place_;
  size_t offset_;
  std::string detail_;
};

}  // namespace minihost::svg

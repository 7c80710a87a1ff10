/*
 * Builds DrawingError values for three kinds of place, and turns one into a message once the file
 * name and its text are known. Offsets become an element label or a line number only at that
 * point.
 */
#include "minihost/svg/drawing_error.h"

namespace minihost::svg {

DrawingError DrawingError::AtElement(size_t tagOffset, const std::string& what) {
  return DrawingError(Place::Element, tagOffset, what, {});
}

DrawingError DrawingError::AtText(size_t offset, const std::string& what,
                                  const std::string& detail) {
  return DrawingError(Place::Text, offset, what, detail);
}

DrawingError DrawingError::InDrawing(const std::string& what) {
  return DrawingError(Place::Drawing, 0, what, {});
}

Error DrawingError::Named(std::string_view file, const TextPlaces& text) const {
  std::string message(file);
  message += ": ";
  switch (place_) {
    // An error in the whole drawing has no place, so its zero offset is never read.
    case Place::Drawing:
      message += what();
      break;
    case Place::Element:
      message += text.ElementLabel(offset_) + ": " + what();
      break;
    case Place::Text:
      message += what() + std::string(" at line ") + std::to_string(text.LineOf(offset_));
      // An empty detail adds nothing, so the message then ends at the line number.
      if (!detail_.empty()) message += ": " + detail_;
      break;
  }
  return Error(message);
}

}  // namespace minihost::svg

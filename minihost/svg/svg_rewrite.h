// Writing a drawing back in document order, a stretch at a time, so that the
// writing can follow the filter while it runs.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "minihost/svg/svg_document.h"

namespace minihost::svg {

using TextSink = std::function<void(std::string_view)>;

// The file's text with the shapes whose paths the host has written rewritten,
// handed to the sink piece by piece in order.
class ChangeWriter {
 public:
  ChangeWriter(const SvgDocument& svg, TextSink sink);

  // Every shape before `end` (an index into shapes()) with the text before it,
  // their path data written on every core or on this thread alone. With
  // `stop`, it stops between shapes once *stop is true. Throws Error when a
  // shape's coordinates cannot be written so that they read back exactly.
  void WriteUpTo(size_t end, bool allCores, const std::atomic<bool>* stop = nullptr);
  // The text after the last shape.
  void Finish();
  // The first shape not yet written.
  size_t next() const { return next_; }

 private:
  void CopyUpTo(size_t offset);
  std::string Format(const SvgShape& shape) const;
  void Edit(const SvgShape& shape, const std::string& data);

  const SvgDocument& svg_;
  TextSink sink_;
  std::string_view text_;
  size_t at_ = 0;    // the text before it is written
  size_t next_ = 0;
};

}  // namespace minihost::svg

// Writing a drawing back: the file's text with the shapes whose paths the host
// has written rewritten from their art, every other byte as it was. In
// document order, a stretch at a time, so that the writing can follow the
// filter while it runs.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "minihost/concurrency/ordered_writer.h"
#include "minihost/svg/svg_document.h"
#include "minihost/svg/write/paint_writer.h"

namespace minihost::svg {

using TextSink = std::function<void(std::string_view)>;

// Hands the text to the sink piece by piece in order; its pieces are the
// document's shapes, each with the text before it.
class ChangeWriter final : public concurrency::OrderedWriter {
 public:
  ChangeWriter(const SvgDocument& svg, TextSink sink);

  size_t size() const override { return svg_.shapes().size(); }
  size_t next() const override { return next_; }
  // Throws Error, naming the file and the shape, when a shape's coordinates
  // cannot be written so that they read back exactly.
  void WriteUpTo(size_t end, bool allCores, const std::atomic<bool>* stop) override;
  // The text after the last shape.
  void Finish() override;

 private:
  void CopyUpTo(size_t offset);
  size_t FinalEnd(size_t end) const;
  void Write(size_t end, bool allCores, const std::atomic<bool>* stop);
  void Edit(const SvgShape& shape, const std::string& data);

  const SvgDocument& svg_;
  TextSink sink_;
  PaintFollower paint_;
  std::string_view text_;
  size_t at_ = 0;  // the text before it is written
  size_t next_ = 0;
  size_t nextGroup_ = 0;  // the first group with a path effect whose start tag is not written
};

// The whole text with the changes, handed to `sink` piece by piece in order.
void WriteWithChanges(const SvgDocument& svg, const TextSink& sink);
std::string TextWithChanges(const SvgDocument& svg);

}  // namespace minihost::svg

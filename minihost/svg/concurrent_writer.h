// Writing the drawing while the filter still runs: a filter walks the
// selection in document order, so every shape before the one it is writing
// now is finished and can go out on another core.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "minihost/core/document.h"
#include "minihost/svg/svg_rewrite.h"

namespace minihost::svg {

class ConcurrentWriter final : public PathChangeListener {
 public:
  // Listens to `document`, whose paths came from `svg`, until Finish or the end.
  ConcurrentWriter(const SvgDocument& svg, Document& document, TextSink sink);
  ConcurrentWriter(const ConcurrentWriter&) = delete;
  ConcurrentWriter& operator=(const ConcurrentWriter&) = delete;
  ~ConcurrentWriter();

  void BeforeChanging(Art& path) override;

  // Once the filter is done: writes the rest and returns true. Returns false,
  // with part of the text already handed on, when the filter went back to a
  // shape that may have been written; the caller then starts again from
  // nothing. Throws what writing threw.
  bool Finish();

 private:
  void Run();
  void Stop();

  const SvgDocument& svg_;
  Document& document_;
  ChangeWriter writer_;
  std::mutex mutex_;
  std::condition_variable wake_;
  size_t frontier_ = 0;  // the shape being changed; those before it are final
  size_t wakeAt_ = 0;    // the frontier at which the waiting thread has enough to do
  bool busy_ = false;    // the thread is reading shapes
  bool abandoned_ = false;
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace minihost::svg

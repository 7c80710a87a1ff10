// Writing the output while the filter still runs: a filter walks the
// selection in document order, so every piece before the one whose paths it
// is changing now is finished and can go out on another core.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

#include "minihost/core/document/document.h"
#include "minihost/concurrency/ordered_writer.h"

namespace minihost::concurrency {

class ConcurrentWriter final : public PathChangeListener {
 public:
  // Listens to `document`, each of whose paths has as its origin the number
  // of the piece of `writer` that holds it, until Finish or the end.
  ConcurrentWriter(OrderedWriter& writer, Document& document);
  ConcurrentWriter(const ConcurrentWriter&) = delete;
  ConcurrentWriter& operator=(const ConcurrentWriter&) = delete;
  ~ConcurrentWriter();

  void BeforeChanging(size_t piece) override;

  // Once the filter is done: writes the rest and returns true. Returns false,
  // with part of the output already handed on, when the filter went back to a
  // piece that may have been written; the caller then starts again from
  // nothing. Throws what writing threw.
  bool Finish();

 private:
  void Run();
  void Stop();

  OrderedWriter& writer_;
  Document& document_;
  std::mutex mutex_;
  std::condition_variable wake_;
  size_t frontier_ = 0;  // the piece being changed; those before it are final
  size_t wakeAt_ = 0;    // the frontier at which the waiting thread has enough to do
  bool busy_ = false;    // the thread is reading pieces
  bool abandoned_ = false;
  std::atomic<bool> stop_{false};
  std::exception_ptr failure_;
  std::thread thread_;
};

}  // namespace minihost::concurrency

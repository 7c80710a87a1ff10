// Output made of numbered pieces that go out in order: what the concurrent
// writer drives while the filter runs, without knowing what the pieces are.
#pragma once

#include <atomic>
#include <cstddef>

namespace minihost::concurrency {

class OrderedWriter {
 public:
  // How many pieces there are, and the first one not yet written.
  virtual size_t size() const = 0;
  virtual size_t next() const = 0;
  // Writes every piece before `end` not yet written, on every core or on this
  // thread alone, or stops short where a piece must wait for later ones to be
  // final. With `stop`, it stops between pieces once *stop is true.
  virtual void WriteUpTo(size_t end, bool allCores, const std::atomic<bool>* stop) = 0;
  // Writes what follows the last piece.
  virtual void Finish() = 0;

 protected:
  ~OrderedWriter() = default;
};

}  // namespace minihost::concurrency

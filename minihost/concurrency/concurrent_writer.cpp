#include "minihost/concurrency/concurrent_writer.h"

#include <algorithm>

namespace minihost::concurrency {

namespace {
// The thread is woken for this many finished pieces at a time: a wake-up is a
// system call on the filter's thread, too dear to make for every path.
constexpr size_t kPiecesPerWake = 16;
}  // namespace

ConcurrentWriter::ConcurrentWriter(OrderedWriter& writer, Document& document)
    : writer_(writer), document_(document) {
  document_.SetChangeListener(this);
  thread_ = std::thread([this]() { Run(); });
}

ConcurrentWriter::~ConcurrentWriter() {
  Stop();
  document_.SetChangeListener(nullptr);
}

void ConcurrentWriter::Stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void ConcurrentWriter::BeforeChanging(size_t piece) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (abandoned_) return;
  if (piece >= frontier_) {
    if (piece > frontier_) {
      bool wake = frontier_ < wakeAt_ && piece >= wakeAt_;
      frontier_ = piece;
      lock.unlock();
      if (wake) wake_.notify_all();
    }
    return;
  }
  // Back to a piece that may be out already: the stream is given up, and the
  // path waits until the thread has let go of the pieces it was reading.
  abandoned_ = true;
  stop_ = true;
  wake_.notify_all();
  wake_.wait(lock, [this]() { return !busy_; });
}

void ConcurrentWriter::Run() {
  std::unique_lock<std::mutex> lock(mutex_);
  size_t tried = 0;  // the writer may hold back short of what it was given
  while (true) {
    wakeAt_ = std::max(writer_.next(), tried) + kPiecesPerWake;
    wake_.wait(lock, [this]() { return stop_ || frontier_ >= wakeAt_; });
    if (stop_) break;
    size_t end = frontier_;
    tried = end;
    busy_ = true;
    lock.unlock();
    std::exception_ptr failure;
    try {
      writer_.WriteUpTo(end, false, &stop_);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    busy_ = false;
    wake_.notify_all();
    if (failure) {
      failure_ = failure;
      break;
    }
  }
}

bool ConcurrentWriter::Finish() {
  Stop();
  document_.SetChangeListener(nullptr);
  if (abandoned_) return false;
  if (failure_) std::rethrow_exception(failure_);
  writer_.WriteUpTo(writer_.size(), true, nullptr);
  writer_.Finish();
  return true;
}

}  // namespace minihost::concurrency

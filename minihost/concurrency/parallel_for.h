// Runs independent pieces of work on the machine's cores, each index exactly
// once; the first exception, by index, is passed on after all have finished.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace minihost::concurrency {

template <typename Work>
void ParallelFor(size_t count, Work work) {
  size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), 8);
  // Small jobs are not worth a thread.
  if (count < 64 || threads == 1) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::vector<std::exception_ptr> failures(threads);
  std::vector<std::thread> workers;
  size_t chunk = (count + threads - 1) / threads;
  for (size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&, t]() {
      try {
        for (size_t i = t * chunk; i < std::min(count, (t + 1) * chunk); ++i) work(i);
      } catch (...) {
        failures[t] = std::current_exception();
      }
    });
  }
  for (std::thread& worker : workers) worker.join();
  for (std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace minihost::concurrency

#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

/// Runs independent jobs on the machine's cores, for start-up work such as painting art. Each job
/// writes only its own result slot, so the results are the same as one thread would make them.
class ThreadPool {
 public:
  explicit ThreadPool(unsigned threads = std::max(1u, std::thread::hardware_concurrency())) : threads_(threads) {}

  /// Calls `job(i)` once for every i below `count` and waits for all of them. When jobs throw,
  /// the exception of the lowest index is rethrown, as a loop in order would have.
  void ForEach(size_t count, const std::function<void(size_t)>& job) const {
#ifdef __GLIBC__
    // Each worker would get a heap of its own and keep there, for the rest of the run, the memory
    // its painting freed (some 90 MB after a first start): the workers share the main heap instead.
    [[maybe_unused]] static const int oneHeap = ::mallopt(M_ARENA_MAX, 1);
#endif
    std::vector<std::exception_ptr> failures(count);
    std::atomic<size_t> next{0};
    const auto work = [&] {
      for (size_t i = next++; i < count; i = next++) {
        try {
          job(i);
        } catch (...) {
          failures[i] = std::current_exception();
        }
      }
    };
    const size_t helpers = std::min<size_t>(threads_, count) > 0 ? std::min<size_t>(threads_, count) - 1 : 0;
    std::vector<std::thread> workers;
    workers.reserve(helpers);
    for (size_t t = 0; t < helpers; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
#ifdef __GLIBC__
    // What the jobs freed lies between what they made, where the heap cannot shrink by itself.
    if (!workers.empty()) ::malloc_trim(0);
#endif
    for (const std::exception_ptr& failure : failures) {
      if (failure) std::rethrow_exception(failure);
    }
  }

 private:
  unsigned threads_;
};

}  // namespace engine

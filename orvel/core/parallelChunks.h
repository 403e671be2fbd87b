#pragma once
// Work split in chunks over the machine's cores: work(chunk) runs once for every chunk in
// [0, chunks), on the calling thread and on up to one thread less than the cores, each taking
// the next chunk not yet taken. Returns when every chunk is done. The first exception a chunk
// throws is thrown again here once the others have stopped (chunks not yet started are skipped).

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace orv {

template <class Work>
void forEachChunk(std::size_t chunks, Work&& work) {
  if (chunks == 0) return;
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t helpers = std::min(chunks, cores) - 1;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr first;
  std::mutex firstLock;
  auto run = [&] {
    for (std::size_t c = next++; c < chunks && !failed; c = next++) {
      try {
        work(c);
      } catch (...) {
        std::lock_guard<std::mutex> hold(firstLock);
        if (!first) first = std::current_exception();
        failed = true;
      }
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  try {
    for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(run);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one share the chunks.
  }
  run();
  for (std::thread& t : threads) t.join();
  if (first) std::rethrow_exception(first);
}

}  // namespace orv

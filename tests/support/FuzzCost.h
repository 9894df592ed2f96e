#pragma once

// A fuzz harness's own budget per input: its wall time and the most heap it holds beyond what it began with,
// against a small multiple of what a normal input costs, scaled up only by the input's size or by what it made
// (the samples of a sound decoded, say) where those pass the normal input's. A small input that costs far more
// than its size or its product can explain is a finding: the harness aborts with the figures.
//
// The heap is counted by the sanitizer's allocator hooks, so what a library allocates counts too. The wall time is
// checked only while libFuzzer runs (on cores of its own); a replay among the other tests checks the heap alone.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define YUMBORA_FUZZ_COUNTS_HEAP 1
#endif
#endif
#if !defined(YUMBORA_FUZZ_COUNTS_HEAP) && defined(__SANITIZE_ADDRESS__)
#define YUMBORA_FUZZ_COUNTS_HEAP 1
#endif
#ifdef YUMBORA_FUZZ_COUNTS_HEAP
#include <sanitizer/allocator_interface.h>
#endif

namespace yumbora::testing {

namespace fuzz_heap {

inline std::atomic<std::int64_t> live{0};
inline std::atomic<std::int64_t> peak{0};

#ifdef YUMBORA_FUZZ_COUNTS_HEAP
inline void allocated(const volatile void*, std::size_t size) {
  const auto now = live.fetch_add(static_cast<std::int64_t>(size)) + static_cast<std::int64_t>(size);
  auto highest = peak.load();
  while (now > highest && !peak.compare_exchange_weak(highest, now)) {
  }
}
inline void freed(const volatile void* pointer) {
  const void* chunk = const_cast<const void*>(pointer);
  if (chunk && __sanitizer_get_ownership(chunk))
    live.fetch_sub(static_cast<std::int64_t>(__sanitizer_get_allocated_size(chunk)));
}
inline bool counting() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(allocated, freed) != 0;
  return installed;
}
#else
inline bool counting() { return false; }
#endif

}  // namespace fuzz_heap

class InputCostBudget {
public:
  // Runs one input; what it made, in the units its product is counted in (1 where it makes nothing).
  using Run = std::function<std::size_t()>;

  // `heldWhatever` is what a library may hold whatever the input, within bounds of its own (a decoder's tables
  // for every element a stream may name, say), added to the heap budget of every input.
  InputCostBudget(Run normal, std::size_t normalBytes, std::int64_t heldWhatever = 0, double multiple = 8)
      : normalBytes_(normalBytes), heldWhatever_(heldWhatever), multiple_(multiple) {
    fuzz_heap::counting();
    // The normal input's cost: its slowest and its largest of a few runs, the first (which loads what the
    // harness needs once) left out.
    (void)measure(normal);
    for (int i = 0; i < 5; ++i) {
      const auto cost = measure(normal);
      normal_.seconds = std::max(normal_.seconds, cost.seconds);
      normal_.heap = std::max(normal_.heap, cost.heap);
      normal_.made = std::max(normal_.made, cost.made);
    }
    normal_.made = std::max<std::size_t>(normal_.made, 1);
  }

  void check(std::size_t bytes, const Run& input) const {
    auto cost = measure(input);
    const double scale =
        std::max({1.0, double(bytes) / double(normalBytes_), double(cost.made) / double(normal_.made)});
    const double heapBudget =
        multiple_ * std::max<double>(double(normal_.heap), kLeastHeap) * scale + double(heldWhatever_);
    const double timeBudget = std::max(multiple_ * normal_.seconds * scale, kLeastSeconds);
    const bool overHeap = fuzz_heap::counting() && double(cost.heap) > heapBudget;
#ifdef YUMBORA_LIBFUZZER
    // A moment the scheduler took comes once; a slow input is slow each time it runs, so it is timed again.
    bool overTime = cost.seconds > timeBudget;
    for (int again = 0; overTime && !overHeap && again < kTimings; ++again)
      overTime = (cost.seconds = std::min(cost.seconds, measure(input).seconds)) > timeBudget;
#else
    const bool overTime = false;
#endif
    if (!overHeap && !overTime) return;
    std::fprintf(stderr,
                 "input cost past its budget: %zu bytes made %zu took %.3f s (budget %.3f s) and held %lld heap bytes "
                 "(budget %.0f); a normal input of %zu bytes made %zu in %.3f s with %lld\n",
                 bytes, cost.made, cost.seconds, timeBudget, static_cast<long long>(cost.heap), heapBudget,
                 normalBytes_, normal_.made, normal_.seconds, static_cast<long long>(normal_.heap));
    std::abort();
  }

private:
  // Below these a measure is noise: a page of the allocator's own, a moment of the scheduler's.
  static constexpr double kLeastHeap = 256 * 1024;
  static constexpr double kLeastSeconds = 0.05;
  static constexpr int kTimings = 2;

  struct Cost {
    double seconds = 0;
    std::int64_t heap = 0;
    std::size_t made = 0;
  };

  static Cost measure(const Run& run) {
    const auto before = fuzz_heap::live.load();
    fuzz_heap::peak = before;
    const auto started = std::chrono::steady_clock::now();
    Cost cost;
    cost.made = run();
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    cost.heap = fuzz_heap::peak.load() - before;
    return cost;
  }

  std::size_t normalBytes_;
  std::int64_t heldWhatever_;
  double multiple_;
  Cost normal_;
};

}  // namespace yumbora::testing

// Memory for the engine's many small things of a kind (scene objects, components, routine
// frames): blocks in size classes, each class carved in creation order from slabs of its own.
// Things of one class made one after another sit side by side, so a frame that visits
// thousands of creatures reads memory in order instead of all over the heap, and the large
// slabs ask the system for huge pages, which spares the address translation caches.
// A block whose size is a multiple of a cache line starts on one, so an alignas(64) class
// gets its alignment. Freed blocks are kept for reuse, the newest first (still in the cache).
// Engine thread only. Under the address sanitizer every block comes from the heap, so that
// it still sees every use after free.
#pragma once
#include <cstddef>
#include <new>
#include <vector>

#include "platform/core/prefetch.h"

namespace rt {

class BlockPool {
 public:
  static constexpr std::size_t kGrain = 16;      // block sizes are multiples of this
  static constexpr std::size_t kLine = 64;       // slabs start on a cache line
  static constexpr std::size_t kLargest = 4096;  // larger requests use the heap
  static constexpr std::size_t kFirstSlab = 64 * 1024;
  static constexpr std::size_t kLargestSlab = 2 * 1024 * 1024;  // a huge page
  // Every block suits any ordinary type (16 bytes on x86-64 and on ARM64 alike).
  static_assert(alignof(std::max_align_t) <= kGrain);

  void* Take(std::size_t size) {
    if (kPooled && size != 0 && size <= kLargest) {
      SizeClass& c = classes_[(size - 1) / kGrain];
      if (!c.free.empty()) {
        void* b = c.free.back();
        c.free.pop_back();
        // The next block of the class is handed out soon, most likely out of the cache by
        // then (a herd's frame passes over far more memory): fetch it for writing now.
        if (!c.free.empty()) PrefetchForWrite(c.free.back());
        return b;
      }
    }
    return TakeNew(size);
  }
  void Give(void* block, std::size_t size) noexcept {
    if (block && kPooled && size != 0 && size <= kLargest) classes_[(size - 1) / kGrain].free.push_back(block);
    else GiveBack(block);
  }
  // For a class aligned beyond the grain: pooled up to a cache line's alignment (a class's
  // size is a multiple of its alignment, so its blocks keep it), from the heap beyond.
  void* Take(std::size_t size, std::align_val_t align) {
    return static_cast<std::size_t>(align) <= kLine ? Take(size) : ::operator new(size, align);
  }
  void Give(void* block, std::size_t size, std::align_val_t align) noexcept {
    if (static_cast<std::size_t>(align) <= kLine) Give(block, size);
    else ::operator delete(block, align);
  }

  // Bytes taken from the system so far (slabs; heap requests not counted).
  std::size_t reserved() const { return reserved_; }

  // The pools of the engine: scene objects and components share one, routine frames have
  // their own (they come and go by the thousand a frame).
  // Never destroyed: objects and frames of static engines may be freed after every static.
  static BlockPool& Scene() {
    static BlockPool* pool = new BlockPool;
    return *pool;
  }
  static BlockPool& Routines() {
    static BlockPool* pool = new BlockPool;
    return *pool;
  }

 private:
  // Under the address sanitizer every block comes from the heap.
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif
#else
  static constexpr bool kPooled = true;
#endif
  void* TakeNew(std::size_t size);      // a block carved from a slab, or from the heap
  void GiveBack(void* block) noexcept;  // a block from the heap
  static constexpr std::size_t kClasses = kLargest / kGrain;
  struct SizeClass {
    std::vector<void*> free;
    char* next = nullptr;
    std::size_t left = 0;
    std::size_t slab = 0;  // size of the last slab
  };
  SizeClass classes_[kClasses];
  std::size_t reserved_ = 0;
};

// Storage for the engine's large tables that are read at random (the routine table, whose
// entries a herd's routines start and end in all over it): a block of a huge page or more
// is rounded up to whole huge pages, aligned and advised as such, so that reading it does
// not miss the address translation caches at nearly every read. Smaller ones come from the
// heap.
void* TakeTable(std::size_t bytes);
void GiveTable(void* block, std::size_t bytes) noexcept;

template <class T>
struct TableAllocator {
  using value_type = T;
  TableAllocator() = default;
  template <class U>
  constexpr TableAllocator(const TableAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(TakeTable(n * sizeof(T))); }
  void deallocate(T* block, std::size_t n) noexcept { GiveTable(block, n * sizeof(T)); }
  friend bool operator==(const TableAllocator&, const TableAllocator&) { return true; }
};

}  // namespace rt

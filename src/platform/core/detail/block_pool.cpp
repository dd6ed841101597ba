// Size-class pools for the engine's small things.
#include "platform/core/detail/block_pool.h"

#include <algorithm>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace rt {
namespace {
constexpr std::size_t kHugePage = BlockPool::kLargestSlab;

// `bytes` (a multiple of a huge page) aligned to a huge page and advised as such.
void* NewHugePages(std::size_t bytes) {
  void* p = ::operator new (bytes, std::align_val_t{kHugePage});
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without huge pages the memory works the same
#endif
  return p;
}

// A slab of `bytes`, aligned to a cache line (so blocks of a multiple of 64 bytes are too);
// slabs of a huge page are huge pages.
char* NewSlab(std::size_t bytes) {
  if (bytes < kHugePage) return static_cast<char*>(::operator new (bytes, std::align_val_t{BlockPool::kLine}));
  return static_cast<char*>(NewHugePages(bytes));
}
}  // namespace

void* TakeTable(std::size_t bytes) {
  if (bytes < kHugePage) return ::operator new(bytes);
  return NewHugePages((bytes + kHugePage - 1) / kHugePage * kHugePage);
}

void GiveTable(void* block, std::size_t bytes) noexcept {
  if (bytes < kHugePage) ::operator delete(block);
  else ::operator delete (block, std::align_val_t{kHugePage});
}

void* BlockPool::TakeNew(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new (size, std::align_val_t{kLine});
  const std::size_t index = (size - 1) / kGrain;
  SizeClass& c = classes_[index];
  const std::size_t bytes = (index + 1) * kGrain;
  if (c.left < bytes) {
    // Slabs grow from small to a huge page as a class is used more: rare classes stay cheap.
    c.slab = c.slab == 0 ? kFirstSlab : std::min(c.slab * 2, kLargestSlab);
    c.next = NewSlab(c.slab);  // kept for the life of the process
    c.left = c.slab;
    reserved_ += c.slab;
  }
  void* b = c.next;
  c.next += bytes;
  c.left -= bytes;
  return b;
}

void BlockPool::GiveBack(void* block) noexcept {
  if (block) ::operator delete (block, std::align_val_t{kLine});
}

}  // namespace rt

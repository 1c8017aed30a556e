// Counts every allocation of the test executable, so a test can show that a paint or a Canvas
// operation makes none. Include it in exactly one source of an executable: it replaces the
// global allocation functions.
//
// Every form of operator new and operator delete is replaced, and all of them take from and
// give back to malloc, so whichever forms the compiler pairs, a block is always freed the way it
// was allocated; AddressSanitizer would report any form left to the runtime as a mismatch.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace lumora::testing {

// Allocations made by this executable so far.
inline std::atomic<long> allocationCount{0};

// How many allocations `work` made.
template <class Work>
long AllocationsDuring(Work&& work) {
  const long before = allocationCount.load();
  work();
  return allocationCount.load() - before;
}

namespace allocation_detail {

inline void* Allocate(std::size_t size) noexcept {
  ++allocationCount;
  return std::malloc(size == 0 ? 1 : size);
}

inline void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  ++allocationCount;
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a size that is a whole multiple of the alignment.
  const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
  return std::aligned_alloc(align, rounded);
}

inline void* OrThrow(void* p) {
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace allocation_detail
}  // namespace lumora::testing

// GCC takes free() in a replaced operator delete for a mismatch with new; here every side is
// malloc's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  return lumora::testing::allocation_detail::OrThrow(
      lumora::testing::allocation_detail::Allocate(size));
}
void* operator new[](std::size_t size) {
  return lumora::testing::allocation_detail::OrThrow(
      lumora::testing::allocation_detail::Allocate(size));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return lumora::testing::allocation_detail::Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return lumora::testing::allocation_detail::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return lumora::testing::allocation_detail::OrThrow(
      lumora::testing::allocation_detail::AllocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return lumora::testing::allocation_detail::OrThrow(
      lumora::testing::allocation_detail::AllocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return lumora::testing::allocation_detail::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return lumora::testing::allocation_detail::AllocateAligned(size, alignment);
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

#pragma GCC diagnostic pop

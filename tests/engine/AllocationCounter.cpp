// The replaced global operator new and delete of the engine test program. Kept in a file of
// their own so no call site sees both definitions inlined (which compilers flag as a mismatch).
#include "AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* counted(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

void* bulletAlloc(std::size_t size) { return counted(size); }
void bulletFree(void* p) { std::free(p); }
}  // namespace

namespace alloc {
void start() {
    gAllocations = 0;
    gCounting = true;
}
long stop() {
    gCounting = false;
    return gAllocations;
}
// Bullet's default hook is malloc and free too, so blocks cross the switch safely.
BulletHook::BulletHook() { btAlignedAllocSetCustom(bulletAlloc, bulletFree); }
BulletHook::~BulletHook() { btAlignedAllocSetCustom(nullptr, nullptr); }
}  // namespace alloc

void* operator new(std::size_t size) {
    if (void* p = counted(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return counted(size); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

#include "Bench/Support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements only count and forward to malloc/free; memory from any of them can be given
// to any delete, since all of them end in free().

namespace {

std::atomic<int64_t> gAllocations{0};
std::atomic<int64_t> gBytes{0};
std::atomic<int64_t> gDeallocations{0};
// Constant-initialised, so reading it from operator new never allocates.
thread_local int64_t tAllocations = 0;

void count(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
    ++tAllocations;
}

void* allocate(std::size_t size) {
    count(size);
    for (;;) {
        if (void* p = std::malloc(size ? size : 1)) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    count(size);
    // posix_memalign wants a power of two that is a multiple of sizeof(void*).
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align < sizeof(void*)) {
        align = sizeof(void*);
    }
    for (;;) {
        void* p = nullptr;
        if (::posix_memalign(&p, align, size ? size : 1) == 0) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (!handler) {
            throw std::bad_alloc();
        }
        handler();
    }
}

template <class F> void* orNull(F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return nullptr;
    }
}

void release(void* p) noexcept {
    if (p) {
        gDeallocations.fetch_add(1, std::memory_order_relaxed);
        std::free(p);
    }
}

} // namespace

namespace velkora::bench {

int64_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
int64_t allocatedBytes() {
    return gBytes.load(std::memory_order_relaxed);
}
int64_t deallocationCount() {
    return gDeallocations.load(std::memory_order_relaxed);
}
int64_t threadAllocationCount() {
    return tAllocations;
}

void AllocationScope::restart() {
    allocations_ = allocationCount();
    bytes_ = allocatedBytes();
    threadAllocations_ = threadAllocationCount();
}

} // namespace velkora::bench

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocate(size); });
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocate(size); });
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocateAligned(size, alignment); });
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return orNull([&] { return allocateAligned(size, alignment); });
}

void operator delete(void* p) noexcept {
    release(p);
}
void operator delete[](void* p) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    release(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    release(p);
}

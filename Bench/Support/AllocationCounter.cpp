/*
 * Counts heap traffic by replacing the global new and delete operators, each of which goes through
 * a few shared helpers. An allocation is first added to the process-wide atomics and the thread's
 * own counter, then served by malloc or posix_memalign. Scopes store the counter values at their
 * start and report differences, so they can nest without disturbing each other. When tracing is
 * enabled, an open scope also makes its thread print call stacks until a shared budget runs out.
 */
#include "Bench/Support/AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <execinfo.h>
#include <unistd.h>

// The replacements only count and forward to malloc/free; memory from any of them can be given
// to any delete, since all of them end in free().

namespace {

// Relaxed order is enough for these totals: each addition is atomic, and no other data is
// published through them.
std::atomic<int64_t> gAllocations{0};
std::atomic<int64_t> gBytes{0};
std::atomic<int64_t> gDeallocations{0};
// Constant-initialised, so reading it from operator new never allocates.
thread_local int64_t tAllocations = 0;
// VELKORA_ALLOC_TRACE=N prints the call stacks (addresses, for addr2line -fCe) of the first N
// allocations made inside allocation scopes.
thread_local int tTracingScopes = 0;
// Set while this thread prints a trace, so allocations made by the printing are counted but do not
// start another trace.
thread_local bool tInTrace = false;
// Shared by all threads, so N limits the traces of the whole process.
std::atomic<int> gTraceBudget{0};

// fetch_sub returns the value before the subtraction. With a budget of 2, the first two calls see
// 2 and 1 and print; the third sees 0 and returns.
void trace(std::size_t size) {
    if (gTraceBudget.fetch_sub(1, std::memory_order_relaxed) <= 0) {
        return;
    }
    tInTrace = true;
    // A stack buffer and a direct write to descriptor 2 keep the heap and stdio's buffers out of
    // the trace.
    char header[64];
    const int length = std::snprintf(header, sizeof header, "allocation of %zu bytes:\n", size);
    if (length > 0 && ::write(2, header, static_cast<std::size_t>(length)) < 0) {
        // Nothing to do: the trace is best effort.
    }
    void* frames[32];
    const int n = ::backtrace(frames, 32);
    ::backtrace_symbols_fd(frames, n, 2);
    tInTrace = false;
}

// Runs before the memory is obtained, so a request that then fails is counted too. The bytes are
// those asked for, not what malloc reserves.
void count(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    gBytes.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed);
    ++tAllocations;
    if (tTracingScopes > 0 && !tInTrace) {
        trace(size);
    }
}

void* allocate(std::size_t size) {
    count(size);
    for (;;) {
        // malloc(0) may return null, which would look like exhaustion here, so a zero-size request
        // takes one byte.
        if (void* p = std::malloc(size ? size : 1)) {
            return p;
        }
        // The standard protocol for operator new: the handler may free memory, install another
        // handler or throw, and the request is tried again after it returns. With no handler
        // installed, the failure becomes bad_alloc.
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
    // With 8-byte pointers, a requested alignment of 4 is raised to 8, while 64 passes unchanged.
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

// Gives the nothrow forms their null result; an exception thrown by a new-handler ends here as
// well.
template <class F> void* orNull(F&& f) noexcept {
    try {
        return f();
    } catch (...) {
        return nullptr;
    }
}

// Deleting null is legal and frees nothing, so it is left out of the count.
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

AllocationScope::AllocationScope() {
    // Evaluated once, by the first scope in the process; later changes to the environment variable
    // have no effect.
    static const bool tracing = [] {
        const char* budget = std::getenv("VELKORA_ALLOC_TRACE");
        if (!budget || std::atoi(budget) <= 0) {
            return false;
        }
        gTraceBudget = std::atoi(budget);
        void* warmUp[1];
        ::backtrace(warmUp, 1); // loads the unwinder now, not inside a traced allocation
        return true;
    }();
    tracing_ = tracing;
    // Adds 1 or 0. With tracing off the depth stays zero and count() never reaches trace().
    tTracingScopes += tracing_;
    // Last, so that anything allocated by the set-up above is outside the scope's numbers.
    restart();
}

AllocationScope::~AllocationScope() {
    // The depth belongs to a thread, so a scope must be destroyed on the thread that created it.
    tTracingScopes -= tracing_;
}

// The three baselines are read one after another, so with other threads allocating they need not
// describe the same instant.
void AllocationScope::restart() {
    allocations_ = allocationCount();
    bytes_ = allocatedBytes();
    threadAllocations_ = threadAllocationCount();
}

} // namespace velkora::bench

// The array and plain forms share the same path, and a failure leaves them as an exception.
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
// The sized and aligned deletes ignore their extra arguments, because free() needs only the
// pointer.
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

#pragma once

#include <cstdint>

namespace velkora::bench {

// Heap allocation counts of the whole benchmark binary. AllocationCounter.cpp replaces the global
// operator new and delete (every variant: plain, array, nothrow, aligned, sized) once for the
// binary, so any benchmark can see whether a code path allocates. Counts are atomic and cover
// every thread; the thread counts cover only the calling thread (background threads such as
// a logger or a web request do not show up there).
int64_t allocationCount();
int64_t allocatedBytes();
int64_t deallocationCount();
int64_t threadAllocationCount();

// Allocations made since the scope began (or since the last restart()).
class AllocationScope {
public:
    AllocationScope();
    ~AllocationScope();
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;
    void restart();
    int64_t allocations() const { return allocationCount() - allocations_; }
    int64_t bytes() const { return allocatedBytes() - bytes_; }
    int64_t threadAllocations() const { return threadAllocationCount() - threadAllocations_; }

private:
    int64_t allocations_ = 0;
    int64_t bytes_ = 0;
    int64_t threadAllocations_ = 0;
    bool tracing_ = false;
};

} // namespace velkora::bench

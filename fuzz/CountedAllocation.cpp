/*
 * Replaces the global operator new and delete so that, between beginCounting() and endCounting(),
 * each allocation and release on the calling thread moves a running total of held bytes and its
 * peak. Every form of new and delete, array and nothrow included, goes through allocate and
 * release, so the tally stays balanced whichever form a caller uses. The state is per thread.
 */
#include "CountedAllocation.h"

#include <malloc.h>
#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

thread_local bool t_counting = false;
thread_local size_t t_held = 0;
thread_local size_t t_peak = 0;

void* allocate(size_t size)
{
    // A zero-size request asks malloc for one byte, so a null from malloc(0) is never taken for
    // exhausted memory.
    void* memory = std::malloc(size > 0 ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    if (t_counting) {
        t_held += malloc_usable_size(memory);
        t_peak = std::max(t_peak, t_held);
    }
    return memory;
}

void release(void* memory) noexcept
{
    if (!memory)
        return;
    // The subtraction is clamped at zero because a block allocated before beginCounting and freed
    // while counting would otherwise wrap the unsigned total.
    if (t_counting)
        t_held -= std::min(t_held, malloc_usable_size(memory));
    std::free(memory);
}

} // namespace

void beginCounting()
{
    t_held = 0;
    t_peak = 0;
    t_counting = true;
}

size_t endCounting()
{
    t_counting = false;
    return t_peak;
}

void* operator new(size_t size) { return allocate(size); }
void* operator new[](size_t size) { return allocate(size); }
void operator delete(void* memory) noexcept { release(memory); }
void operator delete[](void* memory) noexcept { release(memory); }
void operator delete(void* memory, size_t) noexcept { release(memory); }
void operator delete[](void* memory, size_t) noexcept { release(memory); }
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t& nothrow) noexcept { return operator new(size, nothrow); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { release(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { release(memory); }

#include "tests/support/failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int failing_scopes = 0;
thread_local bool (*counting_allocations)() = nullptr;
thread_local int allocations_before_failure = 0;
thread_local bool counted_allocation_thrown = false;

bool fails_now() {
    if (failing_scopes > 0)
        return true;
    if (!counting_allocations || !counting_allocations())
        return false;
    if (allocations_before_failure-- > 0)
        return false;
    counting_allocations = nullptr;
    counted_allocation_thrown = true;
    return true;
}

}  // namespace

failing_allocations::failing_allocations() {
    ++failing_scopes;
}

failing_allocations::~failing_allocations() {
    --failing_scopes;
}

failing_allocation_at::failing_allocation_at(bool (*counting)(), int number) {
    counting_allocations = counting;
    allocations_before_failure = number;
    counted_allocation_thrown = false;
}

failing_allocation_at::~failing_allocation_at() {
    counting_allocations = nullptr;
}

bool failing_allocation_at::thrown() const {
    return counted_allocation_thrown;
}

// The library's operator delete frees with std::free, so this pairs with it.
void* operator new(std::size_t size) {
    if (fails_now())
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

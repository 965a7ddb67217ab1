#include "failing_allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int failing_scopes = 0;

}  // namespace

failing_allocations::failing_allocations() {
    ++failing_scopes;
}

failing_allocations::~failing_allocations() {
    --failing_scopes;
}

// The library's operator delete frees with std::free, so this pairs with it.
void* operator new(std::size_t size) {
    if (failing_scopes > 0)
        throw std::bad_alloc();
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

#pragma once
// While one of these lives, every operator new on the thread that made it
// throws std::bad_alloc, as it would with the memory exhausted. Only for test
// programs that link the failing_allocations objects, which replace the
// program's operator new.
class failing_allocations {
public:
    failing_allocations();
    ~failing_allocations();
    failing_allocations(const failing_allocations&) = delete;
    failing_allocations& operator=(const failing_allocations&) = delete;
};

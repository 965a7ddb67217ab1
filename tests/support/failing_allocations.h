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

// While one of these lives, the allocations by operator new on the thread
// that made it are counted while `counting` holds, and the one numbered
// `number` of them (from 0) throws std::bad_alloc; every other one works:
// memory that runs short once, at each point of a stretch of a job in turn.
// `counting` is asked at every allocation, so it must not allocate. For the
// same programs.
class failing_allocation_at {
public:
    failing_allocation_at(bool (*counting)(), int number);
    ~failing_allocation_at();
    failing_allocation_at(const failing_allocation_at&) = delete;
    failing_allocation_at& operator=(const failing_allocation_at&) = delete;

    // Whether that allocation came and threw.
    bool thrown() const;
};

#include <gtest/gtest.h>

#include <stdexcept>

#include <windows.h>

#include "engine/crash/fault_guard.h"

namespace {

void access_violation(void*) {
    // Both volatiles count: the pointer is read at run time and the write is really made, so the
    // compiler cannot drop the fault.
    volatile int* volatile target = nullptr;
    *target = 1;
}

void raise_own_code(void*) {
    RaiseException(0xE0000123, EXCEPTION_NONCONTINUABLE, 0, nullptr);
}

void count(void* calls) {
    ++*static_cast<int*>(calls);
}

TEST(fault_guard, runs_the_step_to_its_end) {
    int calls = 0;
    EXPECT_TRUE(run_guarded(count, &calls));
    EXPECT_EQ(calls, 1);
}

TEST(fault_guard, swallows_faults_and_raised_exceptions_again_and_again) {
    // Repeated because a guard that left something behind after its first fault would fail in a
    // later round.
    for (int round = 0; round < 3; ++round) {
        EXPECT_FALSE(run_guarded(access_violation, nullptr));
        EXPECT_FALSE(run_guarded(raise_own_code, nullptr));
    }
}

void inner_guard_takes_the_fault(void* inner_result) {
    *static_cast<bool*>(inner_result) = run_guarded(access_violation, nullptr);
}

TEST(fault_guard, an_inner_handler_takes_its_own_fault_first) {
    bool inner_result = true;
    // The outer guard returns true, since the fault ended within the step. inner_result starts as
    // true, so false proves that the inner guard ran and reported it.
    EXPECT_TRUE(run_guarded(inner_guard_takes_the_fault, &inner_result));
    EXPECT_FALSE(inner_result);
}

void throw_and_catch(void* caught) {
    try {
        throw std::runtime_error("inside");
    } catch (const std::runtime_error&) {
        *static_cast<bool*>(caught) = true;
    }
}

TEST(fault_guard, leaves_cpp_exceptions_to_their_own_handlers) {
    bool caught = false;
    EXPECT_TRUE(run_guarded(throw_and_catch, &caught));
    EXPECT_TRUE(caught);
}

void throw_and_catch_after_a_fault(void* caught) {
    // The result is dropped here: the fault only has to come before the throw.
    run_guarded(access_violation, nullptr);
    throw_and_catch(caught);
}

TEST(fault_guard, cpp_exceptions_still_work_after_a_swallowed_fault) {
    bool caught = false;
    EXPECT_TRUE(run_guarded(throw_and_catch_after_a_fault, &caught));
    EXPECT_TRUE(caught);
}

}  // namespace

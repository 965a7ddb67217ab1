#include "engine/crash/fault_guard.h"

#include <windows.h>

namespace {

// Registered on the thread's exception-handler chain. The record comes first:
// the system hands the handler the record's address as the establisher frame.
struct guard_frame {
    EXCEPTION_REGISTRATION_RECORD record;
    void* resume[5];  // __builtin_setjmp buffer
};

// The thread information block begins with the head of the handler chain and
// holds its own address at offset 0x18. (NtCurrentTeb's fs read trips a false
// -Warray-bounds in this compiler.)
NT_TIB* thread_information() {
    NT_TIB* self;
    asm volatile("movl %%fs:0x18, %0" : "=r"(self));
    return self;
}

// Does what an __except whose filter answers EXCEPTION_EXECUTE_HANDLER does:
// unwinds the frames above ours, then continues after the guarded step.
EXCEPTION_DISPOSITION NTAPI take_exception(EXCEPTION_RECORD* exception, void* establisher, CONTEXT*, void*) {
    if (exception->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
        return ExceptionContinueSearch;
    RtlUnwind(establisher, nullptr, exception, nullptr);
    __builtin_longjmp(static_cast<guard_frame*>(establisher)->resume, 1);
}

}  // namespace

bool run_guarded(void (*step)(void*), void* context) {
    guard_frame frame;
    frame.record.Next = thread_information()->ExceptionList;
    frame.record.Handler = take_exception;
    if (__builtin_setjmp(frame.resume) != 0) {
        thread_information()->ExceptionList = frame.record.Next;
        return false;
    }
    thread_information()->ExceptionList = &frame.record;
    step(context);
    thread_information()->ExceptionList = frame.record.Next;
    return true;
}

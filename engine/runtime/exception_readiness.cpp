#include "engine/runtime/exception_readiness.h"

namespace {

struct readiness_probe {};

}  // namespace

// With this toolchain thread-local storage is emulated: a thread's exception
// state (the run-time's per-thread globals) is allocated on the thread's
// first throw, and the run-time calls abort when that allocation fails. A
// first throw on a thread whose memory is exhausted would so end the process
// before any catch. The first throw of the process also has the unwinder sort
// its tables of frame descriptions, which it would otherwise search one by
// one for every later throw when memory is short.
void make_exceptions_ready_on_this_thread() {
    try {
        throw readiness_probe{};
    } catch (const readiness_probe&) {
    }
}

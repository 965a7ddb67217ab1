#pragma once
// A structured exception frame for code built with GCC, which has no
// __try/__except: it takes every exception that the code inside it does not
// handle itself.

// Runs step(context). Returns true when it ran to its end, false when an
// exception raised inside it was swallowed; the frames between were unwound.
bool run_guarded(void (*step)(void*), void* context);

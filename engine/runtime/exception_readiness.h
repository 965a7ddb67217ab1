#pragma once

// Throws and catches one exception on the calling thread, so that whatever
// the run-time allocates for a thread's first throw is allocated now. Call it
// first thing on each thread whose jobs catch std::bad_alloc.
void make_exceptions_ready_on_this_thread();

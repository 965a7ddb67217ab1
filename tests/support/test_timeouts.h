#pragma once
// How long the tests wait. A wait for what must come is generous, since Wine
// on a loaded machine can be slow, and costs nothing once it comes; a watch
// for what must not happen is spent in full by every passing test, so it is
// short.
namespace test_timeouts {

// What follows at once: a connection, a frame, a request, an end of the link.
constexpr int soon_ms = 10000;
// A program of the build that ends of its own accord.
constexpr int program_end_ms = 15000;
// What follows a download and its signature check: an install's quit
// request, a setup's event, a new version that is ready.
constexpr int install_step_ms = 20000;
// A whole update: the check, the download, the hand-over and the reply.
constexpr int whole_update_ms = 30000;
// How long a test watches that something does not happen: a run that goes
// on, a loop that does not end, a request that is not sent.
constexpr int quiet_ms = 300;
// The HTTP time-out of tests whose server answers at once or never.
constexpr int short_http_seconds = 2;

}  // namespace test_timeouts

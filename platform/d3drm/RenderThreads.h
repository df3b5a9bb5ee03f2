#pragma once
// The worker threads that draw a frame's bands. Every render splits its rows into bands and hands
// them to as many threads as are set (the caller's thread is one of them); the picture is the same
// byte for byte whatever the number.

#include <functional>

namespace d3drm {

// 0 (the default) uses one thread per core the process may run on; the environment variable
// TARVIK_RENDER_THREADS, when set, gives the default instead (the tests set it to 1).
void SetRenderThreads(int count);
// The number of threads a render uses now (at least 1).
int RenderThreads();

// Calls task(i) for every i in [0, count) on up to RenderThreads() threads and returns when all
// are done. A call made while another is running (from another thread) runs on the caller alone.
// The tasks are split into one run of neighbouring tasks per thread: each thread takes its own
// run's tasks first, in order, and the same thread gets the same run call after call (so that a
// band's rows stay in one core's cache from the clear to the drawing); then it helps with the
// others'.
void ParallelFor(int count, const std::function<void(int)>& task);

} // namespace d3drm

#pragma once
// The worker threads that draw a frame's bands. Every render splits its rows into bands and hands
// them to as many threads as are set (the caller's thread is one of them); the picture is the same
// byte for byte whatever the number.

#include <functional>

namespace d3drm {

// 0 (the default) uses up to one thread per core the process may run on, as many as a frame's work
// needs (FrameThreads); the environment variable TARVIK_RENDER_THREADS, when set, gives the default
// instead (the tests set it to 1). A count set here or there is used as it stands.
void SetRenderThreads(int count);
// The number of threads a render may use now (at least 1).
int RenderThreads();

// The threads the next frame draws on, after a frame that drew on `now` and whose jobs took
// `seconds` in all (their tasks' times added up): enough that none has more than a couple of
// milliseconds of it, at most RenderThreads(), or all of a count that was set. Waking threads
// costs more than it saves for a light frame (a still view takes well under a millisecond); a
// heavy one still gets every core.
int FrameThreads(double seconds, int now);
// The rule FrameThreads follows, with at most `most` threads.
int ThreadsForWork(double seconds, int now, int most);

// Calls task(i) for every i in [0, count) on up to RenderThreads() threads and returns when all
// are done. A call made while another is running (from another thread) runs on the caller alone.
// The tasks are split into one run of neighbouring tasks per thread: each thread takes its own
// run's tasks first, in order, and the same thread gets the same run call after call (so that a
// band's rows stay in one core's cache from the clear to the drawing); then it helps with the
// others'.
// Returns the seconds the tasks took, added up over the threads (on one thread, its processor time).
double ParallelFor(int count, const std::function<void(int)>& task);
// The same on at most `threads` threads (and never more than RenderThreads()).
double ParallelFor(int count, const std::function<void(int)>& task, int threads);

// Says that no job follows soon (a frame's drawing is done, or the clear is, and the scene's walk
// comes before the render's first job): the threads that wait a while after a job for the next
// one of the same frame sleep at once instead. The next job wakes them.
void RestRenderThreads();

} // namespace d3drm

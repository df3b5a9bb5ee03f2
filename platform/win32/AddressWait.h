#pragma once

// Sleeping until a word changes, and waking its sleepers (the kernel's futex), for locks and
// hand-overs that must not spin: a sleeper costs no processor time at all, where a thread that
// spins or yields takes a core from the one it waits for on a busy machine.

#include <atomic>
#include <cstdint>

namespace win32 {

// Sleeps while `word` holds `expected`; may also return early (a signal, or a wake meant for
// another value), so callers look at the word again.
void WaitWhileEquals(const std::atomic<std::uint32_t>& word, std::uint32_t expected);
// Wakes one sleeper of `word`, or all of them.
void WakeOne(const std::atomic<std::uint32_t>& word);
void WakeAll(const std::atomic<std::uint32_t>& word);

} // namespace win32

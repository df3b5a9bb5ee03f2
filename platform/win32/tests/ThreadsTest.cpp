/*
 * Tests the thread and synchronisation layer: threads that start, can be suspended and report exit
 * codes; auto- and manual-reset events; waits on one handle or up to 64; and recursive critical
 * sections. Gate pairs an event with a counter. The WaitAtGate workers bump that counter once
 * released, so a test can count how many waiters each SetEvent let through.
 */
#include "platform/win32/Errors.h"
#include "platform/win32/Threads.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Shared by the test and every worker it starts, so it must outlive them. passed is atomic because
// several released workers can increment it at once.
struct Gate {
    HANDLE go;
    std::atomic<int> passed { 0 };
};

DWORD WaitAtGate(LPVOID parameter)
{
    auto* gate = static_cast<Gate*>(parameter);
    // 99 marks a worker that gave up after five seconds. This tells a missed wake-up apart from
    // the 42 of a worker that passed.
    if (WaitForSingleObject(gate->go, 5000) != WAIT_OBJECT_0)
        return 99;
    ++gate->passed;
    return 42;
}

DWORD Immediately(LPVOID)
{
    return 7;
}

TEST(Threads, ThreadsRunReportTheirExitCodeAndCanBeWaitedFor)
{
    Gate gate { CreateEvent(nullptr, TRUE, FALSE, nullptr) };
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());
    DWORD code = 0;
    // The event starts unset, so the worker is still blocked: the 20 ms wait times out and the
    // exit code is still STILL_ACTIVE.
    EXPECT_EQ(WaitForSingleObject(thread, 20), WAIT_TIMEOUT);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    SetEvent(gate.go);
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0) << "a finished thread stays signaled";
    CloseHandle(thread);
    CloseHandle(gate.go);

    HANDLE suspended = CreateThread(nullptr, 0, Immediately, nullptr, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(WaitForSingleObject(suspended, 30), WAIT_TIMEOUT);
    // ResumeThread returns the suspend count from before the call, which is 1 for a thread created
    // suspended.
    EXPECT_EQ(ResumeThread(suspended), 1u);
    EXPECT_EQ(WaitForSingleObject(suspended, 5000), WAIT_OBJECT_0);
    CloseHandle(suspended);
}

TEST(Threads, AutoResetEventsReleaseOneWaiterManualOnesAll)
{
    // Runs the same three-waiter scenario twice, once with an auto-reset event and once with a
    // manual-reset one.
    for (BOOL manual : { FALSE, TRUE }) {
        Gate gate { CreateEvent(nullptr, manual, FALSE, nullptr) };
        HANDLE threads[3];
        for (auto& thread : threads)
            thread = CreateThread(nullptr, 0, WaitAtGate, &gate, 0, nullptr);
        SetEvent(gate.go);
        if (manual) {
            EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, 5000), WAIT_OBJECT_0);
            EXPECT_EQ(gate.passed, 3);
            EXPECT_EQ(WaitForSingleObject(gate.go, 0), WAIT_OBJECT_0) << "stays set";
        } else {
            DWORD first = WaitForMultipleObjects(3, threads, FALSE, 5000);
            ASSERT_LT(first, 3u);
            // Two workers are still blocked, so waiting for all three times out. This shows that
            // one SetEvent freed exactly one worker.
            EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, 50), WAIT_TIMEOUT);
            EXPECT_EQ(gate.passed, 1);
            // Only one of these two calls counts. Exactly one of the two remaining workers gets
            // through, and the next SetEvent frees the last.
            SetEvent(gate.go);
            SetEvent(gate.go); // a set event stays set until a waiter takes it
            std::vector<HANDLE> rest;
            for (DWORD i = 0; i < 3; ++i) {
                if (i != first)
                    rest.push_back(threads[i]);
            }
            EXPECT_LT(WaitForMultipleObjects(2, rest.data(), FALSE, 5000), 2u);
            SetEvent(gate.go);
            EXPECT_EQ(WaitForMultipleObjects(3, threads, TRUE, 5000), WAIT_OBJECT_0);
            EXPECT_EQ(gate.passed, 3);
        }
        for (auto thread : threads)
            CloseHandle(thread);
        CloseHandle(gate.go);
    }
}

TEST(Threads, WaitsReportTheSignaledIndexAndHonourTheirBound)
{
    std::vector<HANDLE> events;
    for (int i = 0; i < 64; ++i)
        events.push_back(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    SetEvent(events[37]);
    EXPECT_EQ(WaitForMultipleObjects(64, events.data(), FALSE, 1000), WAIT_OBJECT_0 + 37);
    EXPECT_EQ(WaitForSingleObject(events[37], 0), WAIT_TIMEOUT) << "auto reset after the wait";

    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForMultipleObjects(64, events.data(), FALSE, 60), WAIT_TIMEOUT);
    auto waited = std::chrono::steady_clock::now() - start;
    // The bound is checked from both sides: no return before 60 ms, and no hang.
    EXPECT_GE(waited, std::chrono::milliseconds(60));
    EXPECT_LT(waited, std::chrono::seconds(5));

    HANDLE tooMany[65];
    for (auto& handle : tooMany)
        handle = events[0];
    // 64 handles are accepted but 65 fail with ERROR_INVALID_PARAMETER, even though every entry is
    // the same valid event.
    EXPECT_EQ(WaitForMultipleObjects(65, tooMany, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    HANDLE bogus = reinterpret_cast<HANDLE>(0x7777);
    EXPECT_EQ(WaitForSingleObject(bogus, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    for (auto event : events)
        EXPECT_TRUE(CloseHandle(event));
    // All 64 were closed in the loop, so a second close of the first one fails.
    EXPECT_FALSE(CloseHandle(events[0]));
    EXPECT_EQ(CreateEvent(nullptr, FALSE, FALSE, "named"), nullptr);
}

TEST(Threads, CriticalSectionsAreRecursive)
{
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    EnterCriticalSection(&section);
    EnterCriticalSection(&section);
    // Starts true, so a worker that never ran leaves the check below failing instead of passing.
    std::atomic<bool> otherGotIt { true };
    std::pair<CRITICAL_SECTION*, std::atomic<bool>*> arguments { &section, &otherGotIt };
    // The lambda captures nothing, so it converts to a plain thread routine. It receives the
    // section and the flag through the pair.
    HANDLE other = CreateThread(
        nullptr, 0, [](LPVOID p) -> DWORD {
            auto* s = static_cast<std::pair<CRITICAL_SECTION*, std::atomic<bool>*>*>(p);
            *s->second = TryEnterCriticalSection(s->first) != FALSE;
            if (*s->second)
                LeaveCriticalSection(s->first);
            return 0;
        },
        &arguments, 0, nullptr);
    WaitForSingleObject(other, 5000);
    EXPECT_FALSE(otherGotIt);
    LeaveCriticalSection(&section);
    // Two leaves balance the two enters before the section is deleted.
    LeaveCriticalSection(&section);
    DeleteCriticalSection(&section);
    CloseHandle(other);
}

}

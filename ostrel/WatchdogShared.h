#pragma once

// What the watchdog's dialog and its slot watches share for the whole run, one instance for all
// slots. Flags are atomic words with one writer at a time (the buttons set the answers, the
// waiting watch clears them and writes the question); the texts are read by the dialog's paint
// while a watch writes them, so they take a lock.

#include "platform/win32/Types.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <utility>

struct WatchdogShared {
    // Every loop ends on it: the dialog is going, or the last watcher restarted its program.
    std::atomic<bool> stopping { false };
    // Sets `stopping` and wakes every watch sleeping in SleepUnlessStopping.
    void RequestStop()
    {
        {
            std::lock_guard lock(m_sleepMutex);
            stopping = true;
        }
        m_wake.notify_all();
    }
    // Sleeps without waking in between, ending early when the watchdog stops.
    void SleepUnlessStopping(DWORD milliseconds)
    {
        std::unique_lock lock(m_sleepMutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return stopping.load(); });
    }
    // A watch waits for the user's answer; the dialog shows itself.
    std::atomic<bool> questionPending { false };
    std::atomic<bool> restartAnswer { false };
    std::atomic<bool> waitAnswer { false };
    // The live title read at the last time-out is the preview generator's: the dialog stays on top.
    std::atomic<bool> watchingPreviewGenerator { false };

    // A watch asks the dialog to show a box ("ReStarting...", or that its program could not be
    // ended) on its own thread and waits until the box is gone.
    std::atomic<bool> noticePending { false };
    void SetNotice(std::string text, std::string caption)
    {
        std::lock_guard lock(m_mutex);
        m_noticeText = std::move(text);
        m_noticeCaption = std::move(caption);
    }
    std::pair<std::string, std::string> Notice() const
    {
        std::lock_guard lock(m_mutex);
        return { m_noticeText, m_noticeCaption };
    }

    void SetQuestionTitle(std::string title)
    {
        std::lock_guard lock(m_mutex);
        m_questionTitle = std::move(title);
    }
    std::string QuestionTitle() const
    {
        std::lock_guard lock(m_mutex);
        return m_questionTitle;
    }
    void SetMatchText(std::string text)
    {
        std::lock_guard lock(m_mutex);
        m_matchText = std::move(text);
    }
    std::string MatchText() const
    {
        std::lock_guard lock(m_mutex);
        return m_matchText;
    }

private:
    mutable std::mutex m_mutex;
    std::mutex m_sleepMutex;
    std::condition_variable m_wake;
    std::string m_questionTitle;
    std::string m_matchText;
    std::string m_noticeText;
    std::string m_noticeCaption;
};

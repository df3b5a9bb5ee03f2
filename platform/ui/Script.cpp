/*
 * Holds process-wide hooks for scripted runs: a responder that answers modal requests, an idle
 * hook, and a timeout for unanswered prompts, all guarded by g_mutex. The callers copy the
 * std::function under the lock and run it after releasing it, so a hook may set hooks itself
 * without deadlocking. ScriptedAnswers installs a responder that hands out queued answers in order
 * and records every request. Destroying any ScriptedAnswers clears the responder, even one
 * installed later by another instance.
 */
#include "platform/ui/Script.h"

#include "platform/ui/ThreadQueue.h"

#include <cstdlib>
#include <mutex>

namespace ui {

namespace {

std::mutex g_mutex;
ModalResponder g_responder;
std::function<void()> g_idleHook;
DWORD g_unansweredTimeout = 5000;

} // namespace

void SetModalResponder(ModalResponder responder)
{
    std::lock_guard lock(g_mutex);
    g_responder = std::move(responder);
}

// Yields nullopt when no responder is set, and passes through a responder's own nullopt.
std::optional<int> AskResponder(const ModalRequest& request)
{
    ModalResponder responder;
    {
        std::lock_guard lock(g_mutex);
        responder = g_responder;
    }
    if (!responder)
        return std::nullopt;
    return responder(request);
}

void SetIdleHook(std::function<void()> hook)
{
    std::lock_guard lock(g_mutex);
    g_idleHook = std::move(hook);
}

void RunIdleHook()
{
    std::function<void()> hook;
    {
        std::lock_guard lock(g_mutex);
        hook = g_idleHook;
    }
    if (hook)
        hook();
}

bool HasIdleHook()
{
    std::lock_guard lock(g_mutex);
    return static_cast<bool>(g_idleHook);
}

void SetUnansweredTimeout(DWORD milliseconds)
{
    std::lock_guard lock(g_mutex);
    g_unansweredTimeout = milliseconds;
}

DWORD UnansweredTimeout()
{
    std::lock_guard lock(g_mutex);
    return g_unansweredTimeout;
}

// Shared between the object and its responder lambda, so a copy taken by AskResponder stays valid
// after the object is destroyed.
struct ScriptedAnswers::State {
    std::mutex mutex;
    std::deque<int> answers;
    std::vector<ModalRequest> asked;
};

ScriptedAnswers::ScriptedAnswers(std::initializer_list<int> answers)
    : m_state(std::make_shared<State>())
{
    m_state->answers.assign(answers.begin(), answers.end());
    SetModalResponder([state = m_state](const ModalRequest& request) -> std::optional<int> {
        std::lock_guard lock(state->mutex);
        // Requests are recorded even when no answer is left: answers {1, 2} and three requests
        // give 1, 2 and nullopt, with three entries in Asked.
        state->asked.push_back(request);
        if (state->answers.empty())
            return std::nullopt;
        const int answer = state->answers.front();
        state->answers.pop_front();
        return answer;
    });
}

ScriptedAnswers::~ScriptedAnswers()
{
    SetModalResponder(nullptr);
}

void ScriptedAnswers::Add(int answer)
{
    std::lock_guard lock(m_state->mutex);
    m_state->answers.push_back(answer);
}

std::size_t ScriptedAnswers::Remaining() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->answers.size();
}

// Returns a copy, so callers can inspect it while further requests arrive.
std::vector<ModalRequest> ScriptedAnswers::Asked() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->asked;
}

} // namespace ui

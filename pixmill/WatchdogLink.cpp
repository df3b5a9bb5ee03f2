#include "pixmill/WatchdogLink.h"

#include "suite/layout/CommonFiles.h"

#include "platform/shell/Execute.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/Process.h"
#include "platform/win32/WindowRegistry.h"

WatchdogLink::WatchdogLink(Starter starter, const char* blockName)
    : m_starter(std::move(starter))
    , m_blockName(blockName)
{
}

WatchdogLink::~WatchdogLink()
{
    m_slot.reset();
    m_block.Release();
}

void WatchdogLink::StartWatchdogProgram()
{
    ShellExecute(nullptr, "open", suite::kWatchdogProgram, nullptr, nullptr, SW_SHOWNA);
}

bool WatchdogLink::Register(int slot, std::string_view title, std::string_view program, std::int32_t flags,
    std::int32_t spare)
{
    using suite::SlotWord;
    if (!suite::WatchdogBlock::SlotIndexValid(slot) || !m_block.Attach(m_blockName))
        return false;
    suite::WatchdogSlot entry = m_block.Slot(slot);
    entry.Store(SlotWord::Spare, spare);
    entry.Store(SlotWord::ProcessId, std::int32_t(GetCurrentProcessId()));
    entry.Store(SlotWord::Flags, flags);
    entry.SetTitle(title);
    entry.SetProgram(program);
    entry.Store(SlotWord::NewRegistration, 1);
    m_slot = entry;
    if (m_block.AttachedCount() == 0 && m_starter)
        m_starter();
    return true;
}

void WatchdogLink::Unregister()
{
    if (!m_slot)
        return;
    m_slot->Store(suite::SlotWord::Closed, 1);
    m_slot.reset();
    m_block.Release();
}

void WatchdogLink::SetHeartbeat(std::int32_t value)
{
    if (m_slot)
        m_slot->Store(suite::SlotWord::Heartbeat, value);
}

void WatchdogLink::SetWindow(HWND window)
{
    if (m_slot)
        m_slot->Store(suite::SlotWord::Window, std::int32_t(win32::WindowId(window)));
}

void WatchdogLink::SetMonitoring(bool on)
{
    if (m_slot)
        m_slot->Store(suite::SlotWord::Monitoring, on ? 1 : 0);
}

#include "ostrel/Watchdog.h"

#include "ostrel/SystemWatchPorts.h"

Watchdog::Watchdog(PortsFactory ports, const char* blockName)
    : m_portsFactory(std::move(ports))
    , m_blockName(blockName)
{
    if (!m_portsFactory)
        m_portsFactory = [](WatchdogShared& shared) { return std::make_unique<SystemWatchPorts>(shared); };
}

Watchdog::~Watchdog()
{
    Stop();
}

bool Watchdog::Attach()
{
    return m_block.Attach(m_blockName);
}

void Watchdog::CountDialog()
{
    if (m_block.IsAttached())
        m_block.AddAttached(1);
}

void Watchdog::StartNewWatches()
{
    if (!m_block.IsAttached() || m_shared.stopping)
        return;
    for (int slot = 0; slot < suite::kWatchdogSlotCount; ++slot) {
        suite::WatchdogSlot entry = m_block.Slot(slot);
        if (entry.Load(suite::SlotWord::NewRegistration) == 0)
            continue;
        entry.Store(suite::SlotWord::NewRegistration, 0);
        m_ports.push_back(m_portsFactory(m_shared));
        WatchPorts& ports = *m_ports.back();
        m_threads.emplace_back([this, slot, &ports] {
            SlotWatch watch(m_block, slot, m_shared, ports);
            if (watch.Run() == SlotWatch::End::LastWatcherRestart) {
                std::lock_guard lock(m_mutex);
                m_programToStart = watch.ProgramToStart();
            }
        });
    }
}

std::string Watchdog::Stop()
{
    m_shared.RequestStop();
    for (std::thread& thread : m_threads)
        thread.join();
    m_threads.clear();
    m_ports.clear();
    m_block.Release();
    std::lock_guard lock(m_mutex);
    return std::exchange(m_programToStart, std::string());
}

#include "platform/win32/EntryDetails.h"

#include "platform/win32/AddressWait.h"

#include <cstdint>
#include <sched.h>
#include <thread>

namespace win32 {

enum EntrySlotState : unsigned char { kEntryFree,
    kEntryClaimed,
    kEntryRead };

struct EntryDetails::Run {
    struct Slot {
        std::atomic<unsigned char> state { kEntryFree };
        int error = 0;
        FileInfo info;
    };

    SharedFolderFd folder;
    bool inDriveRoot = false;
    std::vector<ListedEntry> entries;
    std::unique_ptr<Slot[]> slots;

    int Read(std::size_t index, FileInfo& info) const
    {
        const std::string& name = entries[index].HostName();
        return ReadFileInfo(*folder, name.c_str(), name, inDriveRoot, info);
    }

    bool Claim(std::size_t index)
    {
        unsigned char expected = kEntryFree;
        return slots[index].state.compare_exchange_strong(expected, kEntryClaimed, std::memory_order_acq_rel);
    }

    // The helper's part: from the back until it meets an entry claimed at the front.
    void ReadFromBack()
    {
        for (std::size_t index = entries.size(); index-- > 0 && Claim(index);) {
            Slot& slot = slots[index];
            slot.error = Read(index, slot.info);
            slot.state.store(kEntryRead, std::memory_order_release);
        }
    }
};

namespace {

// Fewer entries than this are read on the listing's thread alone: the helper sleeps between runs,
// and waking it costs both threads about as much processor time as reading this many entries (a
// walk's many small folders would cost more than they gain).
constexpr std::size_t kEntriesWorthSharing = 32;

// The one helper thread of the process: it takes a run offered in its mailbox and reads from
// its back. Never ended: it sleeps as soon as there is nothing to read (a helper that kept
// looking for the next run would take a core's time for every folder of a walk).
class DetailsHelper {
public:
    using Offered = std::shared_ptr<EntryDetails::Run>;

    // The helper, or none when this process may run on one core only.
    static DetailsHelper* Get()
    {
        static DetailsHelper* const helper = MayUseTwoCores() ? new DetailsHelper : nullptr;
        return helper;
    }

    // Leaves the run in the mailbox unless another run is there: what was left, or none.
    const void* Offer(const Offered& run)
    {
        auto* offered = new Offered(run);
        Offered* none = nullptr;
        if (!m_mailbox.compare_exchange_strong(none, offered)) {
            delete offered;
            return nullptr;
        }
        if (m_sleeping.load()) {
            m_wake.fetch_add(1);
            WakeOne(m_wake);
        }
        return offered;
    }

    // Takes what Offer left back out of the mailbox if the helper has not taken it yet.
    void Withdraw(const void* left)
    {
        Offered* expected = static_cast<Offered*>(const_cast<void*>(left));
        if (m_mailbox.compare_exchange_strong(expected, nullptr))
            delete expected;
    }

private:
    DetailsHelper()
    {
        std::thread([this] { Serve(); }).detach();
    }

    static bool MayUseTwoCores()
    {
        cpu_set_t cores;
        CPU_ZERO(&cores);
        return sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) >= 2;
    }

    void Serve()
    {
        for (;;) {
            if (Offered* offered = m_mailbox.exchange(nullptr)) {
                (*offered)->ReadFromBack();
                delete offered;
                continue;
            }
            const std::uint32_t wake = m_wake.load();
            m_sleeping.store(true);
            if (m_mailbox.load() == nullptr)
                WaitWhileEquals(m_wake, wake);
            m_sleeping.store(false);
        }
    }

    std::atomic<Offered*> m_mailbox { nullptr };
    std::atomic<bool> m_sleeping { false };
    std::atomic<std::uint32_t> m_wake { 0 };
};

} // namespace

void EntryDetails::Start(SharedFolderFd folder, bool inDriveRoot, std::vector<ListedEntry> entries)
{
    Finish();
    auto run = std::make_shared<Run>();
    run->folder = std::move(folder);
    run->inDriveRoot = inDriveRoot;
    run->entries = std::move(entries);
    run->slots = std::make_unique<Run::Slot[]>(run->entries.size());
    if (run->entries.size() >= kEntriesWorthSharing) {
        if (DetailsHelper* helper = DetailsHelper::Get())
            m_offered = helper->Offer(run);
    }
    m_run = std::move(run);
}

std::size_t EntryDetails::Size() const
{
    return m_run ? m_run->entries.size() : 0;
}

const ListedEntry& EntryDetails::Entry(std::size_t index) const
{
    return m_run->entries[index];
}

int EntryDetails::Take(std::size_t index, FileInfo& info)
{
    Run::Slot& slot = m_run->slots[index];
    if (!m_run->Claim(index) && slot.state.load(std::memory_order_acquire) == kEntryRead) {
        info = slot.info;
        return slot.error;
    }
    // Free, or still being read by the helper: read here rather than wait for it.
    return m_run->Read(index, info);
}

void EntryDetails::Finish()
{
    if (!m_run)
        return;
    // What is left is claimed, so the helper stops at the next entry it tries.
    for (std::size_t index = 0; index < m_run->entries.size(); ++index)
        m_run->Claim(index);
    if (m_offered != nullptr)
        DetailsHelper::Get()->Withdraw(m_offered);
    m_offered = nullptr;
    m_run.reset();
}

} // namespace win32

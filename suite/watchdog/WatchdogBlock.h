#pragma once

// The watchdog block "qmz": 4096 bytes of shared memory through which the preview generator
// registers with the watchdog and keeps its heartbeat. Every number is a 32-bit little-endian
// word; offsets are from the start of the block.
//
//   offset        size  field
//   0             4     attached count: the watchdog's dialog and each of its slot watches count 1
//   4 + 132 * i   132   slot i (i = 0..3)
//   532           3564  reserved, zero
//
// A slot (offsets within it):
//
//   0    4   flags: bit 0 restart without asking, bit 1 keep the match text and kill once
//   4    4   newRegistration: 1 from the registering program, cleared by the watchdog
//   8    50  program: the file the watchdog restarts, zero-terminated (at most 49 characters)
//   58   50  title: the registered title, zero-terminated (at most 49 characters)
//   108  4   spare (nothing reads it)
//   112  4   window: the program's main window id (32 bits, never a pointer)
//   116  4   closed: 1 when the program has closed or the watchdog met a time-out
//   120  4   processId
//   124  4   heartbeat: 1 alive, -1 busy asking the user, 0 consumed by the watchdog
//   128  4   monitoring: 1 while the watchdog judges the heartbeat
//
// Two processes and several threads share the words without locks, so each is read and written
// as one atomic 32-bit word, in one order all of them see: a program that registers and then reads
// the attached count, and a last watch that counts itself out and then looks for registrations,
// never both miss the other. The block is private to the user and lives exactly as long as a
// holder maps it: the first holder after nobody held it gets a zero-filled block.

#include "suite/instance/InstanceNames.h"

#include "platform/win32/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace suite {

// The attached count outlives a watchdog that died: the registered program keeps the block. The
// running watchdog therefore also holds a presence block of its own, named after the watchdog
// block, which goes with its process; a count with no presence behind it is no watchdog.
std::string WatchdogPresenceName(const char* blockName);
// Whether a live watchdog holds the presence block of `blockName`. Only looks.
bool WatchdogPresent(const char* blockName);

inline constexpr std::size_t kWatchdogBlockSize = 4096;
inline constexpr int kWatchdogSlotCount = 4;
inline constexpr std::size_t kWatchdogSlotsOffset = 4;
inline constexpr std::size_t kWatchdogSlotSize = 132;
inline constexpr std::size_t kWatchdogTextSize = 50;

// The words of a slot, by their offset in it.
enum class SlotWord : std::size_t {
    Flags = 0,
    NewRegistration = 4,
    Spare = 108,
    Window = 112,
    Closed = 116,
    ProcessId = 120,
    Heartbeat = 124,
    Monitoring = 128,
};
inline constexpr std::size_t kSlotProgramOffset = 8;
inline constexpr std::size_t kSlotTitleOffset = 58;

inline constexpr std::int32_t kRestartWithoutAsking = 1; // flags bit 0
inline constexpr std::int32_t kKeepMatchTextKillOnce = 2; // flags bit 1
inline constexpr std::int32_t kHeartbeatBusy = -1;
// How long a watched program's heartbeat may stay silent before the watchdog asks about it (ms);
// a program waiting on something it cannot hurry gives up after as long.
inline constexpr DWORD kWatchdogSilenceLimit = 30000;

// One slot of a mapped block.
class WatchdogSlot {
public:
    explicit WatchdogSlot(std::uint8_t* at)
        : m_at(at)
    {
    }

    std::int32_t Load(SlotWord word) const;
    void Store(SlotWord word, std::int32_t value);
    // Stores `value` only while the word still holds `expected`; true when it did.
    bool Replace(SlotWord word, std::int32_t expected, std::int32_t value);

    // The texts as stored, never read beyond their 50 bytes whatever the block holds.
    std::string Program() const { return Text(kSlotProgramOffset); }
    std::string Title() const { return Text(kSlotTitleOffset); }
    // Cut to 49 characters; the rest of the field is zero.
    void SetProgram(std::string_view text) { SetText(kSlotProgramOffset, text); }
    void SetTitle(std::string_view text) { SetText(kSlotTitleOffset, text); }

private:
    std::string Text(std::size_t offset) const;
    void SetText(std::size_t offset, std::string_view text);

    std::uint8_t* m_at;
};

// The mapped block. Attach creates or opens the named mapping; a new one is zero-filled, an
// existing one is left as it is. A mapping of another size is refused.
class WatchdogBlock {
public:
    WatchdogBlock() = default;
    ~WatchdogBlock();
    WatchdogBlock(const WatchdogBlock&) = delete;
    WatchdogBlock& operator=(const WatchdogBlock&) = delete;

    bool Attach(const char* name = kWatchdogBlockName);
    // Unmaps the view and closes the mapping; nothing when not attached.
    void Release();

    bool IsAttached() const { return m_view != nullptr; }
    // Whether Attach made the mapping (nobody held it before).
    bool WasCreated() const { return m_created; }

    std::int32_t AttachedCount() const;
    // Adds `delta` to the attached count and answers the count after it.
    std::int32_t AddAttached(std::int32_t delta);
    void SetAttachedCount(std::int32_t count);

    // Slot 0..3; callers pass a valid index (SlotIndexValid).
    WatchdogSlot Slot(int index) const;
    static bool SlotIndexValid(int index) { return index >= 0 && index < kWatchdogSlotCount; }

    // The mapped bytes (tests).
    const std::uint8_t* Bytes() const { return m_view; }

private:
    HANDLE m_mapping { nullptr };
    std::uint8_t* m_view { nullptr };
    bool m_created { false };
};

} // namespace suite

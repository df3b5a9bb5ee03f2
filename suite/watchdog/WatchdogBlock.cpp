/*
 * Reads and writes the shared watchdog block through a named page-file mapping. WatchdogBlock
 * creates or opens the mapping, zero-fills a new one and hands out WatchdogSlot views at fixed
 * offsets. Every 32-bit word is loaded, stored or swapped through std::atomic_ref. Attach must
 * succeed before the count or slot accessors are used, since they read through the view without
 * checking it.
 */
#include "suite/watchdog/WatchdogBlock.h"

#include "platform/win32/Errors.h"
#include "platform/win32/KernelObjects.h"
#include "platform/win32/SharedMemory.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace suite {

namespace {

// Four 132-byte slots after the 4-byte count end at 532, the title ends where the spare word
// starts, and monitoring is a slot's last word.
static_assert(kWatchdogSlotsOffset + kWatchdogSlotCount * kWatchdogSlotSize == 532);
static_assert(kSlotTitleOffset + kWatchdogTextSize == std::size_t(SlotWord::Spare));
static_assert(std::size_t(SlotWord::Monitoring) + 4 == kWatchdogSlotSize);
static_assert(std::atomic_ref<std::int32_t>::required_alignment <= 4);

// Every word of the block lies at a multiple of 4 from a page-aligned view.
std::atomic_ref<std::int32_t> WatchdogWord(std::uint8_t* at)
{
    return std::atomic_ref<std::int32_t>(*reinterpret_cast<std::int32_t*>(at));
}

} // namespace

std::string WatchdogPresenceName(const char* blockName)
{
    return std::string(blockName) + " watchdog";
}

bool WatchdogPresent(const char* blockName)
{
    // Looked at every beat of a program that may hang at any moment: never under a lock.
    return win32::MappingHeld(WatchdogPresenceName(blockName).c_str());
}

std::int32_t WatchdogSlot::Load(SlotWord word) const
{
    return WatchdogWord(m_at + std::size_t(word)).load();
}

void WatchdogSlot::Store(SlotWord word, std::int32_t value)
{
    WatchdogWord(m_at + std::size_t(word)).store(value);
}

bool WatchdogSlot::Replace(SlotWord word, std::int32_t expected, std::int32_t value)
{
    return WatchdogWord(m_at + std::size_t(word)).compare_exchange_strong(expected, value);
}

std::string WatchdogSlot::Text(std::size_t offset) const
{
    const char* text = reinterpret_cast<const char*>(m_at + offset);
    // At most 49 bytes are read, so a field with no zero byte still gives a bounded string.
    return std::string(text, strnlen(text, kWatchdogTextSize - 1));
}

void WatchdogSlot::SetText(std::size_t offset, std::string_view text)
{
    std::size_t const length = std::min(text.size(), kWatchdogTextSize - 1);
    // The whole 50-byte field is cleared first so that no tail of a longer old text follows the
    // new one, and byte 49 stays zero.
    std::memset(m_at + offset, 0, kWatchdogTextSize);
    std::memcpy(m_at + offset, text.data(), length);
}

WatchdogBlock::~WatchdogBlock()
{
    Release();
}

bool WatchdogBlock::Attach(const char* name)
{
    Release();
    m_mapping = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kWatchdogBlockSize, name);
    if (m_mapping == nullptr)
        return false;
    // Read straight after CreateFileMapping, before another call can reset the last error.
    bool const existed = GetLastError() == ERROR_ALREADY_EXISTS;
    // Another program's block of the same name but another size is not ours to read.
    if (win32::MappingSize(m_mapping) != kWatchdogBlockSize) {
        CloseHandle(m_mapping);
        m_mapping = nullptr;
        return false;
    }
    m_view = static_cast<std::uint8_t*>(MapViewOfFile(m_mapping, FILE_MAP_WRITE, 0, 0, kWatchdogBlockSize));
    if (m_view == nullptr) {
        CloseHandle(m_mapping);
        m_mapping = nullptr;
        return false;
    }
    m_created = !existed;
    if (m_created)
        std::memset(m_view, 0, kWatchdogBlockSize);
    return true;
}

void WatchdogBlock::Release()
{
    if (m_view != nullptr)
        UnmapViewOfFile(m_view);
    m_view = nullptr;
    if (m_mapping != nullptr)
        CloseHandle(m_mapping);
    m_mapping = nullptr;
}

std::int32_t WatchdogBlock::AttachedCount() const
{
    return WatchdogWord(m_view).load();
}

std::int32_t WatchdogBlock::AddAttached(std::int32_t delta)
{
    // fetch_add answers the old value, so adding delta gives the count after it: 1 with -1 answers
    // 0.
    return WatchdogWord(m_view).fetch_add(delta) + delta;
}

void WatchdogBlock::SetAttachedCount(std::int32_t count)
{
    WatchdogWord(m_view).store(count);
}

WatchdogSlot WatchdogBlock::Slot(int index) const
{
    // The index is not checked here; slot 2 starts at 4 + 132 * 2 = 268.
    return WatchdogSlot(m_view + kWatchdogSlotsOffset + kWatchdogSlotSize * std::size_t(index));
}

} // namespace suite

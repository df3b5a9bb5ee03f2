/*
 * Keeps the browser's settings in one fixed-size byte block, zoltConfig, read and written at fixed
 * offsets, with four-byte values stored little-endian. Init loads the stored block from the
 * database root, or falls back to the defaults from Reset. The typed setters change bytes in
 * memory only. Save writes the block back, clears the first-run byte, and reports a user change to
 * the root unless only the running facts moved. Save stores nothing without the root that Init
 * keeps.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/Config.h"

#include "zolt/common/DebugLog.h"

#include "fslib/database/FileSystemRoot.h"

#include <algorithm>
#include <cstring>

zoltConfigRecord zoltConfig;

namespace zolt {

int TutorialFlagOffset(int page)
{
    auto it = std::find(kTutorialFlagPages.begin(), kTutorialFlagPages.end(), page);
    if (it == kTutorialFlagPages.end())
        return -1;
    // A page's flag byte sits at its index in kTutorialFlagPages past kOffTutorialFlags, so the
    // page at index 2 uses kOffTutorialFlags + 2. An unlisted page gives -1, which TutorialShown
    // reads as false and SetTutorialShown ignores.
    return int(kOffTutorialFlags) + int(it - kTutorialFlagPages.begin());
}

} // namespace zolt

zoltConfigRecord::zoltConfigRecord()
    : CFileConfigElement(zolt::kConfigName, zolt::kConfigVersion, zolt::kConfigSize)
{
}

std::int32_t zoltConfigRecord::GetInt(std::size_t offset) const
{
    auto bytes = std::span(m_bytes).subspan(offset, 4);
    // Little-endian: the bytes 01 02 00 00 give 513.
    return std::int32_t(std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16
        | std::uint32_t(bytes[3]) << 24);
}

void zoltConfigRecord::SetInt(std::size_t offset, std::int32_t value)
{
    auto bytes = std::span(m_bytes).subspan(offset, 4);
    for (int i = 0; i < 4; ++i)
        bytes[std::size_t(i)] = std::uint8_t(std::uint32_t(value) >> (8 * i));
}

bool zoltConfigRecord::TutorialShown(int page) const
{
    int const offset = zolt::TutorialFlagOffset(page);
    return offset >= 0 && GetByte(std::size_t(offset)) != 0;
}

void zoltConfigRecord::SetTutorialShown(int page, bool shown)
{
    int const offset = zolt::TutorialFlagOffset(page);
    if (offset >= 0)
        SetByte(std::size_t(offset), shown ? 1 : 0);
}

std::string_view zoltConfigRecord::UserName() const
{
    auto const* start = reinterpret_cast<const char*>(m_bytes.data() + zolt::kOffUserName);
    // strnlen stops at size - 1, so a name filling the field without a terminator still ends
    // inside it.
    return { start, ::strnlen(start, zolt::kUserNameSize - 1) };
}

void zoltConfigRecord::SetUserName(std::string_view name)
{
    auto field = std::span(m_bytes).subspan(zolt::kOffUserName, zolt::kUserNameSize);
    // Zeroing the whole field first clears any longer earlier name and leaves a terminator after
    // the copy.
    std::fill(field.begin(), field.end(), 0);
    std::size_t length = std::min(name.size(), zolt::kUserNameSize - 1);
    // A name cut to the field ends on a whole character: never on a lone lead or middle byte.
    if (length < name.size()) {
        // With a 5-byte limit, "abcd" followed by a two-byte character puts the cut at that
        // character's second byte, a continuation byte, so length steps back to 4 and only "abcd"
        // is copied.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    }
    std::memcpy(field.data(), name.data(), length);
}

bool zoltConfigRecord::Init(FileSystemRoot* databaseRoot)
{
    root = databaseRoot;
    CFileConfigElement stored(zolt::kConfigName, zolt::kConfigVersion, zolt::kConfigSize);
    // Init always returns true: a missing root or a failed load resets to defaults, and TakeStored
    // either copies the block or resets.
    if (!root || root->LoadConfig(stored) != 0)
        return Reset();
    return TakeStored(stored.GetBytes());
}

bool zoltConfigRecord::TakeStored(std::span<const std::uint8_t> bytes)
{
    // Any version is taken; only a block of the full size can be read at every offset.
    if (bytes.size() != m_bytes.size()) {
        DebugLog("\r\nzoltConfig::Init stored record holds %d bytes, not %d: defaults used", int(bytes.size()),
            zolt::kConfigSize);
        return Reset();
    }
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
    return true;
}

bool zoltConfigRecord::Reset()
{
    DebugLog("\r\nzoltConfig::Reset");
    m_bytes.fill(0);
    // The first-run byte stays 1 until the next Save clears it.
    SetByte(zolt::kOffFirstRun, 1);
    SetCorridorBatchSize(2);
    SetDrivesPerFloor(1);
    SetLobbyDisplayFlag(true);
    SetSkillMode(1);
    SetTutorialScrollType(0);
    SetMinutesUsed(0);
    SetFoyerPicture(-1);
    return true;
}

namespace {

// What the browser keeps of its own running, not what a person set: the minutes counted and the
// foyer's poster.
bool OnlyRunningFactsDiffer(std::span<const std::uint8_t> stored, std::span<const std::uint8_t> now)
{
    if (stored.size() != now.size())
        return false;
    for (std::size_t i = 0; i < now.size(); ++i) {
        // Both running facts are four-byte fields, so each field's offset through offset + 3 is
        // ignored.
        const bool running = (i >= zolt::kOffMinutesUsed && i < zolt::kOffMinutesUsed + 4)
            || (i >= zolt::kOffFoyerPicture && i < zolt::kOffFoyerPicture + 4);
        if (!running && stored[i] != now[i])
            return false;
    }
    return true;
}

} // namespace

bool zoltConfigRecord::Save()
{
    // This byte is cleared before the root check, so even a save that stores nothing ends the
    // first run in memory.
    SetByte(zolt::kOffFirstRun, 0);
    if (!root)
        return false;
    CFileConfigElement stored(zolt::kConfigName, zolt::kConfigVersion, zolt::kConfigSize);
    // The stored block is loaded only for comparison; one that cannot be loaded counts as a user
    // change.
    const bool known = root->LoadConfig(stored) == 0;
    if (SetData(m_bytes.data()) != 0)
        return false;
    // A setting, a name or a tutorial page seen is the person's: the database then holds their
    // change.
    if (!known || !OnlyRunningFactsDiffer(stored.GetBytes(), m_bytes))
        root->NoteUserChange();
    return root->StoreConfig(*this) == 0;
}

#pragma once

// The 3D browser's state that lasts from run to run: one block of 244 bytes stored in the
// file-system database as the configuration element "QUIB_MAIN_CONFIG_V1" (version 1). The
// bytes are little-endian at fixed offsets; the accessors below read and write them in place.

#include "fslib/tree/FileConfigElement.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "fslib/Forward.h"

namespace zolt {

inline constexpr const char* kConfigName = "QUIB_MAIN_CONFIG_V1";
inline constexpr int kConfigVersion = 1;
inline constexpr int kConfigSize = 244;

// Offsets of the fields in the block.
inline constexpr std::size_t kOffFirstRun = 0; // u8
inline constexpr std::size_t kOffCorridorBatchSize = 4; // i32, 1 to 3
inline constexpr std::size_t kOffDrivesPerFloor = 8; // i32
inline constexpr std::size_t kOffLobbyDisplayFlag = 12; // u8
inline constexpr std::size_t kOffSkillMode = 16; // i32, 1 beginner, 0 experienced
inline constexpr std::size_t kOffTutorialFlags = 20; // 18 x u8
inline constexpr std::size_t kOffTutorialScrollType = 40; // i32, 0 to 7
inline constexpr std::size_t kOffMinutesUsed = 44; // i32
inline constexpr std::size_t kOffUserName = 48; // char[64], NUL-terminated
inline constexpr std::size_t kOffFoyerPicture = 112; // i32, -1 none
inline constexpr std::size_t kUserNameSize = 64;

// The tutorial page offered once per flag byte: flag i lives at kOffTutorialFlags + i.
inline constexpr std::array<int, 18> kTutorialFlagPages { 0, 1, 2, 7, 8, 9, 10, 14, 18, 20, 22, 28, 32, 34, 41, 42, 45,
    46 };

// Pages offered when the minutes of use reach a threshold, tested in this order.
struct MinuteTutorial {
    int minutes;
    int page;
};
inline constexpr std::array<MinuteTutorial, 5> kMinuteTutorials { { { 15, 22 }, { 45, 46 }, { 75, 28 }, { 30, 34 },
    { 105, 32 } } };

// The flag byte's offset for a tutorial page, or -1 when the page has none.
int TutorialFlagOffset(int page);

} // namespace zolt

class zoltConfigRecord : public CFileConfigElement {
public:
    zoltConfigRecord();

    // Keeps the root and loads the stored record; with none stored, or one that is not 244
    // bytes of data (a damaged or foreign database), the defaults (the latter with a log line).
    bool Init(FileSystemRoot* root);
    // Takes a stored block's bytes: true when they are a whole record, else the defaults.
    bool TakeStored(std::span<const std::uint8_t> bytes);
    // All bytes zero, then the defaults.
    bool Reset();
    // Clears firstRun and stores the record in the root; false when it was not stored. A record
    // that differs from the stored one in more than the minutes used and the foyer's poster is a
    // person's change of the database.
    bool Save();

    FileSystemRoot* root = nullptr;

    // The bytes; always 244 of them.
    std::span<std::uint8_t, zolt::kConfigSize> Bytes() { return m_bytes; }
    std::span<const std::uint8_t, zolt::kConfigSize> Bytes() const { return m_bytes; }

    std::uint8_t GetByte(std::size_t offset) const { return m_bytes.at(offset); }
    void SetByte(std::size_t offset, std::uint8_t value) { m_bytes.at(offset) = value; }
    std::int32_t GetInt(std::size_t offset) const;
    void SetInt(std::size_t offset, std::int32_t value);

    bool FirstRun() const { return GetByte(zolt::kOffFirstRun) != 0; }
    int CorridorBatchSize() const { return GetInt(zolt::kOffCorridorBatchSize); }
    void SetCorridorBatchSize(int size) { SetInt(zolt::kOffCorridorBatchSize, size); }
    int DrivesPerFloor() const { return GetInt(zolt::kOffDrivesPerFloor); }
    void SetDrivesPerFloor(int count) { SetInt(zolt::kOffDrivesPerFloor, count); }
    bool LobbyDisplayFlag() const { return GetByte(zolt::kOffLobbyDisplayFlag) != 0; }
    void SetLobbyDisplayFlag(bool on) { SetByte(zolt::kOffLobbyDisplayFlag, on ? 1 : 0); }
    int SkillMode() const { return GetInt(zolt::kOffSkillMode); }
    void SetSkillMode(int mode) { SetInt(zolt::kOffSkillMode, mode); }
    // The flag of a tutorial page (false for a page without one).
    bool TutorialShown(int page) const;
    void SetTutorialShown(int page, bool shown);
    int TutorialScrollType() const { return GetInt(zolt::kOffTutorialScrollType); }
    void SetTutorialScrollType(int type) { SetInt(zolt::kOffTutorialScrollType, type); }
    int MinutesUsed() const { return GetInt(zolt::kOffMinutesUsed); }
    void SetMinutesUsed(int minutes) { SetInt(zolt::kOffMinutesUsed, minutes); }
    // Up to the first NUL (at most 63 characters).
    std::string_view UserName() const;
    // Keeps at most 63 bytes; the rest of the field is zeroed.
    void SetUserName(std::string_view name);
    int FoyerPicture() const { return GetInt(zolt::kOffFoyerPicture); }
    void SetFoyerPicture(int picture) { SetInt(zolt::kOffFoyerPicture, picture); }

private:
    std::array<std::uint8_t, zolt::kConfigSize> m_bytes {};
};

// The program's record.
extern zoltConfigRecord zoltConfig;

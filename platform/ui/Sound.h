#pragma once
// PlaySound: a wave from the program's resource tables or a file, played once, looped or
// stopped, through DirectSound's mixer. Tests put a player of their own in its place (a silent
// device that keeps what it was asked to play).

#include "platform/ui/WinUser.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

inline constexpr DWORD SND_SYNC = 0x0000;
inline constexpr DWORD SND_ASYNC = 0x0001;
inline constexpr DWORD SND_NODEFAULT = 0x0002;
inline constexpr DWORD SND_MEMORY = 0x0004;
inline constexpr DWORD SND_LOOP = 0x0008;
inline constexpr DWORD SND_NOSTOP = 0x0010;
inline constexpr DWORD SND_PURGE = 0x0040;
inline constexpr DWORD SND_FILENAME = 0x00020000;
inline constexpr DWORD SND_RESOURCE = 0x00040004;

// FALSE when the sound cannot be found or read (a null name stops what plays).
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);
inline BOOL PlaySound(LPCSTR sound, HMODULE module, DWORD flags)
{
    return PlaySoundA(sound, module, flags);
}

namespace ui {

// A wave's PCM samples and their format.
struct WaveSound {
    WORD channels { 0 };
    DWORD samplesPerSecond { 0 };
    WORD bitsPerSample { 0 };
    std::vector<std::uint8_t> samples;
};

// Reads a RIFF WAVE file of 8- or 16-bit PCM, checking every chunk against the bytes there are.
std::optional<WaveSound> ReadWave(std::span<const std::uint8_t> bytes);

void AddWave(UINT id, std::vector<std::uint8_t> waveFile);

// Plays a wave (or stops, for null), as PlaySound's flags say; FALSE when it cannot.
using SoundPlayer = std::function<bool(const WaveSound* sound, DWORD flags)>;
// Null puts DirectSound's player back.
void SetSoundPlayer(SoundPlayer player);

} // namespace ui

// PlaySound over DirectSound: the wave reader, the wave resource table, and the player that keeps
// one sound going at a time (a new one stops the last, as the original did).

#include "platform/ui/Sound.h"

#include "platform/dsound/DSound.h"
#include "platform/win32/Threads.h"
#include "platform/win32/WholeFile.h"

#include <cstring>
#include <map>
#include <mutex>

namespace ui {

namespace {

// RIFF WAVE layout: "RIFF" size "WAVE", then chunks of a four-letter id, a 32-bit size and the
// data padded to even length; "fmt " holds format tag (1 = PCM), channels, rate, byte rate, block
// align, bits; "data" holds the samples.
constexpr std::size_t kRiffHeader = 12;
// Each chunk starts with its four-letter id and then its 32-bit size, so the data begins 8 bytes
// after the chunk.
constexpr std::size_t kChunkHeader = 8;
// The format fields read below reach offset 15, so a "fmt " chunk shorter than 16 bytes is
// refused.
constexpr std::size_t kPcmFormatSize = 16;
constexpr WORD kWaveFormatPcm = 1;
constexpr DWORD kSyncPlayMargin = 1000; // ms beyond the sound's length a synchronous play waits at most

// Assembles the value byte by byte in little-endian order, so it reads the same on any host and at
// any offset. The bytes 24 00 00 00 give 36.
std::uint32_t Le32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16)
        | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Le16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Every field is guarded by the mutex. While a sound plays, `playing` holds its own reference to
// it, released by StopPlaying.
struct SoundTables {
    std::mutex mutex;
    std::map<UINT, std::vector<std::uint8_t>> waves;
    SoundPlayer player;
    IDirectSound* device { nullptr };
    IDirectSoundBuffer* playing { nullptr };
};

SoundTables& TheSounds()
{
    // The tables are allocated once and never deleted, so no destructor runs for them at exit.
    static auto* tables = new SoundTables;
    return *tables;
}

// The caller must hold the tables' mutex.
void StopPlaying(SoundTables& t)
{
    if (t.playing != nullptr) {
        t.playing->Stop();
        t.playing->Release();
        t.playing = nullptr;
    }
}

bool PlayThroughDirectSound(const WaveSound* sound, DWORD flags)
{
    SoundTables& t = TheSounds();
    IDirectSoundBuffer* buffer = nullptr;
    {
        std::lock_guard lock(t.mutex);
        if (sound == nullptr) {
            StopPlaying(t);
            return true;
        }
        // The device is created on first use and then kept. A failure leaves it null, so the next
        // play tries again.
        if (t.device == nullptr && FAILED(DirectSoundCreate(nullptr, &t.device, nullptr)))
            return false;
        WAVEFORMATEX format;
        format.wFormatTag = kWaveFormatPcm;
        format.nChannels = sound->channels;
        format.nSamplesPerSec = sound->samplesPerSecond;
        format.wBitsPerSample = sound->bitsPerSample;
        // For 16-bit stereo the block is 2 * 16 / 8 = 4 bytes, so at 44100 Hz the average rate is
        // 176400 bytes per second.
        format.nBlockAlign = static_cast<WORD>(sound->channels * sound->bitsPerSample / 8);
        format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
        DSBUFFERDESC desc;
        desc.dwSize = sizeof desc;
        desc.dwFlags = DSBCAPS_STATIC;
        desc.dwBufferBytes = static_cast<DWORD>(sound->samples.size());
        desc.lpwfxFormat = &format;
        if (FAILED(t.device->CreateSoundBuffer(&desc, &buffer, nullptr)))
            return false;
        void* first = nullptr;
        void* second = nullptr;
        DWORD firstBytes = 0;
        DWORD secondBytes = 0;
        // The whole buffer is locked from offset 0, and the samples are copied into the first
        // region returned.
        if (SUCCEEDED(buffer->Lock(0, desc.dwBufferBytes, &first, &firstBytes, &second, &secondBytes, 0))) {
            std::memcpy(first, sound->samples.data(), firstBytes);
            buffer->Unlock(first, firstBytes, second, secondBytes);
        }
        // The last sound is stopped only once the new buffer exists, so a failure to create the
        // new one leaves the old sound playing.
        StopPlaying(t);
        buffer->Play(0, 0, (flags & SND_LOOP) ? DSBPLAY_LOOPING : 0);
        t.playing = buffer;
        // This reference belongs to `playing`; the creator's reference is released at the end of
        // the function, after any wait.
        buffer->AddRef();
    }
    // A looping sound never ends on its own, so only non-looping synchronous plays wait here, and
    // they wait outside the lock so other calls can proceed.
    if (!(flags & SND_ASYNC) && !(flags & SND_LOOP)) {
        // Synchronous: back when the sound has played (or a little after its length at most).
        const DWORD bytesPerSecond = std::max<DWORD>(1, sound->samplesPerSecond * sound->channels * sound->bitsPerSample / 8);
        // The wait is bounded by the sound's length in milliseconds: 88200 bytes at 176400 bytes
        // per second is 500 ms, so the loop polls every 10 ms for at most 1500 ms. It stops early
        // once the buffer no longer plays, including when a newer play has stopped it.
        const DWORD length = static_cast<DWORD>(sound->samples.size() * 1000 / bytesPerSecond);
        for (DWORD waited = 0; waited < length + kSyncPlayMargin; waited += 10) {
            DWORD status = 0;
            if (FAILED(buffer->GetStatus(&status)) || !(status & DSBSTATUS_PLAYING))
                break;
            Sleep(10);
        }
    }
    buffer->Release();
    return true;
}

} // namespace

// Walks the chunks in order and returns at the first "data" chunk. A "fmt " chunk must come before
// it, and unknown chunks are skipped.
std::optional<WaveSound> ReadWave(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kRiffHeader || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    // The RIFF size counts from byte 8, and the end is clamped to the bytes given, so a header
    // claiming 1000 bytes on a 500-byte input ends at 500.
    const std::size_t riffEnd = std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(Le32(bytes.data() + 4)) + 8);
    bool haveFormat = false;
    WaveSound out;
    for (std::size_t at = kRiffHeader; at + kChunkHeader <= riffEnd;) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t size = Le32(chunk + 4);
        // Written as a subtraction so that a huge size cannot overflow. The loop condition already
        // keeps at + 8 <= riffEnd.
        if (size > riffEnd - at - kChunkHeader)
            return std::nullopt; // a chunk longer than the file
        const std::uint8_t* data = chunk + kChunkHeader;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < kPcmFormatSize || Le16(data) != kWaveFormatPcm)
                return std::nullopt;
            out.channels = Le16(data + 2);
            out.samplesPerSecond = Le32(data + 4);
            out.bitsPerSample = Le16(data + 14);
            if (out.channels < 1 || out.channels > 2 || (out.bitsPerSample != 8 && out.bitsPerSample != 16)
                || out.samplesPerSecond == 0)
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat)
                return std::nullopt;
            // Keeps only whole sample frames: with 16-bit stereo the block is 4 bytes, so a
            // 10-byte chunk keeps 8.
            const std::size_t block = static_cast<std::size_t>(out.channels) * out.bitsPerSample / 8;
            out.samples.assign(data, data + (size / block) * block);
            return out;
        }
        // Chunk data is padded to an even length, so a size of 3 advances 8 + 3 + 1 = 12 bytes.
        at += kChunkHeader + size + (size & 1);
    }
    return std::nullopt; // no samples
}

// Replaces any wave already stored under the id. The file is kept unparsed and is read on each
// play.
void AddWave(UINT id, std::vector<std::uint8_t> waveFile)
{
    SoundTables& t = TheSounds();
    std::lock_guard lock(t.mutex);
    t.waves[id] = std::move(waveFile);
}

void SetSoundPlayer(SoundPlayer player)
{
    SoundTables& t = TheSounds();
    std::lock_guard lock(t.mutex);
    t.player = std::move(player);
}

} // namespace ui

using namespace ui;

// Copies the player and the wave bytes under the lock, then plays after releasing it, because the
// default player takes the same mutex itself.
BOOL PlaySoundA(LPCSTR name, HMODULE, DWORD flags)
{
    SoundTables& t = TheSounds();
    SoundPlayer player;
    std::vector<std::uint8_t> bytes;
    {
        std::lock_guard lock(t.mutex);
        player = t.player;
        // SND_RESOURCE is two bits and includes SND_MEMORY's 0x0004, so the full-value compare
        // keeps plain SND_MEMORY from counting as a resource.
        if (name != nullptr && (flags & SND_RESOURCE) == SND_RESOURCE) {
            // Only integer ids are looked up; a named resource is never found, so the call returns
            // FALSE.
            const auto it = IS_INTRESOURCE(name) ? t.waves.find(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name)))
                                                 : t.waves.end();
            if (it == t.waves.end())
                return FALSE;
            bytes = it->second;
        }
    }
    if (!player)
        player = PlayThroughDirectSound;
    if (name == nullptr || (flags & SND_PURGE))
        return player(nullptr, flags) ? TRUE : FALSE;
    if ((flags & SND_RESOURCE) != SND_RESOURCE) {
        // Memory images are refused: their length could only be taken from their own header.
        if (flags & SND_MEMORY)
            return FALSE;
        // Any other name is read as a file path, whether or not SND_FILENAME is given.
        auto file = win32::ReadWholeFile(name);
        if (!file)
            return FALSE;
        bytes = std::move(*file);
    }
    const auto sound = ReadWave(bytes);
    if (!sound)
        return FALSE;
    return player(&*sound, flags) ? TRUE : FALSE;
}

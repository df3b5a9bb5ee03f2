/*
 * Wraps DirectSound buffers for the browser's sounds. Both loaders read a WAVE record from the
 * data store with LoadWave, describe a buffer of its size and format, create it and copy the
 * samples in. A failed copy drops the buffer, so every later call on that sound returns false. The
 * base methods reach the buffer only through the virtual Buffer, so a 3D sound plays, stops and
 * reports its status through its 3D buffer. The listener sets the primary buffer's format, and the
 * sound list looks sounds up by name or id.
 */
#include "zolt/world/Sound.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/ZyWave.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr DWORD kPlainFlags = 0x101E2;
constexpr DWORD k3DFlags = 0x300A2;
constexpr DWORD kDescriptionSize = 20;
constexpr DWORD kPrimaryFlags = 17;

// The name before the first dot, or the whole name when there is none: "door.wav" gives "door".
std::string_view KeyName(std::string_view fullName)
{
    return fullName.substr(0, fullName.find('.'));
}

// The wave of a record, or nothing after a log line that names what is wrong with it.
std::optional<ZyWave> LoadWave(ZyDataStore& store, std::string_view fullName, bool threeD)
{
    const std::string key(KeyName(fullName));
    std::string error;
    std::optional<ZyWave> wave = LoadZyWaveFromStore(store, fullName, &error);
    if (wave)
        return wave;
    // Only the store's "no such record" text is told apart. Every other error is reported as a bad
    // WAVE image, and the 3D loader's line leaves out the key.
    if (error == "no such record")
        DebugLog("\r\n%s --- no such sound in the store", key.c_str());
    else if (threeD)
        DebugLog(" --- doesn't appear to be a WAVE format file");
    else
        DebugLog("%s --- doesn't appear to be a WAVE format file", key.c_str());
    return std::nullopt;
}

// The description points at format, so the caller's format must stay alive until the buffer has
// been created from it.
DSBUFFERDESC BufferDescription(DWORD flags, const ZyWave& wave, WAVEFORMATEX& format)
{
    format = RtzyWaveFormat(wave.Format());
    DSBUFFERDESC desc {};
    desc.dwSize = kDescriptionSize;
    desc.dwFlags = flags;
    desc.dwBufferBytes = DWORD(wave.DataLength());
    desc.lpwfxFormat = &format;
    return desc;
}

} // namespace

zoltSound::zoltSound() = default;
zoltSound::~zoltSound() = default;

bool zoltSound::Play(bool loop, bool restart)
{
    rtzyDirectSoundBuffer* target = Buffer();
    if (target == nullptr)
        return false;
    // restart is checked before the position is reset, so a playing sound that is refused keeps
    // its place.
    if (!restart && IsPlaying())
        return false;
    target->SetCurrentPosition(0);
    return target->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
}

bool zoltSound::Stop()
{
    rtzyDirectSoundBuffer* target = Buffer();
    return target != nullptr && target->Stop();
}

bool zoltSound::IsPlaying()
{
    rtzyDirectSoundBuffer* target = Buffer();
    DWORD status = 0;
    return target != nullptr && target->GetStatus(&status) && (status & DSBSTATUS_PLAYING) != 0;
}

bool zoltSound::SetVolume(LONG volume)
{
    rtzyDirectSoundBuffer* target = Buffer();
    return target != nullptr && target->SetVolume(volume);
}

DWORD zoltSound::NoticeOffset(int length, bool loop)
{
    if (loop)
        return DSBPN_OFFSETSTOP;
    // Example: a length of 1000 gives offset 10; a length of 44100 gives 44100 - 1500 = 42600.
    return length <= kNoticeLead ? DWORD(kShortNoticeOffset) : DWORD(length - kNoticeLead);
}

bool zoltSound::SetStopNotification(HANDLE event, zoltMessageTarget* newOwner, int newData, bool loop)
{
    // The owner and data are kept even when there is no buffer and false is returned.
    owner = newOwner;
    data = newData;
    rtzyDirectSoundBuffer* target = Buffer();
    if (target == nullptr)
        return false;
    noticeOffset = NoticeOffset(length, loop);
    DSBPOSITIONNOTIFY notify { noticeOffset, event };
    return target->SetNotificationPositions(1, &notify);
}

bool zoltSound::CopyWaveformData(rtzyDirectSoundBuffer& target, std::span<const std::uint8_t> wave)
{
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstBytes = 0;
    DWORD secondBytes = 0;
    // Locking the wave's length from offset 0 can return two regions. Each copy is capped, so the
    // two together never read past the wave's end.
    if (!target.Lock(0, DWORD(wave.size()), &first, &firstBytes, &second, &secondBytes, 0))
        return false;
    const std::size_t firstCopy = std::min<std::size_t>(firstBytes, wave.size());
    if (first != nullptr)
        std::memcpy(first, wave.data(), firstCopy);
    const std::size_t secondCopy = std::min<std::size_t>(secondBytes, wave.size() - firstCopy);
    if (second != nullptr)
        std::memcpy(second, wave.data() + firstCopy, secondCopy);
    return target.Unlock(first, firstBytes, second, secondBytes);
}

bool zoltSound::LoadFromDataStore(ZyDataStore& store, rtzyDirectSound& directSound, std::string_view fullName,
    int newId)
{
    std::optional<ZyWave> wave = LoadWave(store, fullName, false);
    if (!wave)
        return false;
    WAVEFORMATEX format;
    DSBUFFERDESC desc = BufferDescription(kPlainFlags, *wave, format);
    buffer = directSound.CreateSoundBuffer(desc);
    if (!buffer) {
        DebugLog("\r\n --- couldn't create sound buffer!");
        return false;
    }
    if (!CopyWaveformData(*buffer, wave->Data())) {
        // The buffer is dropped so the sound is not left with partial data. Length, name and id
        // are set only on success.
        buffer.reset();
        return false;
    }
    length = int(wave->DataLength());
    name.assign(KeyName(fullName));
    id = newId;
    return true;
}

bool zolt3DSound::Play(bool loop)
{
    if (!buffer3D)
        return false;
    // Each play sets volume 0 and sets the mode and cone again, replacing any earlier volume.
    // Position and distances set before Play are left as they were.
    buffer3D->SetVolume(0);
    buffer3D->SetMode(DS3DMODE_NORMAL, DS3D_IMMEDIATE);
    buffer3D->SetConeAngles(180, 180, DS3D_IMMEDIATE);
    buffer3D->SetConeOrientation(1, 0, 0, DS3D_IMMEDIATE);
    buffer3D->SetCurrentPosition(0);
    return buffer3D->Play(0, 0, loop ? DSBPLAY_LOOPING : 0);
}

bool zolt3DSound::Stop()
{
    return buffer3D && buffer3D->Stop();
}

bool zolt3DSound::SetRelativePosition(float dx, float dy, float dz, const D3DVECTOR& base)
{
    return SetPosition(base.x + dx, base.y + dy, base.z + dz, DS3D_IMMEDIATE);
}

bool zolt3DSound::SetPosition(float x, float y, float z, DWORD apply)
{
    return buffer3D && buffer3D->SetPosition(x, y, z, apply);
}

bool zolt3DSound::SetMinDistance(float distance)
{
    return buffer3D && buffer3D->SetMinDistance(distance, DS3D_IMMEDIATE);
}

bool zolt3DSound::SetMaxDistance(float distance)
{
    return buffer3D && buffer3D->SetMaxDistance(distance, DS3D_IMMEDIATE);
}

bool zolt3DSound::SetConeOutsideVolume(LONG volume)
{
    return buffer3D && buffer3D->SetConeOutsideVolume(volume, DS3D_IMMEDIATE);
}

bool zolt3DSound::LoadFromDataStore(ZyDataStore& store, rtzyDirectSound& directSound, std::string_view fullName,
    int newId)
{
    std::optional<ZyWave> wave = LoadWave(store, fullName, true);
    if (!wave)
        return false;
    WAVEFORMATEX format;
    DSBUFFERDESC desc = BufferDescription(k3DFlags, *wave, format);
    buffer3D = directSound.Create3DSoundBuffer(desc);
    if (!buffer3D) {
        DebugLog("\r\n --- couldn't create sound buffer!");
        return false;
    }
    if (!CopyWaveformData(*buffer3D, wave->Data())) {
        DebugLog("\r\nCopyWaveformData failure");
        buffer3D.reset();
        return false;
    }
    length = int(wave->DataLength());
    name.assign(KeyName(fullName));
    // A name without an extension gets its last letter again: "bell" becomes "bell" plus "l". An
    // empty full name leaves the name empty.
    if (!fullName.empty() && fullName.back() != 'v')
        name.push_back(fullName.back());
    id = newId;
    return true;
}

WAVEFORMATEX WaveFormatFromCode(int code)
{
    const int channels = (code / 100) % 10;
    const int bits = code % 100;
    WAVEFORMATEX format;
    format.wFormatTag = 1;
    format.nChannels = WORD(channels);
    // Rates other than 8 kHz are multiples of 11025 chosen by code / 11000: 11 gives 11025, 22
    // gives 22050 and 44 gives 44100.
    format.nSamplesPerSec = code / 1000 == 8 ? 8000 : DWORD(code / 11000) * 11025;
    format.wBitsPerSample = WORD(bits);
    // Block align is bytes per sample times channels: 16 bits and 2 channels give 4, and
    // nAvgBytesPerSec is then 44100 * 4 = 176400.
    format.nBlockAlign = WORD(bits / 8 * channels);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    format.cbSize = 0;
    return format;
}

bool zoltListener::Create(rtzyDirectSound& directSound)
{
    DSBUFFERDESC desc {};
    desc.dwSize = kDescriptionSize;
    desc.dwFlags = kPrimaryFlags;
    listener = directSound.CreateListener(desc);
    if (!listener) {
        DebugLog("\r\nCouldn't create listener!");
        return false;
    }
    // 44216 traces through WaveFormatFromCode as rate code 44 (44100 Hz), 2 channels and 16 bits.
    const WAVEFORMATEX format = WaveFormatFromCode(44216);
    listener->SetFormat(&format);
    return true;
}

bool zoltListener::Enable(bool on)
{
    // The flag is kept even when there is no listener, and CommitDeferredSettings does nothing
    // unless it is on.
    enabled = on ? 1 : 0;
    if (!listener)
        return false;
    return on ? listener->Play(0, 0, DSBPLAY_LOOPING) : listener->Stop();
}

bool zoltListener::SetPosition(const D3DVECTOR& position)
{
    return listener && listener->SetPosition(position.x, position.y, position.z, DS3D_IMMEDIATE);
}

bool zoltListener::SetOrientation(const D3DVECTOR& front, const D3DVECTOR& top)
{
    return listener && listener->SetOrientation(front.x, front.y, front.z, top.x, top.y, top.z, DS3D_IMMEDIATE);
}

bool zoltListener::CommitDeferredSettings()
{
    return enabled != 0 && listener && listener->CommitDeferredSettings();
}

// A linear walk from the head, so with duplicate names the earliest one added wins; null entries
// are passed over.
zoltSound* zoltSoundList::Find(std::string_view name) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* sound = static_cast<zoltSound*>(GetNext(pos));
        if (sound != nullptr && sound->name == name)
            return sound;
    }
    DebugLog("\r\nzoltSoundList::Find error -- couldn't find sound '%.*s'", int(name.size()), name.data());
    return nullptr;
}

zoltSound* zoltSoundList::Find(int id) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* sound = static_cast<zoltSound*>(GetNext(pos));
        if (sound != nullptr && sound->id == id)
            return sound;
    }
    DebugLog("\r\nzoltSoundList::Find error -- couldn't find sound with ID:%u", unsigned(id));
    return nullptr;
}

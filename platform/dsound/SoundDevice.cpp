/*
 * Provides the device object and the library's entry points. The device owns the mixer. When an
 * audio output is open, the audio library's callback pulls mixed frames. Otherwise a clock-driven
 * mode advances the mixer without output, from a service thread every few milliseconds and on each
 * buffer call through Advance. In every path the events reached are gathered under the device lock
 * and signalled after it is released. Process-wide settings, chosen beforehand, select the output,
 * simulated failures and an optional hook that replaces SetEvent.
 */
#include "platform/dsound/SoundDevice.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "platform/dsound/SoundBuffer.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Time.h"

namespace dsound {
namespace {

// Mix rate while no audio output is open; it is replaced by kSdlRate once one opens.
constexpr DWORD kNullRate = 22050;
constexpr DWORD kSdlRate = 44100;
// How often the service thread advances a clock-driven device.
constexpr int kServiceMs = 5;
constexpr GUID kMixerGuid = { 0x6a1c52e0, 0x3d1f, 0x4c1b, { 0x8e, 0x55, 0x1d, 0x0b, 0x7a, 0x6f, 0x21, 0x90 } };

struct Settings {
    std::mutex mutex;
    Output output = Output::Automatic;
    Faults faults;
    std::function<void(HANDLE)> signal;
};

Settings& Global()
{
    // Built on first use.
    static Settings s;
    return s;
}

} // namespace

void SetOutput(Output output)
{
    std::lock_guard lock(Global().mutex);
    Global().output = output;
}

void SetEventSignal(std::function<void(HANDLE)> signal)
{
    std::lock_guard lock(Global().mutex);
    Global().signal = std::move(signal);
}

void SetFaults(const Faults& faults)
{
    std::lock_guard lock(Global().mutex);
    Global().faults = faults;
}

void Pump(IDirectSound* sound)
{
    // Other objects passed here are ignored.
    if (auto* device = dynamic_cast<SoundDevice*>(sound))
        device->Advance();
}

bool IsSilent(IDirectSound* sound)
{
    auto* device = dynamic_cast<SoundDevice*>(sound);
    return device != nullptr && device->IsNull();
}

void SoundDevice::Signal(const std::vector<HANDLE>& events)
{
    if (events.empty())
        return;
    // The hook is copied under the settings lock and called without it, so the hook may itself
    // change the settings.
    std::function<void(HANDLE)> signal;
    {
        std::lock_guard lock(Global().mutex);
        signal = Global().signal;
    }
    for (HANDLE h : events) {
        // With a hook, every handle goes to it, null ones included; without one, null handles are
        // skipped.
        if (signal)
            signal(h);
        else if (h)
            SetEvent(h);
    }
}

SoundDevice::SoundDevice(Output output, bool serviceThread)
    : m_mixer(kNullRate)
{
    // Output::Null never touches the audio library, and a failed audio init leaves the
    // clock-driven device.
    if (output != Output::Null && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // With no device to list (no sound card) opening the default device fails anyway, and
        // the audio library prints its failure on stderr at every start: the null device then
        // plays, quietly. A count of -1 (cannot list) still tries.
        if (SDL_GetNumAudioDevices(0) != 0) {
            SDL_AudioSpec want {}, have {};
            want.freq = static_cast<int>(kSdlRate);
            want.format = AUDIO_S16SYS;
            want.channels = 2;
            want.samples = 1024;
            want.callback = &SoundDevice::SdlCallback;
            want.userdata = this;
            // Flags of 0 allow no changes, so the library converts to 44100 Hz 16-bit stereo if
            // the hardware differs.
            m_sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        }
        if (m_sdlDevice) {
            // From here on, mixing runs at the output's rate.
            m_mixer = Mixer(kSdlRate);
            SDL_PauseAudioDevice(m_sdlDevice, 0);
        } else {
            // Undoes the init above when no device could be opened.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
    // Starting point for the elapsed time that AdvanceLocked measures.
    m_lastTime = timeGetTime();
    // The thread serves only a clock-driven device; without the thread, time is caught up only on
    // Advance and Pump calls.
    if (!m_sdlDevice && serviceThread) {
        m_service = std::thread([this] {
            std::unique_lock lock(m_mutex);
            while (!m_stopping) {
                // Waits with the lock released, waking every kServiceMs or when the destructor
                // notifies.
                m_stopService.wait_for(lock, std::chrono::milliseconds(kServiceMs));
                if (m_stopping)
                    break;
                std::vector<HANDLE> signals;
                AdvanceLocked(signals);
                // Signal runs without the lock here too.
                lock.unlock();
                Signal(signals);
                lock.lock();
            }
        });
    }
}

SoundDevice::~SoundDevice()
{
    if (m_service.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock so that the thread sees it when it wakes; the thread is joined
            // before any member is destroyed.
            m_stopping = true;
        }
        m_stopService.notify_all();
        m_service.join();
    }
    if (m_sdlDevice) {
        SDL_CloseAudioDevice(m_sdlDevice);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SoundDevice::SdlCallback(void* self, std::uint8_t* stream, int bytes)
{
    auto* d = static_cast<SoundDevice*>(self);
    std::vector<HANDLE> signals;
    {
        std::lock_guard lock(d->m_mutex);
        // Four bytes per frame: two channels of 16-bit samples.
        d->m_mixer.Mix(reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(bytes) / 4, signals);
    }
    Signal(signals);
}

void SoundDevice::AdvanceLocked(std::vector<HANDLE>& signals)
{
    const DWORD now = timeGetTime();
    m_elapsedMs += static_cast<DWORD>(now - m_lastTime); // unsigned difference: safe across the wrap
    m_lastTime = now;
    // Frames due since creation. Example at 22050 Hz: 10 ms elapsed gives 220 frames, and 1000 ms
    // gives 22050.
    const std::uint64_t target = m_elapsedMs * m_mixer.Rate() / 1000;
    while (m_framesDone < target) {
        // Advances in chunks of at most 4096 frames.
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(target - m_framesDone, 4096));
        m_mixer.Mix(nullptr, n, signals);
        m_framesDone += n;
    }
}

void SoundDevice::Advance()
{
    // An open output is advanced by its callback, so nothing is done here.
    if (m_sdlDevice)
        return;
    std::vector<HANDLE> signals;
    {
        std::lock_guard lock(m_mutex);
        AdvanceLocked(signals);
    }
    Signal(signals);
}

ULONG SoundDevice::Release()
{
    ULONG left = m_refs.fetch_sub(1) - 1;
    if (left == 0)
        delete this;
    return left;
}

HRESULT SoundDevice::QueryInterface(REFIID iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IID_IDirectSound) {
        *out = static_cast<IDirectSound*>(this);
        AddRef();
        return S_OK;
    }
    return E_NOINTERFACE;
}

HRESULT SoundDevice::SetCooperativeLevel(HWND, DWORD level)
{
    // Only values from DSSCL_NORMAL to DSSCL_WRITEPRIMARY are accepted; the window handle is
    // ignored.
    if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY)
        return DSERR_INVALIDPARAM;
    std::lock_guard lock(m_mutex);
    m_level = level;
    return DS_OK;
}

void SoundDevice::Forget(SoundBuffer* buffer)
{
    std::lock_guard lock(m_mutex);
    // Also clears m_primary, so the next primary request makes a new buffer.
    m_buffers.erase(std::remove(m_buffers.begin(), m_buffers.end(), buffer), m_buffers.end());
    if (m_primary == buffer)
        m_primary = nullptr;
}

HRESULT SoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, IUnknown* outer)
{
    if (!buffer)
        return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    if (!desc || desc->dwSize < 20)
        return DSERR_INVALIDPARAM;
    if (m_level == 0)
        return DSERR_UNINITIALIZED;
    const DWORD flags = desc->dwFlags;
    // A buffer cannot have both 3D and pan control.
    if ((flags & DSBCAPS_CTRL3D) && (flags & DSBCAPS_CTRLPAN))
        return DSERR_INVALIDPARAM;
    if (flags & DSBCAPS_PRIMARYBUFFER) {
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat)
            return DSERR_INVALIDPARAM;
        Faults faults;
        {
            std::lock_guard lock(Global().mutex);
            faults = Global().faults;
        }
        // The fault settings can make a 3D primary request fail.
        if ((flags & DSBCAPS_CTRL3D) && faults.refuses3DPrimary)
            return DSERR_CONTROLUNAVAIL;
        std::lock_guard lock(m_mutex);
        // The primary buffer is shared: a later request gets the same object with one more
        // reference.
        if (m_primary) {
            m_primary->AddRef();
            *buffer = m_primary;
            return DS_OK;
        }
        WAVEFORMATEX f;
        // Default primary format: 22050 Hz 8-bit stereo, so 2 bytes per frame and 44100 bytes per
        // second.
        f.wFormatTag = WAVE_FORMAT_PCM, f.nChannels = 2, f.nSamplesPerSec = 22050, f.wBitsPerSample = 8;
        f.nBlockAlign = 2, f.nAvgBytesPerSec = 44100;
        // The primary voice is not added to the mixer.
        m_primary = new SoundBuffer(this, *desc, f);
        m_buffers.push_back(m_primary);
        *buffer = m_primary;
        return DS_OK;
    }
    const WAVEFORMATEX* f = desc->lpwfxFormat;
    if (!f)
        return DSERR_INVALIDPARAM;
    // The same checks as ValidFormat in SoundBuffer.cpp.
    if (f->wFormatTag != WAVE_FORMAT_PCM || (f->nChannels != 1 && f->nChannels != 2) || (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) || f->nSamplesPerSec < DSBFREQUENCY_MIN || f->nSamplesPerSec > DSBFREQUENCY_MAX || f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8)
        return DSERR_BADFORMAT;
    if (desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    auto* b = new SoundBuffer(this, *desc, *f);
    {
        std::lock_guard lock(m_mutex);
        m_buffers.push_back(b);
        // Secondary voices join the mixer when they are created, before they are played.
        m_mixer.Add(&b->GetVoice());
    }
    *buffer = b;
    return DS_OK;
}

} // namespace dsound

HRESULT DirectSoundEnumerateA(LPDSENUMCALLBACKA callback, LPVOID context)
{
    if (!callback)
        return DSERR_INVALIDPARAM;
    // If the callback returns false, enumeration ends after the first entry.
    if (!callback(nullptr, "Primary Sound Driver", "", context))
        return DS_OK;
    GUID mixer = dsound::kMixerGuid;
    callback(&mixer, "Software mixer", "tarvik-mixer", context);
    return DS_OK;
}

HRESULT DirectSoundCreate(const GUID* guid, IDirectSound** sound, IUnknown* outer)
{
    if (!sound)
        return DSERR_INVALIDPARAM;
    *sound = nullptr;
    if (outer)
        return DSERR_NOAGGREGATION;
    // A null GUID picks the default; any GUID other than the mixer's fails.
    if (guid && !(*guid == dsound::kMixerGuid))
        return DSERR_NODRIVER;
    dsound::Output output;
    dsound::Faults faults;
    {
        std::lock_guard lock(dsound::Global().mutex);
        output = dsound::Global().output;
        faults = dsound::Global().faults;
    }
    if (faults.createFails)
        return DSERR_NODRIVER;
    // Only the automatic output gets a service thread.
    auto* device = new dsound::SoundDevice(output, output == dsound::Output::Automatic);
    // An explicitly requested audio-library output that could not open fails instead of falling
    // back to silence.
    if (output == dsound::Output::Sdl && device->IsNull()) {
        device->Release();
        return DSERR_NODRIVER;
    }
    *sound = device;
    return DS_OK;
}

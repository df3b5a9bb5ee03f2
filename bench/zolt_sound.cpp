// The sound manager with 32 plain sounds playing at once on the null device, each owner
// releasing its sound at the stop notice and playing it again, as the panel's sound chains do.
// Every sound lasts 100 ms, so about 300 notices a second pass through the notification thread
// and the main thread's delivery. The loop runs in real time on the real clock; core_pct is the
// process's CPU time (the notification thread and the null device's mixing included) over the
// time passed (target: under 2%); manager_main_pct is the main thread's share in the manager
// (delivery, release, playing again), device_mix_pct the null device's mixing of the 32 sounds.
#include "zolt/common/DebugLog.h"
#include "zolt/world/SoundManager.h"

#include "rtzy/ZyDataStore.h"
#include "rtzy/ZyStoreBuilder.h"
#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"
#include "platform/dsound/DSound.h"
#include "platform/win32/Time.h"

#include "bench/stage/RunBenchmarks.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSounds = 32;
constexpr int kDataBytes = 4410; // 100 ms at 22,050 Hz, 16-bit mono
constexpr DWORD kTick = 25;

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(std::uint8_t(value >> (8 * i)));
}

std::vector<std::uint8_t> Wave()
{
    std::vector<std::uint8_t> out { 'R', 'I', 'F', 'F' };
    Put(out, 4 + 8 + 16 + 8 + kDataBytes, 4);
    out.insert(out.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, 1, 2);
    Put(out, 22050, 4);
    Put(out, 44100, 4);
    Put(out, 2, 2);
    Put(out, 16, 2);
    out.insert(out.end(), { 'd', 'a', 't', 'a' });
    Put(out, kDataBytes, 4);
    for (int i = 0; i < kDataBytes / 2; ++i)
        Put(out, std::uint32_t((i * 97) % 4000), 2);
    return out;
}

// Plays its sound again whenever it is told the sound stopped.
class Chain : public zoltMessageTarget {
public:
    Chain(zoltSoundManager& manager, std::string name)
        : m_manager(manager)
        , m_name(std::move(name))
    {
    }
    bool Start() { return m_manager.Play(m_name, this, 7, false) == 1; }
    int MessagePump(int message, int, MsgObject sender) override
    {
        if (message != CMDMSG_SOUND_STOPPED)
            return 0;
        m_manager.ReleaseSound(sender.As<zoltSound>());
        ++notices;
        Start();
        return 1;
    }
    long notices = 0;

private:
    zoltSoundManager& m_manager;
    std::string m_name;
};

struct Fixture {
    std::filesystem::path folder;
    std::unique_ptr<rtzyDirectX> library;
    std::unique_ptr<zoltSoundManager> manager;
    std::vector<std::unique_ptr<Chain>> chains;

    Fixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zolt-sound-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        folder = pattern;
        std::filesystem::create_directories(folder / "waves");
        const auto wave = Wave();
        std::ofstream(folder / "waves" / "chain.wav", std::ios::binary)
            .write(reinterpret_cast<const char*>(wave.data()), std::streamsize(wave.size()));
        if (!BuildZyStore((folder / "waves").string(), (folder / "Sounds").string()).ok)
            std::abort();
        zolt::DebugLogFile::Process().SetFolder(folder.string());
        rtzyLog::Library().SetFolder(folder.string());
        dsound::SetOutput(dsound::Output::Null);
        display::Install(std::make_unique<display::HeadlessBackend>());
        library = std::make_unique<rtzyDirectX>();
        if (!library->Initialise())
            std::abort();

        // The manager's own sounds are not in this store; it plays 32 copies of one record.
        manager = std::make_unique<zoltSoundManager>();
        manager->storeName = (folder / "Sounds").string();
        if (manager->Initialize(nullptr) != 1)
            std::abort();
        ZyDataStore store;
        if (!store.Open(manager->storeName, true))
            std::abort();
        for (int i = 0; i < kSounds; ++i) {
            auto* sound = new zoltSound;
            if (!sound->LoadFromDataStore(store, *manager->directSound, "chain.wav", 1000 + i))
                std::abort();
            sound->name = "chain" + std::to_string(i);
            manager->sounds.AddTail(sound);
            chains.push_back(std::make_unique<Chain>(*manager, sound->name));
        }
        store.Close();
        for (auto& chain : chains) {
            if (!chain->Start())
                std::abort();
        }
    }
    ~Fixture()
    {
        manager.reset();
        chains.clear();
        library.reset();
        std::filesystem::remove_all(folder);
    }

    long Notices() const
    {
        long total = 0;
        for (const auto& chain : chains)
            total += chain->notices;
        return total;
    }
};

// Made on first use and ended (its folder removed) after the benchmarks, before the program's own
// statics go.
Fixture* g_fixture = nullptr;

Fixture& TheFixture()
{
    if (g_fixture == nullptr)
        g_fixture = new Fixture;
    return *g_fixture;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

double ProcessCpuSeconds()
{
    timespec now {};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// One iteration: one second of the main loop in real time, 40 ticks of 25 ms, each bringing the
// device up to the clock and delivering the notices; the loop sleeps between ticks as the
// program's does.
void BM_ThirtyTwoSoundsForOneSecond(benchmark::State& state)
{
    Fixture& fixture = TheFixture();
    IDirectSound* device = fixture.manager->directSound->GetInterface();
    const long before = fixture.Notices();
    double managerSeconds = 0;
    double deviceSeconds = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        for (int tick = 0; tick < 1000 / int(kTick); ++tick) {
            const auto start = std::chrono::steady_clock::now();
            dsound::Pump(device);
            const auto mixed = std::chrono::steady_clock::now();
            fixture.manager->DeliverNotices();
            const auto delivered = std::chrono::steady_clock::now();
            deviceSeconds += Seconds(mixed - start);
            managerSeconds += Seconds(delivered - mixed);
            std::this_thread::sleep_until(wallStart + std::chrono::milliseconds(kTick * DWORD(tick + 1)));
        }
        cpuSeconds += ProcessCpuSeconds() - cpuStart;
        wallSeconds += Seconds(std::chrono::steady_clock::now() - wallStart);
    }
    state.counters["notices_per_s"] = double(fixture.Notices() - before) / wallSeconds;
    state.counters["core_pct"] = 100.0 * cpuSeconds / wallSeconds;
    state.counters["manager_main_pct"] = 100.0 * managerSeconds / wallSeconds;
    state.counters["device_mix_pct"] = 100.0 * deviceSeconds / wallSeconds;
}
BENCHMARK(BM_ThirtyTwoSoundsForOneSecond)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    const int status = bench::RunBenchmarks(argc, argv);
    delete g_fixture;
    return status;
}

// The 3D browser over a home of a million entries: the generated home (bench/stage/HomeTree) five
// times over, 1,000,000 files in 100,000 folders, each file of a type on the inclusion list, every
// folder of it read into the database (about 1,100,000 elements, a database of about 100 MB). Each iteration is a later
// start of the staged program on a virtual X server, as a user starts it:
//  - from the process's start to its first frame of the foyer (target: under 1.5 s), with the
//    program's processor time and peak resident memory up to then (target: under 300 MB),
//  - its end after a request to quit (target: nothing written when nothing changed),
//  - quits asked for at several moments of the first 20 s after the first frame, while the
//    program reads the home's folders again: the worst time to its end (quit after first frame
//    ms, target: under 0.5 s),
//  - the frames while the program reads the home's folders again after its start (the settle)
//    and after that, at rest, as the screen shows them: the user turning round (every frame
//    differs) and standing with a hand on the mouse (the porter follows the pointer); the rate
//    and the longest gap of each beside the same at rest (target: the same pace), and the
//    settle's length (from a start whose welcome was answered, so the user can move),
// and, in the benchmark's own process, the tree loaded as the program loads it, changed by one
// setting and saved (target: under 1 s).
// Each start is timed beside an anchor from the same run: the tree loaded (first frame) and saved
// unchanged (quit) in the benchmark's own process. TARVIK_HOME_SCALE=0.1 runs on a tenth of the
// home; TARVIK_BASELINE_ZOLT=<another build's zolt> runs the starts with that program too.
#include "fslib/PlatformTypes.h"

#include "bench/stage/FolderReads.h"
#include "bench/stage/HomeTree.h"
#include "bench/stage/StagedSuite.h"
#include "bench/stage/RunBenchmarks.h"

#include "suite/layout/CommonFiles.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/types/FileFilter.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Paths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using DatabaseClock = std::chrono::steady_clock;

const fs::path kZoltProgram = "Zolt/zolt";

double SecondsFrom(DatabaseClock::time_point started)
{
    return std::chrono::duration<double>(DatabaseClock::now() - started).count();
}

// The control panel, the clock and the program's name drawn over the foyer.
bool ShowsTheFoyer(const testkit::ScreenPixels& screen)
{
    return screen.Lit(0, 400, 200, 480) > 2000 && screen.Lit(480, 440, 640, 480) > 500
        && screen.Lit(520, 8, 640, 34) > 50;
}

// The largest resident size the process has had, in bytes; 0 when it cannot be read.
double PeakResidentBytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::atof(line.c_str() + 6) * 1024;
    }
    return 0;
}

// The processor time the process has spent so far, in all and in the system, in seconds, and the
// page faults it took (those that found no page): from /proc/<pid>/stat.
struct SystemCost {
    double cpuSeconds = 0;
    double systemSeconds = 0;
    double pageFaults = 0;
};

SystemCost SystemCostOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's name, which is in parentheses and may hold blanks.
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(text.substr(close + 2));
    std::vector<std::string> values;
    for (std::string value; fields >> value;)
        values.push_back(value);
    // minflt is field 10, utime 14 and stime 15 of the line, counted from 1 with pid and comm.
    if (values.size() < 13)
        return {};
    const double tick = double(::sysconf(_SC_CLK_TCK));
    const double user = std::atof(values[11].c_str()) / tick;
    const double system = std::atof(values[12].c_str()) / tick;
    return { user + system, system, std::atof(values[7].c_str()) };
}

// The database file as it stands: its inode and change time, which a write (a new file renamed
// over it) changes.
struct FileStamp {
    ino_t inode = 0;
    timespec changed {};
    bool operator==(const FileStamp& other) const
    {
        return inode == other.inode && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

FileStamp StampOf(const fs::path& path)
{
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0)
        return {};
    return { info.st_ino, info.st_ctim };
}

// When the picture changed in a rectangle of the screen, seen by reading the virtual server's
// screen file (which it draws into in place) every millisecond on a thread of its own.
class ScreenChanges {
public:
    struct Band {
        int left, top, right, bottom;
    };

    ScreenChanges(const fs::path& screenFile, Band band)
        : m_band(band)
    {
        const int fd = ::open(screenFile.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat info { };
        if (::fstat(fd, &info) == 0 && info.st_size > 100) {
            void* mapped = ::mmap(nullptr, std::size_t(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
            if (mapped != MAP_FAILED) {
                m_bytes = static_cast<const std::uint8_t*>(mapped);
                m_size = std::size_t(info.st_size);
            }
        }
        ::close(fd);
        if (m_bytes == nullptr)
            return;
        auto field = [&](std::size_t at) {
            return std::uint32_t(m_bytes[at]) << 24 | std::uint32_t(m_bytes[at + 1]) << 16 | std::uint32_t(m_bytes[at + 2]) << 8
                | m_bytes[at + 3];
        };
        // An X window dump: a header of big-endian fields, a colour table, then the lines.
        m_start = std::size_t(field(0)) + std::size_t(field(76)) * 12;
        m_bytesPerLine = field(48);
        const bool fits = field(44) == 32 && band.left >= 0 && band.top >= 0 && band.right <= int(field(16))
            && band.bottom <= int(field(20)) && m_start + std::size_t(m_bytesPerLine) * std::size_t(band.bottom) <= m_size;
        if (fits)
            m_watcher = std::thread([this] { Watch(); });
    }
    ~ScreenChanges()
    {
        Stop();
        if (m_bytes != nullptr)
            ::munmap(const_cast<std::uint8_t*>(m_bytes), m_size);
    }
    ScreenChanges(const ScreenChanges&) = delete;
    ScreenChanges& operator=(const ScreenChanges&) = delete;

    bool Watching() const { return m_watcher.joinable(); }
    // Ends the watch: when each change was seen.
    std::vector<DatabaseClock::time_point> Stop()
    {
        m_stop = true;
        if (m_watcher.joinable())
            m_watcher.join();
        return m_changes;
    }

private:
    void Watch()
    {
        std::uint64_t last = Hash();
        while (!m_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (const std::uint64_t now = Hash(); now != last) {
                m_changes.push_back(DatabaseClock::now());
                last = now;
            }
        }
    }

    // Every other pixel of every other line: enough for a frame of the 3D view or the fire.
    std::uint64_t Hash() const
    {
        std::uint64_t hash = 0xcbf29ce484222325ull;
        for (int y = m_band.top; y < m_band.bottom; y += 2) {
            const std::uint8_t* line = m_bytes + m_start + std::size_t(y) * m_bytesPerLine;
            for (int x = m_band.left; x < m_band.right; x += 2) {
                std::uint32_t pixel = 0;
                std::memcpy(&pixel, line + std::size_t(x) * 4, 4);
                hash = (hash ^ pixel) * 0x100000001b3ull;
            }
        }
        return hash;
    }

    Band m_band;
    const std::uint8_t* m_bytes = nullptr;
    std::size_t m_size = 0;
    std::size_t m_start = 0;
    std::uint32_t m_bytesPerLine = 0;
    std::atomic<bool> m_stop { false };
    std::vector<DatabaseClock::time_point> m_changes;
    std::thread m_watcher;
};

// A stretch of the watch in which the user stood or turned.
struct WatchPhase {
    DatabaseClock::time_point from;
    DatabaseClock::time_point to;
    bool turning = false;
};

// The pace of the picture in the phases of one kind that lie within [after, before]: changes per
// second and the longest time without one. Each phase counts from a quarter second in, when the
// key's press or release has taken effect.
struct Pace {
    double perSecond = 0;
    double worstGapMs = 0;
};

std::optional<Pace> PaceIn(const std::vector<DatabaseClock::time_point>& changes, const std::vector<WatchPhase>& phases,
    bool turning, DatabaseClock::time_point after, DatabaseClock::time_point before)
{
    constexpr auto kSettling = std::chrono::milliseconds(250);
    double seconds = 0;
    double count = 0;
    double worst = 0;
    for (const WatchPhase& phase : phases) {
        const auto from = phase.from + kSettling;
        if (phase.turning != turning || from < after || phase.to > before || from >= phase.to)
            continue;
        seconds += std::chrono::duration<double>(phase.to - from).count();
        auto last = from;
        for (const auto& change : changes) {
            if (change < from || change > phase.to)
                continue;
            ++count;
            worst = std::max(worst, std::chrono::duration<double, std::milli>(change - last).count());
            last = change;
        }
        worst = std::max(worst, std::chrono::duration<double, std::milli>(phase.to - last).count());
    }
    if (seconds == 0)
        return std::nullopt;
    return Pace { count / seconds, worst };
}

// The home's files renamed to types on the inclusion list a new database starts with, and its
// dot-folders shown, so the tree the program keeps holds every entry of the home.
std::vector<bench::HomeEntry> EveryFileListed(std::vector<bench::HomeEntry> entries)
{
    constexpr const char* kListed[] = { ".txt", ".jpg", ".doc", ".gif", ".bmp" };
    std::size_t serial = 0;
    for (bench::HomeEntry& entry : entries) {
        // No hidden folders either: the program's user level leaves them out.
        if (entry.path.starts_with('.'))
            entry.path.erase(0, 1);
        for (std::size_t at; (at = entry.path.find("/.")) != std::string::npos;)
            entry.path.erase(at + 1, 1);
        if (entry.folder)
            continue;
        const std::size_t slash = entry.path.rfind('/');
        const std::size_t dot = entry.path.rfind('.');
        if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
            entry.path.erase(dot);
        entry.path += kListed[serial++ % std::size(kListed)];
    }
    return entries;
}

// The argument that has this program measure the anchors (in the suite's environment, which
// the caller set) and write them into the file named next.
constexpr const char* kAnchorsArgument = "--measure-anchors";

int MeasureAnchorsHere(const char* answer)
{
    win32::ResetDriveTable();
    ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
    const auto loading = DatabaseClock::now();
    FileSystemRoot root(kListDrives, suite::kFileSystemDatabase.base);
    const double loadSeconds = SecondsFrom(loading);
    if (root.GetLoadState() != FileSystemRoot::LoadState::Loaded)
        return 1;
    const auto saving = DatabaseClock::now();
    const bool saved = root.SaveDatabase();
    const double saveSeconds = SecondsFrom(saving);
    root.EndWithoutSaving();
    std::ofstream(answer) << loadSeconds << ' ' << saveSeconds << '\n';
    return saved ? 0 : 1;
}

struct MillionHome {
    bench::StagedSuite staged { "zolt_database_bench" };
    std::size_t elements = 0;
    double databaseBytes = 0;
    std::string problem;

    MillionHome()
    {
        const fs::path home = staged.Base() / "home";
        std::ofstream(staged.Base() / "data/tarvik/drives.ini") << "[D]\nPath=" << home.string() << "\nLabel=HOME\n";
        bench::HomeShape shape = bench::HomeShapeFromEnvironment();
        shape.files *= 5;
        shape.folders *= 5;
        if (!bench::WriteHome(home, EveryFileListed(bench::HomeEntries(shape)))) {
            problem = "the home could not be written";
            return;
        }
        if (!staged.Stage(kZoltProgram, true)) {
            problem = "the suite could not be staged";
            return;
        }
        if (!staged.StartServer(640, 480)) {
            problem = "the virtual X server did not start";
            return;
        }
        // The first start makes the database; then every folder of the home goes into it.
        if (!Start()) {
            problem = "the first start showed no first frame";
            return;
        }
        elements = FillDatabase();
        if (elements == 0) {
            problem = "the home drive was not in the database";
            return;
        }
        // One start takes the tree as the program keeps it (its settings, its user level); the
        // starts measured after it change nothing.
        if (!Start())
            problem = "the start after the database was filled showed no first frame";
        // What every benchmark starts from, whichever program ran before it.
        std::error_code copied;
        fs::copy_file(DatabasePath(), KeptDatabase(), copied);
        fs::copy_file(staged.Programs() / kZoltProgram, BuiltProgram(), copied);
        if (copied)
            problem = "the database or the program could not be kept aside";
        std::error_code error;
        databaseBytes = double(fs::file_size(DatabasePath(), error));
    }

    fs::path DatabasePath() const { return staged.Programs() / "Common Files" / "FileSystem.zydb"; }
    fs::path KeptDatabase() const { return staged.Base() / "FileSystem.zydb.kept"; }
    fs::path WelcomedDatabase() const { return staged.Base() / "FileSystem.zydb.welcomed"; }
    fs::path BuiltProgram() const { return staged.Base() / "zolt.built"; }
    fs::path Log() const { return staged.Programs() / "Zolt" / "zolt.log"; }

    // The database as the starts find it (`database`, the kept one unless named), and `program`
    // staged as the browser; false when either could not be copied.
    bool Prepare(const fs::path& program, const fs::path& database = {}) const
    {
        std::error_code error;
        fs::copy_file(database.empty() ? KeptDatabase() : database, DatabasePath(), fs::copy_options::overwrite_existing, error);
        if (!error)
            fs::copy_file(program, staged.Programs() / kZoltProgram, fs::copy_options::overwrite_existing, error);
        return !error;
    }

    struct Run {
        double firstFrameSeconds = 0;
        double peakBytes = 0;
        double cpuSeconds = 0;
        double systemSeconds = 0;
        double pageFaults = 0;
        double exitSeconds = 0;
        bool databaseWritten = false;
    };

    // One start to the first frame and its end after a request to quit, `quitAfter` after that
    // frame; nothing when no frame was seen or the program did not end.
    std::optional<Run> Start(std::chrono::milliseconds quitAfter = {}) const
    {
        if (!staged.WaitForLastProgramGone(std::chrono::seconds(10)))
            return std::nullopt;
        const FileStamp before = StampOf(DatabasePath());
        Run run;
        const auto started = DatabaseClock::now();
        testkit::ChildProcess zolt;
        staged.Start(zolt, kZoltProgram, false);
        const std::optional<double> seconds = staged.SecondsUntilShown(started, std::chrono::seconds(60), 640, ShowsTheFoyer);
        run.peakBytes = PeakResidentBytes(zolt.Pid());
        const SystemCost cost = SystemCostOf(zolt.Pid());
        run.cpuSeconds = cost.cpuSeconds;
        run.systemSeconds = cost.systemSeconds;
        run.pageFaults = cost.pageFaults;
        if (seconds)
            std::this_thread::sleep_for(quitAfter);
        const auto ending = DatabaseClock::now();
        kill(zolt.Pid(), SIGTERM);
        if (zolt.Wait(std::chrono::seconds(60)) != 0 || !seconds)
            return std::nullopt;
        run.exitSeconds = SecondsFrom(ending);
        run.firstFrameSeconds = *seconds;
        run.databaseWritten = !(StampOf(DatabasePath()) == before);
        return run;
    }

    // The welcome answered as a user answers it at the first start, on this build: a name typed,
    // Power user chosen and the guide's pages closed; the database the program saves then is
    // kept as WelcomedDatabase(). Until that is done the user cannot move. False when the program
    // did not come to the foyer or did not end.
    bool Welcome() const
    {
        if (!Prepare(BuiltProgram()) || !staged.WaitForLastProgramGone(std::chrono::seconds(10)))
            return false;
        testkit::ChildProcess zolt;
        staged.Start(zolt, kZoltProgram, false);
        if (!staged.SecondsUntilShown(DatabaseClock::now(), std::chrono::seconds(60), 640, ShowsTheFoyer))
            return false;
        const testkit::VirtualServer& server = staged.Server();
        // The name box, then the Power user button of the welcome at 640 x 480.
        server.Run({ "xdotool", "mousemove", "290", "181", "click", "1" });
        server.Run({ "xdotool", "type", "--delay", "30", "Bench" });
        server.Run({ "xdotool", "mousemove", "395", "338", "click", "1" });
        // The guide's pages, each closed by its button at the bottom right, until none comes.
        int without = 0;
        for (int look = 0; look < 60 && without < 4; ++look) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            const std::optional<testkit::ScreenPixels> screen = server.Screen();
            const bool page = screen && screen->width == 640 && screen->Lit(100, 75, 540, 115) > 2000;
            without = page ? 0 : without + 1;
            if (page)
                server.Run({ "xdotool", "mousemove", "525", "389", "click", "1" });
        }
        kill(zolt.Pid(), SIGTERM);
        if (zolt.Wait(std::chrono::seconds(60)) != 0 || without < 4)
            return false;
        std::error_code error;
        fs::copy_file(DatabasePath(), WelcomedDatabase(), fs::copy_options::overwrite_existing, error);
        return !error;
    }

    // The frames of a start from the welcomed database: from the first frame the user stands
    // with a hand on the mouse (the porter follows the pointer beside the 3D view, which the
    // settle's notice covers) and turns round by turns, two seconds each, while the program reads
    // the home's folders again and for a while after the refresh of the views that ends it.
    struct SettleWatch {
        std::vector<DatabaseClock::time_point> viewChanges;
        std::vector<DatabaseClock::time_point> pointerChanges;
        std::vector<WatchPhase> phases;
        DatabaseClock::time_point shown;
        std::optional<DatabaseClock::time_point> settled;
    };
    std::optional<SettleWatch> WatchTheSettle() const
    {
        constexpr auto kPhase = std::chrono::seconds(2);
        constexpr auto kAtRest = std::chrono::seconds(8);
        constexpr auto kLongest = std::chrono::seconds(120);
        // The settle ends with a refresh of every view, the lift's last.
        constexpr std::string_view kSettleEnd = "zoltElevatorControl::Refresh()";
        if (!staged.WaitForLastProgramGone(std::chrono::seconds(10)))
            return std::nullopt;
        // The program begins its log afresh at each start.
        std::error_code error;
        fs::remove(Log(), error);
        const testkit::VirtualServer& server = staged.Server();
        server.Run({ "xdotool", "mousemove", "600", "160" });
        const auto started = DatabaseClock::now();
        testkit::ChildProcess zolt;
        staged.Start(zolt, kZoltProgram, false);
        if (!staged.SecondsUntilShown(started, std::chrono::seconds(60), 640, ShowsTheFoyer))
            return std::nullopt;
        SettleWatch watch;
        watch.shown = DatabaseClock::now();
        // The 3D view in the middle of the screen, and the porter's place to its right.
        ScreenChanges view(server.ScreenFile(), { 170, 130, 470, 350 });
        ScreenChanges pointer(server.ScreenFile(), { 490, 120, 640, 330 });
        if (!view.Watching() || !pointer.Watching())
            return std::nullopt;
        auto settleEnded = [&] {
            std::ifstream log(Log(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
            return text.find(kSettleEnd) != std::string::npos;
        };
        bool turning = false;
        for (auto from = DatabaseClock::now(); from < watch.shown + kLongest;) {
            testkit::ChildProcess hand;
            if (!turning)
                MovePointer(hand, kPhase);
            while (DatabaseClock::now() < from + kPhase) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (!watch.settled && settleEnded())
                    watch.settled = DatabaseClock::now();
            }
            const auto to = DatabaseClock::now();
            hand.Stop(SIGTERM);
            watch.phases.push_back({ from, to, turning });
            if (watch.settled && to > *watch.settled + kAtRest && turning)
                break;
            turning = !turning;
            if (turning)
                server.Run({ "xdotool", "keydown", "Left" });
            else
                server.Run({ "xdotool", "keyup", "Left" });
            from = DatabaseClock::now();
        }
        server.Run({ "xdotool", "keyup", "Left" });
        watch.viewChanges = view.Stop();
        watch.pointerChanges = pointer.Stop();
        kill(zolt.Pid(), SIGTERM);
        if (zolt.Wait(std::chrono::seconds(60)) != 0)
            return std::nullopt;
        return watch;
    }

    // The pointer moved to and fro beside the view every 20 ms for `phase`, by one xdotool run.
    void MovePointer(testkit::ChildProcess& hand, std::chrono::milliseconds phase) const
    {
        constexpr int kStepMs = 20;
        std::vector<std::string> steps { "xdotool" };
        for (int step = 0; step * kStepMs < phase.count(); ++step)
            steps.insert(steps.end(), { "mousemove", step % 2 == 0 ? "540" : "600", "160", "sleep", "0.02" });
        const std::string display = staged.Server().Display();
        hand.Start([&] {
            setenv("DISPLAY", display.c_str(), 1);
            std::vector<char*> argv;
            for (std::string& step : steps)
                argv.push_back(step.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
        });
    }

    // Every folder of the home read into the database with every file type, and saved.
    std::size_t FillDatabase() const
    {
        staged.SetEnvironment();
        return bench::ReadHomeIntoDatabase(suite::kFileSystemDatabase.base);
    }

    // The anchors, from the same run: the tree loaded as a start loads it (the least a first frame
    // waits for) and saved unchanged as an end saves it (the least a quit waits for: the bytes are
    // made and found equal, nothing is written). In a process of their own, started afresh as the
    // program is, so the load pays for its fresh memory as the program's does.
    struct Anchors {
        double loadSeconds = 0;
        double unchangedSaveSeconds = 0;
    };
    std::optional<Anchors> MeasureAnchors() const
    {
        const fs::path answer = staged.Base() / "anchors.txt";
        fs::remove(answer);
        // This program again, afresh: a child that only forked would find the memory this
        // process filled the database with in its element pool, to be copied page by page.
        testkit::ChildProcess child;
        child.Start([&] {
            staged.SetEnvironment();
            execl("/proc/self/exe", "bench_zolt_database", kAnchorsArgument, answer.c_str(), static_cast<char*>(nullptr));
        });
        if (child.Wait(std::chrono::seconds(120)) != 0)
            return std::nullopt;
        Anchors anchors;
        std::ifstream read(answer);
        if (!(read >> anchors.loadSeconds >> anchors.unchangedSaveSeconds))
            return std::nullopt;
        return anchors;
    }
};

// The anchors of this run beside a benchmark's own figures.
bool CountAnchors(benchmark::State& state, const MillionHome& home)
{
    const std::optional<MillionHome::Anchors> anchors = home.MeasureAnchors();
    if (!anchors) {
        state.SkipWithError("the database did not load or save in the benchmark's process");
        return false;
    }
    state.counters["anchor_load_ms"] = anchors->loadSeconds * 1000;
    state.counters["anchor_unchanged_save_ms"] = anchors->unchangedSaveSeconds * 1000;
    return true;
}

// A benchmark's home with the database as the starts find it and its program staged: this build's
// (argument 0) or, with argument 1, the browser TARVIK_BASELINE_ZOLT names (another build of it),
// so that a change is measured beside what it changed in the same run.
MillionHome* PreparedHome(benchmark::State& state)
{
    MillionHome* const home = bench::ReadySuite<MillionHome>(state);
    if (home == nullptr)
        return nullptr;
    const char* baseline = std::getenv("TARVIK_BASELINE_ZOLT");
    const bool ofBaseline = state.range(0) == 1;
    if (!home->Prepare(ofBaseline ? fs::path(baseline) : home->BuiltProgram())) {
        state.SkipWithError("the program or the database could not be staged");
        return nullptr;
    }
    state.SetLabel(ofBaseline ? "baseline" : "this build");
    return home;
}

// This build's program, and the baseline's when one is named.
void ThisBuildAndBaseline(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Arg(0);
    if (const char* baseline = std::getenv("TARVIK_BASELINE_ZOLT"); baseline != nullptr && *baseline != 0)
        benchmark->Arg(1);
}

void BM_LaterStartAndEndOverAMillionEntries(benchmark::State& state)
{
    MillionHome* const home = PreparedHome(state);
    if (home == nullptr)
        return;
    std::vector<MillionHome::Run> runs;
    for (auto _ : state) {
        const std::optional<MillionHome::Run> run = home->Start();
        if (!run) {
            state.SkipWithError("a later start showed no first frame or did not end");
            return;
        }
        state.SetIterationTime(run->firstFrameSeconds);
        runs.push_back(*run);
    }
    auto median = [&](double MillionHome::Run::*field) {
        std::vector<double> values;
        for (const auto& run : runs)
            values.push_back(run.*field);
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    int written = 0;
    for (const auto& run : runs)
        written += run.databaseWritten ? 1 : 0;
    if (!CountAnchors(state, *home))
        return;
    state.counters["first_frame_ms_median"] = median(&MillionHome::Run::firstFrameSeconds) * 1000;
    state.counters["first_frame_ms_worst"] = std::ranges::max(runs, {}, &MillionHome::Run::firstFrameSeconds).firstFrameSeconds * 1000;
    state.counters["first_frame/anchor_load"] = state.counters["first_frame_ms_median"] / state.counters["anchor_load_ms"];
    state.counters["peak_MB_median"] = median(&MillionHome::Run::peakBytes) / 1e6;
    state.counters["start_cpu_ms_median"] = median(&MillionHome::Run::cpuSeconds) * 1000;
    state.counters["start_system_ms_median"] = median(&MillionHome::Run::systemSeconds) * 1000;
    state.counters["start_page_faults_median"] = median(&MillionHome::Run::pageFaults);
    state.counters["exit_ms_median"] = median(&MillionHome::Run::exitSeconds) * 1000;
    state.counters["exits_that_wrote"] = written;
    state.counters["elements"] = double(home->elements);
    state.counters["database_MB"] = home->databaseBytes / 1e6;
}
BENCHMARK(BM_LaterStartAndEndOverAMillionEntries)
    ->Apply(ThisBuildAndBaseline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// A quit at moments of the first 20 s after the first frame, one start each: the time from the
// request to the program's end, the worst of them.
void BM_QuitAfterFirstFrameOverAMillionEntries(benchmark::State& state)
{
    MillionHome* const home = PreparedHome(state);
    if (home == nullptr)
        return;
    constexpr int kQuitMoments[] = { 0, 500, 1000, 2000, 3000, 4000, 5000, 10000, 20000 };
    for (auto _ : state) {
        double worst = 0;
        double total = 0;
        int written = 0;
        for (const int moment : kQuitMoments) {
            const std::optional<MillionHome::Run> run = home->Start(std::chrono::milliseconds(moment));
            if (!run) {
                state.SkipWithError("a start showed no first frame or did not end");
                return;
            }
            worst = std::max(worst, run->exitSeconds);
            total += run->exitSeconds;
            written += run->databaseWritten ? 1 : 0;
            state.counters["quit at " + std::to_string(moment) + " ms, ms"] = run->exitSeconds * 1000;
        }
        state.SetIterationTime(total);
        state.counters["quit after first frame ms"] = worst * 1000;
        state.counters["quits_that_wrote"] = written;
    }
    if (CountAnchors(state, *home))
        state.counters["quit/anchor_unchanged_save"] = state.counters["quit after first frame ms"] / state.counters["anchor_unchanged_save_ms"];
}
BENCHMARK(BM_QuitAfterFirstFrameOverAMillionEntries)
    ->Apply(ThisBuildAndBaseline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The frames while the program reads the home's folders again after its start and after that,
// at rest: turning round, the frames per second and the longest gap between two; standing with a
// hand on the mouse, the porter's pictures per second and the longest gap between two; and the
// settle's length from the first frame (-1: longer than the watch).
void BM_FramesWhileSettlingOverAMillionEntries(benchmark::State& state)
{
    MillionHome* const home = bench::ReadySuite<MillionHome>(state);
    if (home == nullptr)
        return;
    static const bool welcomed = home->Welcome();
    if (!welcomed) {
        state.SkipWithError("the welcome could not be answered");
        return;
    }
    const char* baseline = std::getenv("TARVIK_BASELINE_ZOLT");
    const bool ofBaseline = state.range(0) == 1;
    if (!home->Prepare(ofBaseline ? fs::path(baseline) : home->BuiltProgram(), home->WelcomedDatabase())) {
        state.SkipWithError("the program or the database could not be staged");
        return;
    }
    state.SetLabel(ofBaseline ? "baseline" : "this build");
    for (auto _ : state) {
        const std::optional<MillionHome::SettleWatch> watch = home->WatchTheSettle();
        if (!watch) {
            state.SkipWithError("a start showed no first frame, could not be watched or did not end");
            return;
        }
        const auto never = DatabaseClock::time_point::max();
        const auto settled = watch->settled.value_or(never);
        // The frame of the refresh that ends the settle is left to neither side.
        const auto rest = watch->settled ? *watch->settled + std::chrono::milliseconds(500) : never;
        const double settleSeconds = std::chrono::duration<double>(settled - watch->shown).count();
        state.SetIterationTime(watch->settled ? settleSeconds : 0.0);
        state.counters["settle_s"] = watch->settled ? settleSeconds : -1;
        struct Row {
            const char* name;
            bool turning;
            DatabaseClock::time_point after;
            DatabaseClock::time_point before;
        };
        const Row rows[] = {
            { "pointing_settling", false, watch->shown, settled },
            { "pointing_at_rest", false, rest, never },
            { "turning_settling", true, watch->shown, settled },
            { "turning_at_rest", true, rest, never },
        };
        for (const Row& row : rows) {
            const auto& changes = row.turning ? watch->viewChanges : watch->pointerChanges;
            if (const std::optional<Pace> pace = PaceIn(changes, watch->phases, row.turning, row.after, row.before)) {
                state.counters[std::string(row.name) + "_fps"] = pace->perSecond;
                state.counters[std::string(row.name) + "_worst_gap_ms"] = pace->worstGapMs;
            }
        }
    }
}
BENCHMARK(BM_FramesWhileSettlingOverAMillionEntries)
    ->Apply(ThisBuildAndBaseline)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The database loaded as a start loads it, one setting changed, and saved as the program's end
// saves it: the time of that save.
void BM_SaveAfterAChange(benchmark::State& state)
{
    MillionHome* const home = bench::ReadySuite<MillionHome>(state);
    if (home == nullptr)
        return;
    home->staged.SetEnvironment();
    win32::ResetDriveTable();
    ::SetCurrentDirectory("C:\\Program Files\\Tarvik\\Zolt");
    int level = 0;
    for (auto _ : state) {
        FileSystemRoot::ForgetFirstRoot();
        FileSystemRoot root(kListDrives, suite::kFileSystemDatabase.base);
        if (root.GetLoadState() != FileSystemRoot::LoadState::Loaded) {
            state.SkipWithError("the database did not load");
            return;
        }
        state.counters["elements"] = double(root.GetRegisteredCount());
        level = 1 - root.GetUserLevel();
        root.SetUserLevel(level);
        const auto started = DatabaseClock::now();
        const bool saved = root.SaveDatabase();
        state.SetIterationTime(SecondsFrom(started));
        if (!saved) {
            state.SkipWithError("the database could not be saved");
            return;
        }
        root.EndWithoutSaving();
    }
    // The setting back as the program's runs found it.
    FileSystemRoot::ForgetFirstRoot();
    FileSystemRoot root(kListDrives, suite::kFileSystemDatabase.base);
    root.SetUserLevel(0);
}
BENCHMARK(BM_SaveAfterAChange)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == kAnchorsArgument)
        return MeasureAnchorsHere(argv[2]);
    return bench::RunBenchmarks(argc, argv);
}

// One tick of the user's movement with collisions in a corridor of 2,000 props (two walls of
// 1,000 panels each, plus a floor element under the user), walking freely down the middle and
// sliding along a wall it runs into on every tick (target: under 100 microseconds a tick).
#include "zolt/world/User.h"

#include "zolt/world/Prop.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Scene.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyDirectX.h"
#include "rtzy/rtzyLog.h"

#include "platform/display/Display.h"
#include "platform/display/Headless.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kPanelsPerWall = 1000;
constexpr float kPanelLength = 0.2f;

class Scene : public zoltScene {
public:
    bool CollideProps(zoltUser* user, zoltProp*& prop, CObList*& list) override
    {
        prop = user->CollideWithProps(props);
        list = &props;
        return prop != nullptr;
    }
    bool CollideElements(zoltUser* user, zoltPropElement*& element, CObList*& list) override
    {
        element = user->CollideWithElements(elements);
        list = &elements;
        return element != nullptr;
    }

    CObList props;
    CObList elements;
};

struct Corridor {
    Corridor()
    {
        folder = std::filesystem::temp_directory_path() / ("zolt_user_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        display::Install(std::make_unique<display::HeadlessBackend>());
        rtzyLog::Library().SetFolder(folder.string());
        zolt::DebugLogFile::Process().SetFolder(folder.string());
        library.Initialise();
        world = library.CreateScene();
        scene = std::make_unique<Scene>();
        for (int side : { -1, 1 }) {
            for (int i = 0; i < kPanelsPerWall; ++i) {
                auto* panel = new zoltProp;
                panel->attached = 1;
                const float x = side * 1.4f;
                const float z = i * kPanelLength;
                panel->SetCollisionBox({ { side < 0 ? x - 0.1f : x, 0, z }, { side < 0 ? x : x + 0.1f, 3, z + kPanelLength } });
                scene->props.AddTail(panel);
            }
        }
        auto* floor = new zoltPropElement;
        floor->attached = true;
        floor->SetCollisionBox({ { -1.4f, -0.1f, 0 }, { 1.4f, 0, kPanelsPerWall * kPanelLength } });
        scene->elements.AddTail(floor);
        scenes.AddTail(scene.get());

        zoltUserSettings settings;
        settings.userAltitude = 0.3f;
        settings.cameraAltitude = 1.2f;
        settings.speed = { 3.129272, 4.470389, 5.364467, 6.258544, 8.940778 };
        settings.accel = { 18.775632, 26.822334, 32.186802, 37.551264, 53.644668 };
        settings.moveTo = 5.0;
        settings.friction = 1.0;
        user = std::make_unique<zoltUser>();
        user->Create(*world, 0.6f, 0.6f, 0.6f, settings, { [](const char*) {}, [](auto&, auto&, auto&) {} });
        user->SetSpeedMode(2);
    }
    ~Corridor()
    {
        user.reset();
        for (CObList* list : { &scene->props, &scene->elements }) {
            for (POSITION pos = list->GetHeadPosition(); pos;)
                delete list->GetNext(pos);
        }
        scene.reset();
        world.reset();
        zolt::DebugLogFile::Process().SetFolder({});
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    rtzyDirectX library;
    std::unique_ptr<rtzyScene> world;
    std::unique_ptr<Scene> scene;
    CObList scenes;
    std::unique_ptr<zoltUser> user;
};

// Walking down the middle at the autopilot's 0.2 a tick: 2,000 props probed, none hit.
void BM_UserTickFreeWalk(benchmark::State& state)
{
    Corridor corridor;
    zoltUser& user = *corridor.user;
    user.SetOrientation(0, 0, 1, 0, 1, 0);
    for (auto _ : state) {
        user.SetPosition(0, 0, 100);
        user.SetAutoPilotTarget({ 0, 0.3f, 190 });
        user.Tick(corridor.scenes, 25);
    }
    if (user.Collided())
        state.SkipWithError("the free walk hit something");
}
BENCHMARK(BM_UserTickFreeWalk)->Unit(benchmark::kMicrosecond);

// Running into the right wall at a slant on every tick: probing, back-off, faces and the slide,
// the sound's hook and the log line.
void BM_UserTickSlidingAlongWall(benchmark::State& state)
{
    Corridor corridor;
    zoltUser& user = *corridor.user;
    user.SetOrientation(1, 0, 3, 0, 1, 0);
    for (auto _ : state) {
        user.SetPosition(1.1f, 0, 100);
        user.SetAutoPilotTarget({ 0, 0.3f, 190 });
        user.Tick(corridor.scenes, 25);
    }
    if (!user.Collided())
        state.SkipWithError("the slide missed the wall");
}
BENCHMARK(BM_UserTickSlidingAlongWall)->Unit(benchmark::kMicrosecond);

} // namespace

#pragma once

// What the 3D browser's benchmarks stand on: the suite's C: in a temporary folder, the generated
// artwork as E:, the headless display in the browser's 640 x 480 16-bit full-screen mode, and on
// request the artwork loaded and the file-system database opened as the program opens them. The
// destructor closes them in the program's order and removes the folder; a benchmark keeps its
// own objects in members declared after the stage, so they go first.

#include "platform/win32/Drives.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class rtzyDirectX;
class rtzyDirectDraw4;
class rtzyDirectDrawSurface4;

namespace bench {

class HeadlessStage {
public:
    // `name` names the temporary folder, which gets the suite's C: laid out in it.
    explicit HeadlessStage(std::string_view name);
    ~HeadlessStage();
    HeadlessStage(const HeadlessStage&) = delete;
    HeadlessStage& operator=(const HeadlessStage&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }

    // The drive table (C:, the drives given, E: for the artwork), the logs in the folder, the
    // display in its mode; false when a step fails.
    bool StartDevice(const std::vector<win32::DriveInfo>& otherDrives);
    // An off-screen 640 x 480 surface in system memory to draw overlays on; false on failure.
    bool MakeBackSurface();
    // The world's resources (and what `addResources` adds) loaded from E:, then the program's
    // folder made current; false on failure.
    bool LoadArtwork(const std::function<void()>& addResources = {});
    // The configuration reset and the file-system database opened over the drive table.
    void OpenDatabase();

    std::unique_ptr<rtzyDirectX> library;
    std::unique_ptr<rtzyDirectDraw4> directDraw;
    std::unique_ptr<rtzyDirectDrawSurface4> back;

private:
    std::filesystem::path m_folder;
};

} // namespace bench

#pragma once

// The film strip's and the clip camera's ground: the world kit's headless 3D ground with the
// generated "Artwork" store in the program's folder, the sheets and dialog pictures they use in
// the resources' lists, the program's 640 by 480 16-bit screen, a fake millisecond clock, a tree
// over drive C: and a recorder of the sounds asked for. Tests skip when the build has no artwork
// generator.

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/shell/PanelSounds.h"

#include "fslib/database/FileSystemRoot.h"

#include "rtzy/rtzyDirectDrawSurface4.h"

#include "testkit/FakeClock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zolt::test {

class RecordingSounds final : public zoltPanelSounds {
public:
    void Play(std::string_view name, zoltMessageTarget*, int data, bool loop) override
    {
        played.push_back(std::string(name) + (loop ? " loop " : " once ") + std::to_string(data));
    }
    void Stop(std::string_view name) override { played.push_back("stop " + std::string(name)); }
    void Release(MsgObject) override { ++released; }

    std::vector<std::string> played;
    int released = 0;
};

struct FilmMessage {
    int message;
    int data;
    MsgObject sender;
};

class FilmRecorder : public zoltMessageTarget {
public:
    int MessagePump(int message, int data, MsgObject sender) override
    {
        received.push_back({ message, data, sender });
        if (onMessage)
            onMessage(message, data, sender);
        return 0;
    }
    std::vector<FilmMessage> received;
    std::function<void(int, int, MsgObject)> onMessage;
};

class FilmFixture : public SceneKitFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A file (or a folder, when the path ends in "\") on drive C:, and its key in the tree.
    LONG Make(const std::string& windowsPath);
    FileSystemRoot& Tree() { return *m_tree; }
    // The film archive's file on the host.
    std::filesystem::path ArchiveFile() const;
    // Where pictures for a person go: $ZOLT_PICTURES when set, else the test's build folder.
    static std::string PictureFolder();
    // A surface's colour at a pixel as 0xRRGGBB, and the whole of it as a PNG.
    static std::uint32_t ColourAt(rtzyDirectDrawSurface4& surface, int x, int y);
    static bool SavePng(rtzyDirectDrawSurface4& surface, const std::string& path);

    testkit::FakeClock m_clock { 200000 };
    RecordingSounds m_sounds;
    std::unique_ptr<rtzyDirectDrawSurface4> m_primary;
    std::unique_ptr<rtzyDirectDrawSurface4> m_back;
    std::unique_ptr<FileSystemRoot> m_tree;
};

} // namespace zolt::test

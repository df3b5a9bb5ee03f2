#pragma once

// One clip of the film strip: a small picture of a photographed file or folder with its name
// underneath, standing for one entry of the film archive. The clip keeps the entry's key and looks
// it up on every use; a clip whose entry has gone draws nothing and takes no click.

#include "zolt/world/MessageTarget.h"

#include "fslib/PlatformTypes.h"

#include "platform/core/CString.h"

#include <memory>

class CFileElement;
class FileSystemRoot;
class zoltDIB;

class zoltClip : public zoltControl {
public:
    static constexpr int kPictureX = 6;
    static constexpr int kPictureY = 10;
    static constexpr int kPictureWidth = 70;
    static constexpr int kPictureHeight = 62;
    // RGB(240, 0, 0): a red that a 16-bit strip keeps apart from its pure red key colour, so the
    // frame never turns see-through.
    static constexpr COLORREF kSelectedColour = 0x0000F0;

    // `tree` is the file-system tree whose element the entry names (looked up at each Show).
    zoltClip(FileSystemRoot* archive, LONG key, FileSystemRoot* tree = nullptr);
    ~zoltClip() override;

    // Fetches the photographed element's thumbnail at 70 by 62; none when it has none.
    void Show();
    void ReleaseThumbnail();
    // Draws the picture, the label and, when selected, the red frame with the frame's corner
    // at (x, y).
    void Draw(HDC dc, int x, int y);

    bool HitTest(int x, int y, int clipX, int clipY) override;
    // A hit flips the selection; true.
    bool OnLButtonDown(int flags, int x, int y, int clipX, int clipY) override;

    // The archive's entry, or none when it has gone.
    CFileElement* Entry() const;
    // The name under the picture: the entry's display name after its last backslash. The entry
    // itself keeps its full path, so that the strip's duplicate check still finds it.
    CString Label() const;
    bool HasThumbnail() const { return thumbnail != nullptr; }

    bool selected = false;
    FileSystemRoot* archive = nullptr;
    LONG key = -1;
    FileSystemRoot* tree = nullptr;
    std::unique_ptr<zoltDIB> thumbnail;
};

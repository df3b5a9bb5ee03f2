#pragma once

// Signs on the corridors' doors: a name board lettered with a file's name and a preview frame
// showing a picture of its contents. Each is a 3D control made of a prop group's props, with a
// texture made at run time (or a shared one of the resources) put on every prop. The corridor
// shows a sign's picture only while its segment is in view.

#include "fslib/PlatformTypes.h"

#include "zolt/world/MessageTarget.h"
#include "zolt/world/ObList.h"

#include "platform/imaging/Kit.h"

#include <memory>
#include <string_view>

#include "fslib/Forward.h"
#include "rtzy/Forward.h"

class zoltSign : public zoltControl3D {
public:
    zoltSign() = default;
    // Takes every prop out of the sign's frame and deletes it; frees the texture.
    ~zoltSign() override;
    zoltSign(const zoltSign&) = delete;
    zoltSign& operator=(const zoltSign&) = delete;

    // A clone of every master prop of the group, with the kind, pick code 4 and this sign as
    // owner, under the sign's frame. True (an unknown group adds nothing, with a log line).
    bool AddGroup(std::string_view groupName, int kind);
    void ApplyTexture();
    // Deletes the texture when the sign made it; a shared one is only let go.
    void FreeTexture();
    // Makes the sign's own texture of the bitmap, which it deletes, and shows it. False when no
    // texture could be made; the sign is then left as it was.
    bool ShowBitmap(HBITMAP bitmap);
    // Puts a texture the sign now owns in place of the one it had, and shows it.
    void ShowOwnTexture(std::unique_ptr<rtzyTexture> made);

    bool created = false;
    bool shown = false;
    zoltObList props;
    rtzyTexture* texture = nullptr;
    bool ownsTexture = true;
};

class zoltNameSign : public zoltSign {
public:
    static constexpr int kKind = 10;

    bool Create(int* keyRef, std::string_view groupName, COLORREF textColour, int style);
    // Letters the element's display name ("INTERNAL ERROR" for an unknown key) on the board and
    // puts it on the props; false when a step fails.
    bool Show();
    bool Hide();
    bool Refresh();

    int* keyRef = nullptr;
    COLORREF textColour = 0;
    int style = 0;
};

class zoltPreviewSign : public zoltSign {
public:
    static constexpr int kKind = 11;
    static constexpr int kPreviewSize = 128;
    static constexpr int kThumbnailSize = 256;
    static constexpr const char* kNoPreviewTexture = "nopreview1.bmp";
    static constexpr const char* kNoKitTexture = "prevpack_quib.bmp";

    // Frame type 1, 2, 3: "1j4_sign7", "1j4_sign8", "1j4_sign9"; any other "1j4_sign6".
    bool Create(int frameType, int* keyRef);
    // The element's picture: a shortcut's target (whose key then goes into *keyRef), its stored
    // thumbnail, or its picture rendered and stored; the fixed pictures otherwise.
    bool Show();
    bool Hide();
    bool Refresh();

    // The picture of the element of *keyRef in a kit bitmap (the caller frees it); false when
    // there is none.
    bool LoadPicture(BITMAPHANDLE* bitmap);
    // A picture the kit draws, by its extension (any case).
    static bool IsPictureFile(std::string_view name);

    int* keyRef = nullptr;
    bool fullSize = false;

private:
    bool UseShared(const char* name);
    bool DrawIcon(CFileElement* element);
};

/*
 * Gives a preview sign its picture: a thumbnail texture, the file's icon, or a shared placeholder.
 * Show reads the element through the key pointer set by Create. It draws the icon for a drive that
 * does not answer or for a shortcut whose target is unknown, and writes a found target's key into
 * that pointer. It then has LoadPicture fetch or render a thumbnail and builds an owned texture
 * from it. The shown flag makes Show return at once until Hide frees the texture; Refresh runs
 * Hide then Show.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Resourcer.h"
#include "suite/launch/ShortcutResolver.h"
#include "zolt/world/Sign.h"
#include "suite/thumbs/ThumbDatabase.h"

#include "zolt/common/DebugLog.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyDirectDrawSurface4.h"
#include "rtzy/rtzyTexture.h"

#include "platform/gdi/Dib.h"
#include "platform/gdi/Images.h"
#include "platform/win32/Memory.h"

#include <algorithm>
#include <array>
#include <memory>
#include <strings.h>

namespace {

// The folder part of a path ("C:\a\b.lnk" -> "C:\a").
CString FolderOf(const CString& path)
{
    const std::string_view text = path.view();
    const std::size_t slash = text.rfind('\\');
    // A path without a backslash gives an empty folder, not the path itself.
    return CString(std::string(slash == std::string_view::npos ? std::string_view {} : text.substr(0, slash)).c_str());
}

// The path of the file an entry stands for (a virtual or categorised entry's real file).
CString PathOfReferred(CFileElement* element)
{
    const LONG referred = LONG(element->Command(fslib::Cmd::GetReferredKey, 0, 0));
    // An entry whose referred key is its own, or whose referred key is not found, gives its own
    // path.
    CFileElement* real = referred != element->GetKey() ? zoltLookupElement(referred) : nullptr;
    return (real != nullptr ? real : element)->GetPath();
}

// Thumbnails fit within 256 by 256 with their aspect kept; larger ones are shrunk.
void FitThumbnail(LeadToolsLib& kit, BITMAPHANDLE* bitmap)
{
    const int side = zoltPreviewSign::kThumbnailSize;
    if (bitmap->width <= side && bitmap->height <= side)
        return;
    // The smaller ratio keeps the aspect: 512 by 256 gives min(0.5, 1) = 0.5, so the result is 256
    // by 128.
    const double scale = std::min(double(side) / bitmap->width, double(side) / bitmap->height);
    kit.SizeBitmap(bitmap, std::max(1, int(bitmap->width * scale)), std::max(1, int(bitmap->height * scale)),
        SIZE_RESAMPLE);
}

} // namespace

bool zoltPreviewSign::IsPictureFile(std::string_view name)
{
    static constexpr std::array<const char*, 12> kExtensions = { ".bmp", ".gif", ".jpg", ".jpeg", ".wmf", ".pcx",
        ".tga", ".png", ".tif", ".ppm", ".dib", ".rle" };
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = name.substr(dot);
    for (const char* wanted : kExtensions) {
        // Lengths must match first, or ".jp" would match ".jpg" in a prefix compare; the compare
        // ignores case, so ".JPG" matches.
        if (extension.size() == std::char_traits<char>::length(wanted)
            && ::strncasecmp(extension.data(), wanted, extension.size()) == 0)
            return true;
    }
    return false;
}

bool zoltPreviewSign::Create(int frameType, int* key)
{
    // Only the pointer is kept: Show reads the key on each call and may write a shortcut's target
    // key into it.
    keyRef = key;
    const char* group = "1j4_sign6";
    // Frame types 1 to 3 pick their own group; any other value keeps the first one.
    switch (frameType) {
    case 1:
        group = "1j4_sign7";
        break;
    case 2:
        group = "1j4_sign8";
        break;
    case 3:
        group = "1j4_sign9";
        break;
    default:
        break;
    }
    AddGroup(group, kKind);
    created = true;
    return true;
}

bool zoltPreviewSign::UseShared(const char* name)
{
    // The previous texture is let go of first; ownsTexture false marks the new one as the
    // resources' texture, not the sign's.
    FreeTexture();
    texture = TheResourcer().textures.Find(name, true);
    ownsTexture = false;
    ApplyTexture();
    shown = true;
    return true;
}

bool zoltPreviewSign::DrawIcon(CFileElement* element)
{
    zoltResourcer& resources = TheResourcer();
    // The icon is drawn at the travelling preview resolution, or at 64 pixels when that is zero or
    // below.
    const int size = resources.travellingPreviewRes > 0 ? resources.travellingPreviewRes : 64;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 16;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!section)
        return false;
    HDC like = nullptr;
    if (resources.backSurface)
        resources.backSurface->GetDC(&like);
    HDC dc = CreateCompatibleDC(like);
    if (like)
        resources.backSurface->ReleaseDC(like);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, section);
        if (const std::uintptr_t icon = element->GetLargeIcon()) {
            DrawIconEx(dc, 0, 0, reinterpret_cast<HICON>(icon), size, size, 0, nullptr, DI_NORMAL);
            element->ReleaseIcon(icon);
        }
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    return ShowBitmap(section);
}

bool zoltPreviewSign::Show()
{
    // Already shown: nothing is reloaded until Hide clears the flag.
    if (shown)
        return true;
    FreeTexture();
    CFileElement* element = keyRef ? zoltLookupElement(*keyRef) : nullptr;
    if (!element)
        return UseShared(kNoPreviewTexture);
    // The file of an entry on a drive that does not answer is not read: its icon stands for it.
    if (!DriveRootAnswers(PathOfReferred(element)))
        return DrawIcon(element);

    CString target;
    CString arguments;
    // LoadPicture reads the key again, so once it is rewritten the target's picture is loaded.
    if (suite::ResolveShortcut(element->GetNameRef(), FolderOf(element->GetPath()), target, arguments)) {
        CFileElement* found = nullptr;
        FileSystemRoot* root = TheDatabaseManager().GetRoot();
        // An empty target, no database root, a failed path lookup or a null result falls back to
        // the icon.
        if (target.IsEmpty() || !root || root->FindPath(target, found) != 0 || !found)
            return DrawIcon(element);
        *keyRef = found->GetKey();
        DebugLog("\r\nFound Element: %s", target.c_str());
    }

    // The no-preview test of the 4.0 systems does not apply on this platform.
    LeadToolsLib& kit = ImagingKit();
    // Without the imaging kit, a picture file shows the no-kit texture at once; other files still
    // try the thumbnail database.
    if (!kit.available && IsPictureFile(element->GetNameRef().view()))
        return UseShared(kNoKitTexture);

    BITMAPHANDLE bitmap {};
    if (!LoadPicture(&bitmap))
        return UseShared(kNoPreviewTexture);
    // Unless fullSize is set, the picture is resampled to a square of kPreviewSize per side,
    // without keeping its aspect.
    if (!fullSize)
        kit.SizeBitmap(&bitmap, kPreviewSize, kPreviewSize, SIZE_RESAMPLE);
    DebugLog("\r\n---->Preview bitmap is %u by %u by %u", unsigned(bitmap.width), unsigned(bitmap.height),
        unsigned(bitmap.bitsPerPixel));
    DebugLog("\r\n---->ConvertToDib");
    HGLOBAL dib = kit.ConvertToDIB(&bitmap);
    DebugLog("\r\n---->Freeing bitmap");
    kit.FreeBitmap(&bitmap);
    if (!dib)
        return false;
    auto made = std::make_unique<rtzyTexture>();
    const std::size_t size = GlobalSize(dib);
    const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(dib));
    // A failed lock or texture build gives false; the global block is unlocked and freed either
    // way.
    const bool ok = bytes && made->CreateFromDIB(std::span<const std::uint8_t>(bytes, size));
    GlobalUnlock(dib);
    GlobalFree(dib);
    if (!ok)
        return false;
    ShowOwnTexture(std::move(made));
    return true;
}

bool zoltPreviewSign::LoadPicture(BITMAPHANDLE* bitmap)
{
    CFileElement* element = keyRef ? zoltLookupElement(*keyRef) : nullptr;
    if (!element)
        return false;
    // A virtual or categorised entry shows what it stands for.
    const LONG referred = LONG(element->Command(fslib::Cmd::GetReferredKey, 0, 0));
    // A referred key equal to the entry's own marks a plain entry; an unknown referred key keeps
    // the entry.
    if (referred != element->GetKey()) {
        if (CFileElement* real = zoltLookupElement(referred))
            element = real;
    }

    LeadToolsLib& kit = ImagingKit();
    zoltThumbDatabase& thumbs = TheThumbDatabase();
    const CString path = element->GetPath();
    // A file that is not a picture can only come from the thumbnail database; any nonzero answer
    // counts as failure.
    if (!IsPictureFile(element->GetNameRef().view())) {
        if (thumbs.LoadThumbnail(element, bitmap) != 0)
            return false;
        DebugLog("\r\n---->Got Preview for %s", path.c_str());
        FitThumbnail(kit, bitmap);
        return true;
    }
    // Picture files also try the database first, and a stored thumbnail is used as it is, without
    // refitting.
    if (thumbs.LoadThumbnail(element, bitmap) == 0) {
        DebugLog("\r\n---->Got Preview for %s", path.c_str());
        return true;
    }
    DebugLog("\r\n---->Rendering Preview for %s", path.c_str());
    // Decoded at a reduced scale where the format allows: the thumbnail is all that is kept.
    if (!kit.available || L_LoadBitmapFit(path.c_str(), bitmap, kThumbnailSize, kThumbnailSize, 24, ORDER_BGR) != IMG_SUCCESS)
        return false;
    DebugLog("\r\n---->Resizing");
    FitThumbnail(kit, bitmap);
    // The rendered thumbnail is stored for next time; a failed store is only logged and the
    // picture is still used.
    if (thumbs.PutThumbnail(nullptr, bitmap, element, nullptr, 1) != 0)
        DebugLog("\r\n---->Couldn't PutThumbnail to DB.");
    return true;
}

bool zoltPreviewSign::Hide()
{
    if (shown) {
        FreeTexture();
        shown = false;
    }
    return true;
}

bool zoltPreviewSign::Refresh()
{
    // Only a shown sign is refreshed; Hide clears the flag so that Show reloads from the current
    // key.
    if (!shown)
        return false;
    Hide();
    return Show();
}

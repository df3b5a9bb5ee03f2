/*
 * Looks up one film clip's entry, label, thumbnail and drawing. Each method looks the entry up
 * again by key in the archive, so once the entry has gone the clip draws nothing and takes no
 * click. Show loads the photographed element's thumbnail into a DIB, which Draw stretches into the
 * picture box; without a thumbnail Draw falls back to the entry's large icon.
 */
#include "zolt/building/FilmClip.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/Dib.h"
#include "zolt/world/Resourcer.h"
#include "suite/thumbs/ThumbDatabase.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/tree/FileElement.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"

zoltClip::zoltClip(FileSystemRoot* clipArchive, LONG clipKey, FileSystemRoot* elementTree)
    : archive(clipArchive)
    , key(clipKey)
    , tree(elementTree)
{
}

zoltClip::~zoltClip() = default;

CFileElement* zoltClip::Entry() const
{
    CFileElement* entry = nullptr;
    // A null archive and a failed lookup both give null.
    if (archive == nullptr || !archive->Lookup(key, entry))
        return nullptr;
    return entry;
}

CString zoltClip::Label() const
{
    CFileElement* entry = Entry();
    if (entry == nullptr)
        return {};
    CString label = entry->GetDisplayName();
    // Example: "C:\a\b.txt" gives "b.txt"; a name without a backslash is returned whole.
    const int slash = label.ReverseFind('\\');
    return slash < 0 ? label : label.Mid(slash + 1);
}

void zoltClip::Show()
{
    CFileElement* entry = Entry();
    // The element tree given at construction, or the database manager's root when none was given.
    FileSystemRoot* root = tree != nullptr ? tree : TheDatabaseManager().GetRoot();
    if (entry == nullptr || root == nullptr)
        return;
    CFileElement* element = nullptr;
    // The entry's name with a trailing backslash is looked up in the tree; a non-zero result or no
    // element leaves any earlier thumbnail as it was.
    if (root->FindPath(entry->GetNameRef() + "\\", element) != 0 || element == nullptr)
        return;
    BITMAPHANDLE bitmap {};
    if (TheThumbDatabase().LoadThumbnail(element, &bitmap) != 0)
        return;
    LeadToolsLib& kit = ImagingKit();
    // The bitmap is resized to the picture box before conversion, so Draw's stretch copies it one
    // to one.
    kit.SizeBitmap(&bitmap, kPictureWidth, kPictureHeight, SIZE_RESAMPLE);
    auto picture = std::make_unique<zoltDIB>();
    // Only a successful conversion replaces the thumbnail; the bitmap is freed either way.
    if (picture->CreateFromBitmap(&bitmap))
        thumbnail = std::move(picture);
    kit.FreeBitmap(&bitmap);
}

void zoltClip::ReleaseThumbnail()
{
    thumbnail.reset();
}

void zoltClip::Draw(HDC dc, int x, int y)
{
    CFileElement* entry = Entry();
    if (entry == nullptr || dc == nullptr)
        return;
    if (thumbnail != nullptr && !thumbnail->IsEmpty()) {
        StretchDIBits(dc, x + kPictureX, y + kPictureY, kPictureWidth, kPictureHeight, 0, 0, thumbnail->GetWidth(),
            thumbnail->GetHeight(), thumbnail->GetBits(), thumbnail->GetInfo(), DIB_RGB_COLORS, SRCCOPY);
    } else {
        // The icon is used only when non-zero and is handed back to the entry after drawing.
        const std::uintptr_t icon = entry->GetLargeIcon();
        if (icon != 0) {
            DrawIconEx(dc, x + kPictureX, y + kPictureY, reinterpret_cast<HICON>(icon), kPictureWidth, kPictureHeight,
                0, nullptr, DI_NORMAL);
            entry->ReleaseIcon(icon);
        }
    }

    HFONT font = static_cast<HFONT>(TheResourcer().fontTiny.GetSafeHandle());
    // The old font is restored only when one was selected.
    HGDIOBJ oldFont = font != nullptr ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    // The label box lies under the picture, 78 by 31, with the text centred and wrapped.
    RECT box { x + 6, y + 74, x + 84, y + 105 };
    const CString label = Label();
    DrawTextA(dc, label.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK);
    if (oldFont != nullptr)
        SelectObject(dc, oldFont);

    if (selected) {
        // The old pen and brush are selected again before the pen is deleted.
        HPEN pen = CreatePen(PS_SOLID, 3, kSelectedColour);
        HGDIOBJ oldPen = SelectObject(dc, pen);
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
        Rectangle(dc, x + kPictureX, y + kPictureY, x + kPictureX + kPictureWidth, y + kPictureY + kPictureHeight);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
}

bool zoltClip::HitTest(int x, int y, int clipX, int clipY)
{
    // Inclusive on every edge, measured from the clip's frame corner.
    return clipX + kPictureX <= x && x <= clipX + kPictureX + kPictureWidth && clipY + kPictureY <= y
        && y <= clipY + kPictureY + kPictureHeight;
}

bool zoltClip::OnLButtonDown(int, int x, int y, int clipX, int clipY)
{
    // A clip whose entry has gone, or a miss, returns false and keeps its selection.
    if (Entry() == nullptr || !HitTest(x, y, clipX, clipY))
        return false;
    selected = !selected;
    return true;
}

#pragma once
// Each program's resource tables: strings, dialog templates, bitmaps and icons by number. A
// program fills them at start from its own tables (bitmaps and icons as the bytes of .bmp and
// .ico files, or a host path to one); LoadString, LoadBitmap, LoadIcon and dialogs read them.
// A missing id gives the failure result the caller checks (0 or null, ERROR_RESOURCE_NAME_NOT_FOUND).

#include "platform/ui/Dialogs.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui {

void AddString(UINT id, std::string text);
void AddDialog(DialogTemplate dialogTemplate);
void AddBitmap(UINT id, std::vector<std::uint8_t> bmpFile);
void AddIcon(UINT id, std::vector<std::uint8_t> icoFile);
// A bitmap or icon read from a host file when first loaded.
void AddBitmapFile(UINT id, std::string hostPath);
void AddIconFile(UINT id, std::string hostPath);
const DialogTemplate* FindDialog(int id);
const std::string* FindString(UINT id);
// Forgets every table (tests).
void ClearResources();

// The stock icons message boxes show (IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK,
// IDI_APPLICATION), drawn in the style of the time.
HICON StockIcon(WORD id);

} // namespace ui

int LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
inline int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size)
{
    return LoadStringA(instance, id, buffer, size);
}
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
inline HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name)
{
    return LoadBitmapA(instance, name);
}
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
inline HICON LoadIcon(HINSTANCE instance, LPCSTR name)
{
    return LoadIconA(instance, name);
}
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
inline HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name)
{
    return LoadCursorA(instance, name);
}

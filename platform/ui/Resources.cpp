/*
 * Keeps process-wide tables of strings, dialog templates, bitmaps and icons keyed by id, all
 * behind one mutex, and serves Win32-style loaders from them. Bitmap and icon entries hold either
 * a file's bytes or a host path. The first picture Add or load installs LoadResource with gdi
 * once, so LoadImageA can fetch bytes by integer id. LoadIconA answers stock ids with icons drawn
 * in code and caches one shared icon per id in loadedIcons; AddIcon and AddIconFile drop that
 * cache entry when an id is replaced.
 */
#include "platform/ui/Resources.h"

#include "platform/ui/Look.h"
#include "platform/win32/Errors.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace ui {

namespace {

// The Add functions set exactly one of the two members; BytesOf uses bytes when they are non-empty
// and otherwise reads hostPath.
struct StoredPicture {
    std::vector<std::uint8_t> bytes;
    std::string hostPath;
};

struct Tables {
    std::mutex mutex;
    std::map<UINT, std::string> strings;
    std::map<int, DialogTemplate> dialogs;
    std::map<UINT, StoredPicture> bitmaps;
    std::map<UINT, StoredPicture> icons;
    // Icons loaded by id, one per id, as the system hands out one shared icon per resource.
    std::map<UINT, HICON> loadedIcons;
};

// Allocated once and never deleted, so the tables stay usable from other static objects'
// destructors at exit.
Tables& TheTables()
{
    static Tables* tables = new Tables;
    return *tables;
}

std::optional<std::vector<std::uint8_t>> BytesOf(const StoredPicture& p)
{
    // An entry added with an empty vector has an empty hostPath, so the open below fails and
    // nullopt results.
    if (!p.bytes.empty())
        return p.bytes;
    // Read in one piece: bitmaps are loaded again each time a picture is drawn from them.
    std::ifstream in(p.hostPath, std::ios::binary | std::ios::ate);
    if (!in)
        return std::nullopt;
    // The stream was opened at the end (ate), so tellg gives the file size; a negative value means
    // the position could not be read.
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.seekg(0);
    // A short read yields nullopt rather than a partial picture.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

// Only integer ids are served, and named resources give nullopt. Any type other than IMAGE_BITMAP
// is looked up among icons. The table lock stays held while a host file is read.
std::optional<std::vector<std::uint8_t>> LoadResource(HINSTANCE, LPCSTR name, UINT type)
{
    if (!IS_INTRESOURCE(name))
        return std::nullopt;
    const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    auto& table = type == IMAGE_BITMAP ? t.bitmaps : t.icons;
    auto it = table.find(id);
    if (it == table.end())
        return std::nullopt;
    return BytesOf(it->second);
}

// Every picture Add and LoadBitmapA or LoadIconA calls this; call_once installs the loader exactly
// once even when several threads race.
void InstallLoader()
{
    static std::once_flag once;
    std::call_once(once, [] { gdi::SetResourceLoader(LoadResource); });
}

// A 32x32 stock icon drawn from shapes: a disc or triangle with a sign on it.
HICON DrawStockIcon(WORD id)
{
    // Pixels start with colour 0 and mask bit 1; put marks a pixel as drawn by clearing its mask
    // bit, and clips to 32x32 so shapes may overrun the edges.
    auto made = std::make_unique<gdi::Icon>();
    gdi::Icon* icon = made.get();
    icon->width = 32;
    icon->height = 32;
    icon->color.assign(32 * 32, 0);
    icon->mask.assign(32 * 32, 1);
    icon->invert.assign(32 * 32, 0);
    auto put = [&](int x, int y, std::uint32_t argb) {
        if (x < 0 || y < 0 || x >= 32 || y >= 32)
            return;
        icon->color[static_cast<std::size_t>(y * 32 + x)] = argb;
        icon->mask[static_cast<std::size_t>(y * 32 + x)] = 0;
    };
    // Question, asterisk and any other id keep the white fill and the default sign colour.
    const bool triangle = id == IDI_EXCLAMATION_ID;
    std::uint32_t fill = 0xFFFFFFFF;
    std::uint32_t sign = 0xFF0000FF;
    if (id == IDI_HAND_ID) {
        fill = 0xFFFF0000;
        sign = 0xFFFFFFFF;
    } else if (id == IDI_EXCLAMATION_ID) {
        fill = 0xFFFFFF00;
        sign = 0xFF000000;
    } else if (id == IDI_APPLICATION_ID) {
        fill = 0xFFFFFFFF;
        sign = 0xFF000080;
    }
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = false;
            bool edge = false;
            if (id == IDI_APPLICATION_ID) {
                // A window: columns 2 to 29 and rows 4 to 27, with the border and rows 4 to 8 as a
                // black title bar.
                inside = x >= 2 && x < 30 && y >= 4 && y < 28;
                edge = inside && (x == 2 || x == 29 || y == 4 || y == 27 || y < 9);
            } else if (triangle) {
                // Half-width grows from 0 at row 2 to 14 at row 29, so row 2 covers columns 15 and
                // 16 and row 29 covers columns 1 to 30; edge is the outermost pixel on each side
                // plus the bottom row.
                const double half = (y - 2) * 14.0 / 27.0;
                inside = y >= 2 && y < 30 && std::abs(x - 15.5) <= half + 0.5;
                edge = inside && (y == 29 || std::abs(x - 15.5) > half - 1.0);
            } else {
                // A disc of radius 14.5 about the centre 15.5, with a one-pixel black ring where
                // the distance exceeds 13.5.
                const double d = std::hypot(x - 15.5, y - 15.5);
                inside = d <= 14.5;
                edge = inside && d > 13.5;
            }
            if (inside)
                put(x, y, edge ? 0xFF000000 : fill);
        }
    auto block = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                put(x, y, sign);
    };
    switch (id) {
    case IDI_HAND_ID:
        // Each step draws a 2x2 square on both diagonals, giving an X that spans columns and rows
        // 8 to 23.
        for (int d = -7; d <= 7; ++d) {
            block(15 + d, 15 + d, 17 + d, 17 + d);
            block(15 + d, 15 - d, 17 + d, 17 - d);
        }
        break;
    case IDI_QUESTION_ID:
        block(11, 7, 21, 10);
        block(19, 9, 22, 15);
        block(15, 14, 20, 17);
        block(15, 16, 18, 20);
        block(15, 22, 18, 25);
        block(10, 9, 13, 12);
        break;
    case IDI_EXCLAMATION_ID:
        block(14, 10, 18, 22);
        block(14, 24, 18, 27);
        break;
    case IDI_ASTERISK_ID:
        block(14, 7, 18, 11);
        block(14, 13, 18, 25);
        block(12, 13, 14, 15);
        block(12, 23, 20, 25);
        break;
    default:
        // The application icon gets its title-bar band here in the sign colour; any id not listed
        // also lands here, on a white disc.
        block(3, 5, 29, 9);
        break;
    }
    return gdi::AdoptIcon(std::move(*made));
}

} // namespace

void AddString(UINT id, std::string text)
{
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    t.strings[id] = std::move(text);
}

void AddDialog(DialogTemplate dialogTemplate)
{
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    const int id = dialogTemplate.id;
    t.dialogs[id] = std::move(dialogTemplate);
}

void AddBitmap(UINT id, std::vector<std::uint8_t> bmpFile)
{
    InstallLoader();
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    // Replaces any earlier entry for the id, including a host path.
    t.bitmaps[id] = StoredPicture { std::move(bmpFile), {} };
}

void AddIcon(UINT id, std::vector<std::uint8_t> icoFile)
{
    InstallLoader();
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    t.icons[id] = StoredPicture { std::move(icoFile), {} };
    // Drops the cached shared icon so the next LoadIconA builds it from the new bytes; bitmaps are
    // not cached, so AddBitmap has no such step.
    t.loadedIcons.erase(id);
}

void AddBitmapFile(UINT id, std::string hostPath)
{
    InstallLoader();
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    t.bitmaps[id] = StoredPicture { {}, std::move(hostPath) };
}

void AddIconFile(UINT id, std::string hostPath)
{
    InstallLoader();
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    t.icons[id] = StoredPicture { {}, std::move(hostPath) };
    t.loadedIcons.erase(id);
}

// The pointer outlives the lock: a later AddDialog for the id overwrites the value it points at,
// and ClearResources destroys it.
const DialogTemplate* FindDialog(int id)
{
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    auto it = t.dialogs.find(id);
    return it == t.dialogs.end() ? nullptr : &it->second;
}

const std::string* FindString(UINT id)
{
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    auto it = t.strings.find(id);
    return it == t.strings.end() ? nullptr : &it->second;
}

void ClearResources()
{
    Tables& t = TheTables();
    std::lock_guard lock(t.mutex);
    t.strings.clear();
    t.dialogs.clear();
    t.bitmaps.clear();
    t.icons.clear();
    t.loadedIcons.clear();
}

// Draws an icon on the first request for each id and returns that same handle after. Any WORD gets
// a slot; ids other than the five stock ones draw as a white disc.
HICON StockIcon(WORD id)
{
    // Stock icons live as long as the process: the table is never destroyed, so they stay reachable.
    static std::mutex mutex;
    static auto* made = new std::map<WORD, HICON>;
    std::lock_guard lock(mutex);
    auto& slot = (*made)[id];
    if (slot == nullptr)
        slot = gdi::ShareIcon(DrawStockIcon(id));
    return slot;
}

} // namespace ui

// Returns the characters copied, without the terminator, truncating to size - 1: "Hello" with size
// 4 copies "Hel" and returns 3. A missing id sets the error and empties the buffer.
int LoadStringA(HINSTANCE, UINT id, LPSTR buffer, int size)
{
    const std::string* text = ui::FindString(id);
    if (text == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        if (buffer != nullptr && size > 0)
            buffer[0] = 0;
        return 0;
    }
    // A null buffer or non-positive size returns 0 even when the id exists.
    if (buffer == nullptr || size <= 0)
        return 0;
    const int n = std::min<int>(static_cast<int>(text->size()), size - 1);
    std::memcpy(buffer, text->data(), static_cast<std::size_t>(n));
    buffer[n] = 0;
    return n;
}

HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name)
{
    ui::InstallLoader();
    HANDLE h = LoadImageA(instance, name, IMAGE_BITMAP, 0, 0, 0);
    if (h == nullptr)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return reinterpret_cast<HBITMAP>(h);
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (IS_INTRESOURCE(name)) {
        const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
        // Stock ids skip the tables only with a null instance; otherwise the program's own icon
        // wins and the stock one serves as the fallback below.
        if (instance == nullptr && id >= IDI_APPLICATION_ID && id <= IDI_ASTERISK_ID)
            return ui::StockIcon(id);
    }
    ui::InstallLoader();
    if (IS_INTRESOURCE(name)) {
        // One shared icon per id: callers load an icon each time they need it and never free it.
        const UINT id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(name));
        {
            ui::Tables& t = ui::TheTables();
            std::lock_guard lock(t.mutex);
            // The lock is released around LoadImageA; if another thread stored the id meanwhile,
            // emplace keeps that entry and returns it.
            if (auto it = t.loadedIcons.find(id); it != t.loadedIcons.end())
                return it->second;
        }
        if (HICON loaded = gdi::ShareIcon(reinterpret_cast<HICON>(LoadImageA(instance, name, IMAGE_ICON, 0, 0, 0)))) {
            ui::Tables& t = ui::TheTables();
            std::lock_guard lock(t.mutex);
            return t.loadedIcons.emplace(id, loaded).first->second;
        }
    }
    // Named resources go straight to LoadImageA; integer ids reach here only when the cached load
    // above failed, leaving h null.
    HANDLE h = IS_INTRESOURCE(name) ? nullptr : LoadImageA(instance, name, IMAGE_ICON, 0, 0, 0);
    if (h == nullptr) {
        if (IS_INTRESOURCE(name)) {
            const WORD id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(name));
            if (id >= IDI_APPLICATION_ID && id <= IDI_ASTERISK_ID)
                return ui::StockIcon(id);
        }
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    }
    return reinterpret_cast<HICON>(h);
}

HCURSOR LoadCursorA(HINSTANCE, LPCSTR)
{
    // The display's own pointer stands for every cursor; the handle only has to be non-null.
    static gdi::Icon arrow;
    // Every name returns the same static object as its handle.
    return &arrow;
}

/*
 * Builds a categorised drive in two walks over the chosen drives: the first counts folders to set
 * the progress range, and the second passes items back to the categoriser's Command, which sends
 * files to Categorise. Categorise works out the file's date and its list of levels, then finds or
 * makes the top category folder. It descends through CategoryName for each further level.
 * PlaceByPath then mirrors the drive and folders below that point with link entries and adds the
 * file's own link. Top folders collect in a scratch container held in m_list, and they move into
 * the real container only when no walk was cancelled.
 */
#include "fslib/PlatformTypes.h"
// Building a categorised drive: the two walks over the chosen drives, the category folders of
// each level and the mirrored locations below them.

#include "fslib/tree/CommandCodes.h"
#include "fslib/categorised/FileCategoriser.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/ElementBuilder.h"
#include "fslib/tree/FileElementList.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/categorised/JulianDate.h"
#include "fslib/categorised/LinkFileElement.h"
#include "fslib/util/TextCase.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Time.h"

#include <algorithm>
#include <memory>

namespace {

// The local calendar date of a time value; false when there is none.
bool LocalDate(std::time_t time, std::tm& local)
{
    // localtime_r returns null when it cannot convert the value, and that is the only failure
    // reported here.
    return localtime_r(&time, &local) != nullptr;
}

CString Formatted(const std::tm& local, const char* format)
{
    char buffer[128] = {};
    // strftime returns 0 when the text would not fit in 128 bytes, which gives an empty name.
    std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return CString(buffer, int(length));
}

// The first character of a name: a whole UTF-8 sequence, so the folder name stays valid text.
std::string_view FirstCharacter(std::string_view text)
{
    if (text.empty())
        return text;
    auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 1;
    // The lead byte decides the length: 0xC3 gives 2 and 0xE2 gives 3. ASCII bytes and stray
    // continuation bytes stay at 1.
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    // A name that ends in the middle of a sequence is never read past its end.
    length = std::min(length, text.size());
    // Only continuation bytes belong to the character; a broken sequence gives its first byte.
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return text.substr(0, 1);
    }
    return text.substr(0, length);
}

CString Upper(std::string_view text)
{
    return CString(fslib::ToUpperAscii(text));
}

// Midnight of a date as the folder times are given.
FILETIME Midnight(int day, int month, int year)
{
    SYSTEMTIME date {};
    date.wYear = WORD(year);
    date.wMonth = WORD(month);
    date.wDay = WORD(day);
    FILETIME time {};
    if (!::SystemTimeToFileTime(&date, &time))
        return FILETIME {};
    return time;
}

// A category folder: kind 4, a directory, an empty children container of kind 4. It stands for
// no disk item, so nothing is read from the disk for its name.
CFileElement* NewCategoryFolder(const CString& name, CFileElement* parent, FileSystemRoot* root)
{
    auto* folder = new CFileElement(kKindVirtual, name, parent, root);
    ElementBuilder::SetKind(*folder, kKindCategorised);
    folder->MakeDisplayName();
    folder->MakeChildList(kListCategorised);
    return folder;
}

} // namespace

std::time_t FileCategoriser::TimeOf(FILETIME creation, FILETIME access, FILETIME write, int selector)
{
    // Selector 1 picks the write time and 2 picks the access time; any other value, including 0,
    // picks the creation time.
    FILETIME chosen = selector == 1 ? write : selector == 2 ? access
                                                            : creation;
    return UnixFromFileTime(chosen).tv_sec;
}

std::vector<int> FileCategoriser::LevelsFor(int mode, int subMode, std::time_t time)
{
    std::vector<int> levels;
    // Modes outside 1 to 5 give no levels, so a caller must check the mode before using front(),
    // as Categorise does.
    if (mode < kCategoryExtension || mode > kCategoryFirstLetter)
        return levels;
    bool byName = mode == kCategoryExtension || mode == kCategoryFirstLetter;
    // Name modes lead with their own level. Date modes always start at the year, so month and week
    // folders sit under a year folder.
    levels.push_back(byName ? mode : kCategoryYear);
    if (byName) {
        // Only sub-modes 2 to 4 add date levels under a name level: extension with sub-mode 3
        // gives [1, 2, 3], and sub-mode 0 adds none.
        for (int level = kCategoryYear; level <= subMode && subMode <= kCategoryWeek; ++level)
            levels.push_back(level);
    } else if (LevelName(kCategoryYear, {}, {}, time) != "Unknown") {
        for (int level = kCategoryMonth; level <= mode; ++level)
            levels.push_back(level);
    }
    // A name sub-mode is appended last whatever the mode, so year with first letter gives [2, 5].
    if (subMode == kCategoryExtension || subMode == kCategoryFirstLetter)
        levels.push_back(subMode);
    return levels;
}

CString FileCategoriser::LevelName(int level, std::string_view name, std::string_view displayName, std::time_t time)
{
    std::tm local {};
    switch (level) {
    case kCategoryExtension: {
        // The raw name is used, so "photo.jpg" gives ".JPG", and a name without a dot gives an
        // empty folder name.
        auto dot = name.rfind('.');
        return dot == std::string_view::npos ? CString() : Upper(name.substr(dot));
    }
    case kCategoryFirstLetter:
        // The display name is used here, not the raw name.
        return Upper(FirstCharacter(displayName));
    case kCategoryYear:
        // Negative times, times that will not convert, and every year up to and including 1970 all
        // fall into "Unknown".
        if (time < 0 || !LocalDate(time, local) || local.tm_year + 1900 <= 1970)
            return "Unknown";
        return Formatted(local, "%Y");
    case kCategoryMonth:
        // The full month name comes from the current locale and is upper-cased; the year level
        // above keeps the same month of different years apart.
        return LocalDate(time, local) ? Upper(Formatted(local, "%B").view()) : CString();
    case kCategoryWeek: {
        // The folder is named after the week's first day, which GetWeekOfMonth clips to the 1st of
        // the month, giving text such as "Week 2 - " followed by that day.
        JulianDate date = JulianDate::JulianDateFromTime(time);
        int day = 0, month = 0, year = 0;
        int week = date.GetWeekOfMonth(&day, &month, &year);
        std::tm first {};
        first.tm_mday = day;
        first.tm_mon = month - 1;
        first.tm_year = year - 1900;
        // Julian day numbers that divide by 7 are Mondays; tm counts from Sunday.
        first.tm_wday = int((JulianDate(day, month, year).GetDayNumber() + 1) % 7);
        CString text;
        text.Format("Week %d - %s", week, Formatted(first, "%a %b %d, %Y").c_str());
        return text;
    }
    default:
        return {};
    }
}

FileElementList* FileCategoriser::Categorise(CFileElement* file)
{
    // Without a bound container, or with a mode that groups nothing, no file is placed.
    if (!file || !m_list || m_mode < kCategoryExtension || m_mode > kCategoryFirstLetter)
        return nullptr;
    std::time_t time = TimeOf(file->GetCreationTime(), file->GetAccessTime(), file->GetWriteTime(), m_dateSelector);
    std::vector<int> levels = LevelsFor(m_mode, m_subMode, time);
    CString name = LevelName(levels.front(), file->GetNameRef().view(), file->GetDisplayNameRef().view(), time);
    // Top folders are found through the category table rather than by searching the container, so
    // names must match exactly.
    CFileElement* folder = FindCategory(name);
    if (!folder) {
        // The folder is made with no parent and inserted into m_list, which during Bind is the
        // scratch container.
        folder = NewCategoryFolder(name, nullptr, m_list->GetRoot());
        m_list->InsertChild(-1, folder);
        // Recording the folder lets later files with the same name, and Store, find it.
        AddCategory(name, folder->GetKey());
        bool byName = m_mode == kCategoryExtension || m_mode == kCategoryFirstLetter;
        // The new folder's own children are sorted by name under name categories and by date under
        // year folders.
        folder->GetChildList()->Command(fslib::Cmd::SetSort, byName ? kSortByName : kSortByDate, 0);
    }
    // Each further level goes down one folder, making it when needed.
    for (std::size_t i = 1; i < levels.size(); ++i)
        folder = CategoryName(folder, levels[i], time, file);
    PlaceByPath(folder, file);
    // Returns the deepest category folder's list, not the list of the mirrored folder where the
    // link went.
    return folder->GetChildList();
}

CFileElement* FileCategoriser::CategoryName(CFileElement* parent, int level, std::time_t time, CFileElement* element)
{
    // An unknown level leaves the parent unchanged, so the caller's descent simply skips it.
    if (!parent || !element || level < kCategoryExtension || level > kCategoryFirstLetter)
        return parent;
    FileElementList* siblings = parent->GetChildList();
    if (!siblings)
        siblings = parent->MakeChildList(kListCategorised);
    CString name = LevelName(level, element->GetNameRef().view(), element->GetDisplayNameRef().view(), time);
    CFileElement* found = nullptr;
    // A sibling with the same display name is reused; it counts only when the command returns zero
    // and also fills in the element.
    if (siblings->Command(fslib::Cmd::FindByDisplayName, reinterpret_cast<INT_PTR>(&found),
            reinterpret_cast<INT_PTR>(name.c_str()))
            == 0
        && found)
        return found;

    CFileElement* folder = NewCategoryFolder(name, parent, parent->GetRoot());
    siblings->InsertChild(-1, folder);
    std::tm local {};
    // Folder times are set here only when the date converts.
    bool dated = LocalDate(time, local);
    switch (level) {
    case kCategoryYear:
        if (dated) {
            // Year and month folders get midnight of the period's first day, so sorting by date
            // puts them in calendar order. All three times are equal, so any date selector gives
            // the same order.
            FILETIME start = Midnight(1, 1, local.tm_year + 1900);
            ElementBuilder::SetTimes(*folder, start, start, start);
        }
        // The siblings are sorted by date, passing the build's date selector.
        siblings->Command(fslib::Cmd::SetSort, kSortByDate, m_dateSelector);
        break;
    case kCategoryMonth:
        if (dated) {
            FILETIME start = Midnight(1, local.tm_mon + 1, local.tm_year + 1900);
            ElementBuilder::SetTimes(*folder, start, start, start);
        }
        siblings->Command(fslib::Cmd::SetSort, kSortByDate, m_dateSelector);
        break;
    case kCategoryWeek:
        if (dated) {
            // A week folder takes midnight of the day of the file that made the folder.
            FILETIME day = Midnight(local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
            ElementBuilder::SetTimes(*folder, day, day, day);
        }
        siblings->Command(fslib::Cmd::SetSort, kSortByDate, 0);
        break;
    default:
        // Name levels sort the new folder's own children by name; the siblings are not touched.
        folder->GetChildList()->Command(fslib::Cmd::SetSort, kSortByName, 0);
        break;
    }
    return folder;
}

void FileCategoriser::PlaceByPath(CFileElement* folder, CFileElement* file)
{
    if (!folder || !file)
        return;
    FileSystemRoot* root = file->GetRoot();
    std::vector<LONG> ancestors;
    // Keys are gathered from the child upward, then reversed so mirroring runs from the drive
    // down; a file in D:\A\B gives the keys of D:, A and B in that order.
    for (CFileElement* ancestor = file->GetParent(); ancestor; ancestor = ancestor->GetParent())
        ancestors.push_back(ancestor->GetKey());
    std::reverse(ancestors.begin(), ancestors.end());
    for (LONG key : ancestors) {
        FileElementList* children = folder->GetChildList();
        if (!children)
            return;
        // An ancestor already mirrored under this folder is matched by the key its link refers to
        // and reused, so files from one folder share a single mirror.
        CFileElement* mirror = children->FindChildByMessage(key, fslib::Cmd::GetReferredKey);
        if (!mirror) {
            CFileElement* ancestor = root ? root->FindRegistered(key) : nullptr;
            // An ancestor missing from the root's registry ends the placement, and the file then
            // gets no link.
            if (!ancestor)
                return;
            mirror = CLinkFileElement::CLinkFileElementFrom(*ancestor);
            // The link's parent is set to the current mirror folder, not to the real parent.
            ElementBuilder::SetParentKey(*mirror, folder->GetKey());
            children->InsertChild(-1, mirror);
        }
        folder = mirror;
    }
    FileElementList* children = folder->GetChildList();
    // A folder with no child container cannot take the file's link, so the file is left out.
    if (!children)
        return;
    CLinkFileElement* entry = CLinkFileElement::CLinkFileElementFrom(*file);
    ElementBuilder::SetParentKey(*entry, folder->GetKey());
    children->InsertChild(-1, entry);
}

bool FileCategoriser::IsChosenDrive(const CFileElement& element) const
{
    if (element.GetKind() != kKindDrive)
        return false;
    // An empty set of drive types means every drive counts.
    return m_driveTypes.empty() || m_driveTypes.contains(element.GetDriveType());
}

int FileCategoriser::Bind(FileElementList* list)
{
    using namespace fslib;
    // Mode 0, or no container, only records the container: no dialog is shown and no walk runs.
    if (m_mode == kCategoryNone || !list) {
        m_list = list;
        return 0;
    }
    CDialogProgressInt progress(0);
    progress.Create(nullptr);
    m_progress = &progress;
    // m_progress is cleared on every exit because the dialog lives in this stack frame, and
    // Cancelled and ReportFolder read the pointer.
    struct Release {
        FileCategoriser& self;
        ~Release() { self.m_progress = nullptr; }
    } release { *this };

    // Removes the category folders of an earlier build from the old m_list before that pointer is
    // replaced.
    Command(Cmd::DeleteCategories, 0, 0);
    // The new top folders gather in this scratch container, so the real container is left alone
    // until the build succeeds.
    auto built = std::make_unique<FileElementList>(kListCategoriser, list->GetRoot(), nullptr);
    m_list = built.get();
    progress.SetStatus("Number of Folders in List : 0", nullptr);
    progress.SetRange(0, list->CountFolders());
    progress.SetWindowText("Building List of Folders");
    // The counters are reset so that both walks report from zero.
    m_doneCount = 0;
    m_folderCount = 0;

    // Each chosen drive, last to first, walked through a shallow copy of its element.
    auto eachDrive = [&](auto&& visit) {
        // Walks the container from tail to head and skips every element that is not a chosen
        // drive.
        for (POSITION pos = list->GetTailPosition(); pos; pos = FileElementList::PrevPosition(pos)) {
            if (!IsChosenDrive(*list->GetAt(pos)))
                continue;
            CFileElement drive;
            list->CopyElementAt(pos, &drive);
            if (visit(drive) == WalkStop)
                return true;
        }
        return false;
    };

    bool cancelled = eachDrive([&](CFileElement& drive) {
        UINT type = drive.GetDriveType();
        // Removable and optical drives get an Update command before their folders are counted.
        if (type == DRIVE_REMOVABLE || type == DRIVE_CDROM)
            drive.Command(Cmd::Update, 0, 0);
        // Each directory that comes back through Command adds to m_folderCount, and that total
        // sets the range of the second walk.
        return drive.Command(Cmd::CategoriseFolders, reinterpret_cast<INT_PTR>(this), 0);
    });
    progress.SetWindowText("Categorising");
    progress.SetStatus(" ", nullptr);
    if (!cancelled) {
        progress.SetRange(0, m_folderCount);
        m_doneCount = 0;
        cancelled = eachDrive(
            [&](CFileElement& drive) { return drive.Command(Cmd::Categorise, reinterpret_cast<INT_PTR>(this), 0); });
    }
    if (cancelled) {
        // What was built so far goes; the earlier category folders went at the start.
        Command(Cmd::DeleteCategories, 0, 0);
        return WalkStop;
    }
    // The top folders are sorted by name before they move into the real container.
    built->Sort(kSortByName);
    built->Command(Cmd::Sort, 0, 0);
    while (POSITION head = built->GetHeadPosition())
        list->Append(built->GetAt(head));
    // From here on, DeleteCategories and Store work on the real container.
    m_list = list;
    return 0;
}

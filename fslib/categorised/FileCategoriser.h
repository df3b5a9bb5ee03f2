#pragma once

#include "fslib/PlatformTypes.h"

// The categoriser that regroups the files of chosen drives into category folders, attached to
// the drives root's container: by extension, first letter, or the year, month or week of a
// date, with an optional second level. Below the deepest category folder each file's real
// location is mirrored (drive, then folders) with link entries.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <ctime>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "fslib/Forward.h"
#include "platform/core/Forward.h"

// Grouping modes and sub-modes.
enum CategoryMode : int {
    kCategoryNone = 0,
    kCategoryExtension = 1,
    kCategoryYear = 2,
    kCategoryMonth = 3,
    kCategoryWeek = 4,
    kCategoryFirstLetter = 5,
};

class FileCategoriser : public CObject {
public:
    explicit FileCategoriser(int mode = 0);
    // Takes its category folders out of the container it built them in.
    ~FileCategoriser() override;
    FileCategoriser(const FileCategoriser&) = delete;
    FileCategoriser& operator=(const FileCategoriser&) = delete;

    // '+Cat' and 'Cdir' from the walks of a build, '-Del' (removes the category folders); 1 for
    // anything else.
    virtual int Command(DWORD code, INT_PTR element, INT_PTR data);
    // Binds the categoriser to the container it is attached to and builds the categorised drive
    // into it behind a progress window: 2 when the user cancelled (no category folders remain),
    // else 0. Mode 0 only remembers the container.
    virtual int Bind(FileElementList* list);

    int GetMode() const { return m_mode; }
    int GetSubMode() const { return m_subMode; }
    int GetDateSelector() const { return m_dateSelector; }
    void SetSubMode(int mode) { m_subMode = mode; }
    void SetDateSelector(int selector) { m_dateSelector = selector; }
    void AddDriveType(UINT type) { m_driveTypes.insert(type); }
    const std::set<UINT>& GetDriveTypes() const { return m_driveTypes; }
    FileElementList* GetList() const { return m_list; }
    // The container the categoriser belongs to, without building anything (loading).
    void SetOwnerList(FileElementList* list) { m_list = list; }

    // The top-level category folders by name, as element keys (the container owns the folders).
    const std::vector<std::pair<CString, LONG>>& GetCategories() const { return m_categories; }
    void AddCategory(const CString& name, LONG key);
    // Forgets a top-level category: non-zero when it was known.
    BOOL RemoveName(const CString& name);

    // Places one file: the children container of its deepest category folder, or none when the
    // mode groups nothing.
    FileElementList* Categorise(CFileElement* file);
    // The category folder of one level (1 extension, 2 year, 3 month, 4 week, 5 first letter)
    // for the element, found or made under the parent; the parent itself for other levels.
    CFileElement* CategoryName(CFileElement* parent, int level, std::time_t time, CFileElement* element);
    // Mirrors the file's drive and folders under the category folder and adds the file's entry.
    void PlaceByPath(CFileElement* folder, CFileElement* file);

    // The category levels a file of the given date goes through, top first: the year stands
    // alone when the date is 1970 or earlier.
    static std::vector<int> LevelsFor(int mode, int subMode, std::time_t time);
    // The folder name of one level, upper-cased, from the item's name (its extension), display
    // name (its first letter) and date.
    static CString LevelName(int level, std::string_view name, std::string_view displayName, std::time_t time);
    // The item's date as a time value: 1 last write, 2 last access, else creation.
    static std::time_t TimeOf(FILETIME creation, FILETIME access, FILETIME write, int selector);

    // The record that follows the mode, sub-mode and date selector in a container record.
    void Store(CArchive& ar) const;
    void Load(ZyArchive& ar, FileElementList* list);

protected:
    // The top-level category folder of the name, or none.
    CFileElement* FindCategory(const CString& name) const;
    // Status and position of the progress window for a folder; the walk does not go into a
    // folder that is a link.
    void ReportFolder(CFileElement* folder, const CString& counter);
    bool Cancelled() const;
    bool IsChosenDrive(const CFileElement& element) const;

    int m_folderCount = 0;
    int m_dateSelector = 0;
    FileElementList* m_list = nullptr;
    std::vector<std::pair<CString, LONG>> m_categories;
    int m_mode = 0;
    int m_subMode = 0;
    std::set<UINT> m_driveTypes;
    CDialogProgressInt* m_progress = nullptr;
    int m_doneCount = 0;
};

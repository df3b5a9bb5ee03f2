#pragma once

#include "fslib/PlatformTypes.h"

// The categoriser that regroups the files of chosen drives into category folders, attached to
// the drives root's container. This holds its settings, its category table and its database
// record; building the categories comes with the categorised drives themselves.

#include "platform/core/CObject.h"
#include "platform/core/CString.h"
#include "platform/core/Types.h"

#include <set>
#include <utility>
#include <vector>

class CArchive;
class CDialogProgressInt;
class FileElementList;
class ZyArchive;

class FileCategoriser : public CObject {
public:
    explicit FileCategoriser(int mode = 0);

    // The commands sent to the categoriser during a walk ('+Cat', 'Cdir', '-Del').
    virtual int Command(DWORD code, INT_PTR element, INT_PTR data);
    // Binds the categoriser to a container (builds the categorised drive).
    virtual int Bind(FileElementList* list);

    int GetMode() const { return m_mode; }
    int GetSubMode() const { return m_subMode; }
    int GetDateSelector() const { return m_dateSelector; }
    void SetSubMode(int mode) { m_subMode = mode; }
    void SetDateSelector(int selector) { m_dateSelector = selector; }
    void AddDriveType(UINT type) { m_driveTypes.insert(type); }
    const std::set<UINT>& GetDriveTypes() const { return m_driveTypes; }
    FileElementList* GetList() const { return m_list; }
    void SetList(FileElementList* list) { m_list = list; }

    // The top-level category folders by name, as element keys (the container owns the folders).
    const std::vector<std::pair<CString, LONG>>& GetCategories() const { return m_categories; }
    void AddCategory(const CString& name, LONG key);

    // The record that follows the mode, sub-mode and date selector in a container record.
    void Store(CArchive& ar) const;
    void Load(ZyArchive& ar, FileElementList* list);

protected:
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

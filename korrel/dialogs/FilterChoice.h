#pragma once

// What the inclusion-list dialog edits: the system's file types, each ticked or not, and the
// chosen types that become the filter on OK. The dialog shows these two lists as they stand; the
// rules of ticking and unticking live here.

#include "fslib/Forward.h"

#include "platform/core/CString.h"

#include <set>
#include <vector>

namespace korrel {

struct FileTypeRow {
    CString extension;
    CString description;
    bool included { false };
};

enum class FileTypeColumn { kExtension,
    kDescription };

// The registered types in the registry's order: every class key beginning with "." and its
// description. None when the registry cannot be read.
std::vector<FileTypeRow> RegisteredFileTypes(FileTypeRegistry& registry);

class FilterChoice {
public:
    // The type list ticked where the filter accepts the type; the chosen list is the filter's.
    void Fill(const std::vector<FileTypeRow>& registered, const CFileFilter& filter);

    // A click on a row's box. The rows affected are the selected ones when the clicked row is
    // among them, else the clicked row alone; the clicked row's state decides for all.
    void ClickTypeBox(int clicked, const std::set<int>& selected);
    void ClickChosenBox(int clicked, const std::set<int>& selected);

    // A type of the user's own; a dot goes in front when it has none. False for an empty type.
    bool AddNewType(const CString& type, const CString& description);
    // Both lists again, ticked by the library's default filter.
    void ResetToDefault(const std::vector<FileTypeRow>& registered);
    // Every registered type in both lists, all ticked.
    void SelectAll(const std::vector<FileTypeRow>& registered);

    // OK: the filter becomes the chosen list, in list order, without accepting everything.
    void Apply(CFileFilter& filter) const;

    void SortTypes(FileTypeColumn column);
    void SortChosen(FileTypeColumn column);

    const std::vector<FileTypeRow>& Types() const { return m_types; }
    const std::vector<FileTypeRow>& Chosen() const { return m_chosen; }

private:
    // A chosen row of the same extension goes first; the new one is ticked and sorted into place.
    void AddChosen(const CString& extension, const CString& description);
    void RemoveChosen(const CString& extension);
    void FillChosenFrom(const CFileFilter& filter);

    std::vector<FileTypeRow> m_types;
    std::vector<FileTypeRow> m_chosen;
    FileTypeColumn m_typesOrder { FileTypeColumn::kExtension };
    FileTypeColumn m_chosenOrder { FileTypeColumn::kExtension };
};

} // namespace korrel

/*
 * Keeps two lists of file-type rows in step: the registered types, each ticked when the filter
 * accepts it, and the chosen types that will become the filter. Fill, ResetToDefault or SelectAll
 * build both lists, clicks on boxes flip ticks and add or remove chosen rows, and Apply writes the
 * chosen list back into a CFileFilter. Extensions are compared without regard to case, and each
 * list is kept sorted by the column last picked for it.
 */
#include "korrel/dialogs/FilterChoice.h"

#include "fslib/types/FileFilter.h"
#include "fslib/types/FileTypeRegistry.h"

#include <algorithm>
#include <strings.h>

namespace korrel {

namespace {

// strcasecmp ignores case, so ".TXT" and ".txt" count as one type.
bool SameFileType(const CString& a, const CString& b)
{
    return strcasecmp(a, b) == 0;
}

// The sort is stable, so rows that compare equal in the picked column keep the order they had,
// e.g. two types with the same description stay in registry order.
void SortFileTypeRows(std::vector<FileTypeRow>& rows, FileTypeColumn column)
{
    std::stable_sort(rows.begin(), rows.end(), [column](const FileTypeRow& a, const FileTypeRow& b) {
        return column == FileTypeColumn::kExtension ? strcasecmp(a.extension, b.extension) < 0
                                                    : strcasecmp(a.description, b.description) < 0;
    });
}

// Example: with rows {2, 5, 7} selected, a click on 5 affects {2, 5, 7} in ascending order; a
// click on 3 affects {3} alone.
std::vector<int> AffectedFileTypeRows(int clicked, const std::set<int>& selected)
{
    if (selected.contains(clicked))
        return { selected.begin(), selected.end() };
    return { clicked };
}

} // namespace

// The loop has no step of its own, so the walk relies on NextExtension moving index on and
// returning false at the end; each name must fit the 64-byte buffer. Rows start unticked and Fill
// ticks them.
std::vector<FileTypeRow> RegisteredFileTypes(FileTypeRegistry& registry)
{
    registry.Open();
    std::vector<FileTypeRow> rows;
    char name[64];
    for (int index = 0; registry.NextExtension(index, name, sizeof name);)
        rows.push_back({ CString(name), registry.GetDescription(name), false });
    return rows;
}

// The registered rows are copied so the caller's list is untouched; the chosen list is rebuilt
// from the filter's own elements, not from the ticked rows, so types the filter holds but the
// registry lacks still appear.
void FilterChoice::Fill(const std::vector<FileTypeRow>& registered, const CFileFilter& filter)
{
    m_types = registered;
    for (FileTypeRow& row : m_types)
        row.included = filter.Accepts(row.extension) != 0;
    SortFileTypeRows(m_types, m_typesOrder);
    FillChosenFrom(filter);
}

// Each filter element becomes a ticked chosen row, then the rows are sorted by the chosen list's
// column.
void FilterChoice::FillChosenFrom(const CFileFilter& filter)
{
    m_chosen.clear();
    for (POSITION at = filter.GetStartPosition(); at != nullptr; at = filter.GetNextPosition(at)) {
        const CFileFilterElement* element = filter.GetElementAt(at);
        m_chosen.push_back({ element->GetExtensionRef(), element->GetDescription(), true });
    }
    SortFileTypeRows(m_chosen, m_chosenOrder);
}

// An index outside the type list does nothing. The new state is the opposite of the clicked row's
// and goes to every affected row; e.g. the clicked row is unticked and three rows are selected,
// one of them ticked: all three end ticked.
void FilterChoice::ClickTypeBox(int clicked, const std::set<int>& selected)
{
    if (clicked < 0 || clicked >= static_cast<int>(m_types.size()))
        return;
    const bool include = !m_types[static_cast<std::size_t>(clicked)].included;
    // Copies of the changed rows let the chosen list be updated after the type list is done.
    std::vector<FileTypeRow> touched;
    for (int index : AffectedFileTypeRows(clicked, selected)) {
        if (index < 0 || index >= static_cast<int>(m_types.size()))
            continue;
        FileTypeRow& row = m_types[static_cast<std::size_t>(index)];
        row.included = include;
        touched.push_back(row);
    }
    for (const FileTypeRow& row : touched) {
        // Unticking removes the type from the chosen list; ticking adds it only when no chosen row
        // has that extension, so a description already there is kept.
        if (!include)
            RemoveChosen(row.extension);
        else if (std::none_of(m_chosen.begin(), m_chosen.end(),
                     [&](const FileTypeRow& chosen) { return SameFileType(chosen.extension, row.extension); }))
            AddChosen(row.extension, row.description);
    }
}

// A chosen row's box only unticks: the affected rows leave the chosen list and any type row of the
// same extension loses its tick. Extensions are gathered first because each removal shifts the
// indices of later rows.
void FilterChoice::ClickChosenBox(int clicked, const std::set<int>& selected)
{
    if (clicked < 0 || clicked >= static_cast<int>(m_chosen.size()))
        return;
    std::vector<CString> extensions;
    for (int index : AffectedFileTypeRows(clicked, selected))
        if (index >= 0 && index < static_cast<int>(m_chosen.size()))
            extensions.push_back(m_chosen[static_cast<std::size_t>(index)].extension);
    for (const CString& extension : extensions) {
        RemoveChosen(extension);
        for (FileTypeRow& row : m_types)
            if (SameFileType(row.extension, extension))
                row.included = false;
    }
}

// Example: "log" is added as ".log"; ".log" stays as typed. A type already chosen is replaced with
// the new description.
bool FilterChoice::AddNewType(const CString& type, const CString& description)
{
    if (type.IsEmpty())
        return false;
    AddChosen(type[0] == '.' ? type : "." + type, description);
    return true;
}

// A default-constructed CFileFilter holds the library's default types.
void FilterChoice::ResetToDefault(const std::vector<FileTypeRow>& registered)
{
    const CFileFilter defaults;
    Fill(registered, defaults);
}

// Both lists become the whole registered list, so chosen types missing from the registry are
// dropped.
void FilterChoice::SelectAll(const std::vector<FileTypeRow>& registered)
{
    m_types = registered;
    m_chosen = registered;
    for (FileTypeRow& row : m_types)
        row.included = true;
    for (FileTypeRow& row : m_chosen)
        row.included = true;
    SortFileTypeRows(m_types, m_typesOrder);
    SortFileTypeRows(m_chosen, m_chosenOrder);
}

// The filter is emptied and stops accepting everything before the chosen rows go in, in their
// shown order.
void FilterChoice::Apply(CFileFilter& filter) const
{
    filter.RemoveAll();
    filter.SetAcceptAll(0);
    for (const FileTypeRow& row : m_chosen)
        filter.AddExtension(row.extension, row.description);
}

// The column is remembered so later refills and additions sort the same way.
void FilterChoice::SortTypes(FileTypeColumn column)
{
    m_typesOrder = column;
    SortFileTypeRows(m_types, column);
}

void FilterChoice::SortChosen(FileTypeColumn column)
{
    m_chosenOrder = column;
    SortFileTypeRows(m_chosen, column);
}

// The new row goes in at the front so that, the sort being stable, it lands before other rows
// equal in the sorted column.
void FilterChoice::AddChosen(const CString& extension, const CString& description)
{
    RemoveChosen(extension);
    m_chosen.insert(m_chosen.begin(), { extension, description, true });
    SortFileTypeRows(m_chosen, m_chosenOrder);
}

// Removes every row whose extension matches without regard to case; none matching is fine.
void FilterChoice::RemoveChosen(const CString& extension)
{
    std::erase_if(m_chosen, [&](const FileTypeRow& row) { return SameFileType(row.extension, extension); });
}

} // namespace korrel

#include "fslib/PlatformTypes.h"
// The exclusion list of the walks that may crash ("Exclusion.txt"): paths a walk passes over
// until the file at the path changes. A line is the path, followed by a tab and the file's last
// write in Unix seconds when the entry knows it (a line without keeps to the element's stored time).

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// The last write of the file at a path, in whole seconds; nothing when there is no such file.
std::optional<std::int64_t> ExcludedFileWriteTime(const CString& path)
{
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(path, &find);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    ::FindClose(search);
    return UnixFromFileTime(find.ftLastWriteTime).tv_sec;
}

bool ExcludedPathExists(std::string_view path)
{
    return ::GetFileAttributes(CString(path)) != INVALID_FILE_ATTRIBUTES;
}

// "path<TAB>seconds" as entries are written, or the old form's bare path. None when the time
// cannot be read and no file has the whole line for its path: the entry lapses, since it would
// hold for a path that names nothing, or name the wrong file.
std::unique_ptr<ExclusionEntry> ExclusionFromLine(std::string_view line)
{
    std::size_t const tab = line.rfind('\t');
    if (tab == std::string_view::npos)
        return std::make_unique<ExclusionEntry>(CString(line));
    std::string_view const path = line.substr(0, tab);
    std::string_view const digits = line.substr(tab + 1);
    std::int64_t seconds = 0;
    auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    bool const timed = tab > 0 && !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
    // A name of the old form may itself end in a tab and digits: the whole line is the path when
    // that file is there and the shorter path's is not.
    if (timed && (ExcludedPathExists(path) || !ExcludedPathExists(line))) {
        auto entry = std::make_unique<ExclusionEntry>(CString(path));
        entry->m_excludedWriteTime = seconds;
        return entry;
    }
    if (ExcludedPathExists(line))
        return std::make_unique<ExclusionEntry>(CString(line));
    return nullptr;
}

} // namespace

void FileSystemRoot::ReadExclusions(const char* fileName)
{
    std::FILE* file = ::OpenFile(fileName, "r");
    if (!file)
        return;
    // Lines of any length: a path cut in two would match nothing.
    char* line = nullptr;
    std::size_t capacity = 0;
    ssize_t got = 0;
    while ((got = ::getline(&line, &capacity, file)) > 0) {
        auto counted = std::size_t(got);
        // Counted with its line end, a line of two characters or fewer holds no path.
        if (counted <= 2)
            continue;
        // The line end is no part of the path: an entry keeping it would never match.
        while (counted > 0 && (line[counted - 1] == '\n' || line[counted - 1] == '\r'))
            --counted;
        if (auto entry = ExclusionFromLine(std::string_view(line, counted)))
            m_exclusions.push_back(std::move(entry));
    }
    std::free(line);
    std::fclose(file);
}

void FileSystemRoot::WriteExclusions(const char* fileName)
{
    std::string text;
    for (const auto& entry : m_exclusions) {
        if (entry->m_path.IsEmpty() || entry->m_lasting != ExclusionEntry::Lasting::Stored)
            continue;
        text += entry->m_path.str();
        if (entry->m_excludedWriteTime)
            text += "\t" + std::to_string(*entry->m_excludedWriteTime);
        text += "\n";
    }
    // A file that cannot be written stays as it was; the cleared entry stays cleared in memory.
    ::ReplaceFileContents(fileName, text.data(), text.size());
}

int FileSystemRoot::PassesExclusion(CFileElement* element)
{
    if (m_exclusions.empty() || !element)
        return 1;
    // A walk asks for every element: the path is built only where an entry ends in the element's
    // name, as the entry for its path must.
    std::string_view const name = element->GetNameRef().view();
    CString path;
    bool pathBuilt = false;
    ExclusionEntry* match = nullptr;
    for (auto& entry : m_exclusions) {
        if (entry->m_path.IsEmpty() || !entry->m_path.view().ends_with(name))
            continue;
        if (!pathBuilt) {
            path = element->GetPath();
            pathBuilt = true;
        }
        if (entry->m_path == path) {
            match = entry.get();
            break;
        }
    }
    if (!match)
        return 1;
    std::optional<std::int64_t> const onDisk = ExcludedFileWriteTime(path);
    if (!onDisk)
        return 0; // a path whose file is not found stays excluded
    // Whole seconds, as the calendar time compares them. The time the file had when it was excluded,
    // where known: the element's may be older than the file, from a database saved before it changed.
    std::int64_t const excluded
        = match->m_excludedWriteTime.value_or(UnixFromFileTime(element->GetWriteTime()).tv_sec);
    if (*onDisk == excluded)
        return 0;
    // The excluded file has changed since: it is tried again.
    match->m_path.Empty();
    WriteExclusions("Exclusion.txt");
    return 1;
}

void FileSystemRoot::ExcludeUntilChanged(const CString& path)
{
    auto entry = std::make_unique<ExclusionEntry>(path);
    entry->m_excludedWriteTime = ExcludedFileWriteTime(path);
    m_exclusions.push_back(std::move(entry));
}

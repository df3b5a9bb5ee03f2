#include "fslib/PlatformTypes.h"
// The exclusion list of the walks that may crash ("Exclusion.txt"): paths a walk passes over
// until the file at the path changes.

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"

#include "platform/win32/Files.h"
#include "platform/win32/Time.h"

#include <cstdio>
#include <cstring>
#include <string>

void FileSystemRoot::ReadExclusions(const char* fileName)
{
    std::FILE* file = ::OpenFile(fileName, "r");
    if (!file)
        return;
    char line[500];
    while (std::fgets(line, sizeof line, file)) {
        std::size_t counted = std::strlen(line);
        if (counted <= 2)
            continue;
        // The line end is no part of the path: an entry keeping it would never match.
        while (counted > 0 && (line[counted - 1] == '\n' || line[counted - 1] == '\r'))
            line[--counted] = 0;
        m_exclusions.push_back(std::make_unique<ExclusionEntry>(CString(line)));
    }
    std::fclose(file);
}

void FileSystemRoot::WriteExclusions(const char* fileName)
{
    std::string text;
    for (const auto& entry : m_exclusions) {
        if (!entry->m_path.IsEmpty())
            text += entry->m_path.str() + "\n";
    }
    // A file that cannot be written stays as it was; the cleared entry stays cleared in memory.
    ::ReplaceFileContents(fileName, text.data(), text.size());
}

int FileSystemRoot::PassesExclusion(CFileElement* element)
{
    if (m_exclusions.empty() || !element)
        return 1;
    CString path = element->GetPath();
    ExclusionEntry* match = nullptr;
    for (auto& entry : m_exclusions) {
        if (!entry->m_path.IsEmpty() && entry->m_path == path) {
            match = entry.get();
            break;
        }
    }
    if (!match)
        return 1;
    WIN32_FIND_DATA find {};
    HANDLE search = ::FindFirstFile(path, &find);
    if (search == INVALID_HANDLE_VALUE)
        return 0; // a path whose file is not found stays excluded
    ::FindClose(search);
    // Whole seconds, as the calendar time compares them.
    auto seconds = [](FILETIME time) { return UnixFromFileTime(time).tv_sec; };
    if (seconds(find.ftLastWriteTime) == seconds(element->GetWriteTime()))
        return 0;
    // The excluded file has changed since: it is tried again.
    match->m_path.Empty();
    WriteExclusions("Exclusion.txt");
    return 1;
}

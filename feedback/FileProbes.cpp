/*
 * Fills the bug report's file rows: the sizes of the program's databases, the dates of its two
 * programs, and the explorer's score. Each probe builds its text apart and then replaces the row's
 * value, so nothing the row held before survives.
 */
#include "feedback/PcProbes.h"

#include "platform/core/CTime.h"
#include "platform/win32/Files.h"
#include "suite/layout/CommonFiles.h"
#include "suite/score/HelpScore.h"

#include <optional>
#include <string_view>

namespace feedback {

namespace {

struct MeasuredFile {
    const char* path;
    const char* found; // with the size in KB
    const char* missing;
};

// Only the first entry lacks a leading ", ", so the row reads as one list; for example, a
// 12800-byte file gives "FileSystem = 12.50 KB", then ", Pinboard (Not found)".
const MeasuredFile kMeasuredFiles[] = {
    { suite::kFileSystemDatabase.file, "FileSystem = %.2f KB", "FileSystem (Not found)" },
    { suite::kPinBoardDatabase.file, ", Pinboard = %.2f KB", ", Pinboard (Not found)" },
    { suite::kThumbStore.file, ", Thumbs = %.2f KB", ", Thumbs (Not found)" },
    { suite::kExplorerScoreFile, ", KR Score = %.2f KB", ", KR Score (Not found)" },
};

constexpr const char* kExeDateFormat = "%a, %b %d, %Y %H:%M:%S";

// What a file search finds at path; nothing when there is no such file.
std::optional<WIN32_FIND_DATA> FindOneFile(LPCSTR path)
{
    WIN32_FIND_DATA data {};
    HANDLE find = FindFirstFile(path, &data);
    if (find == INVALID_HANDLE_VALUE)
        return std::nullopt;
    // Only the first match is wanted, so the search is closed at once.
    FindClose(find);
    return data;
}

// A program file, under its Windows name or, as programs here carry no ".exe", without it.
std::optional<WIN32_FIND_DATA> FindProgramFile(std::string_view path)
{
    if (auto data = FindOneFile(std::string(path).c_str()))
        return data;
    // The full name is tried first; "x.exe" then falls back to "x", while a bare ".exe" is not
    // stripped.
    if (path.size() > 4 && path.ends_with(".exe"))
        return FindOneFile(std::string(path.substr(0, path.size() - 4)).c_str());
    return std::nullopt;
}

void AppendExeDate(CString& text, std::string_view program, const char* label)
{
    if (const auto data = FindProgramFile(program))
        text.AppendFormat("%s: %s", label, CTime(data->ftLastWriteTime).Format(kExeDateFormat).c_str());
    else
        text.AppendFormat("%s (Not Found)", label);
}

} // namespace

void GetDatabaseSizes(CString& text)
{
    CString sizes;
    for (const auto& file : kMeasuredFiles) {
        if (const auto data = FindOneFile(file.path))
            sizes.AppendFormat(file.found, static_cast<double>(data->nFileSizeLow) / 1024.0);
        else
            sizes += file.missing;
    }
    text = sizes;
}

void GetExeDates(CString& text)
{
    CString dates;
    AppendExeDate(dates, suite::kExplorerProgram, "Korrel");
    // The leading line break puts the second program's date on its own line.
    AppendExeDate(dates, suite::kBrowserProgram, "\nQUIB Zolt");
    text = dates;
}

void GetExplorerScore(CString& text)
{
    const auto score = suite::ReadHelpScore(suite::kExplorerScoreFile);
    // When no score file is read, "Not Available" takes the place of the rank and timer.
    if (!score) {
        text = "Not Available";
        return;
    }
    const CString rank = suite::SkillRankText(score->Known(), score->Total(), score->Percentage());
    const CString timer = CTimeSpan(score->ShownUsageSeconds()).Format("%D/%H/%M");
    text.Format("%s Timer: %s", rank.c_str(), timer.c_str());
}

} // namespace feedback

#include "fslib/PlatformTypes.h"
#include "fslib/scan/ProtectedFolders.h"

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/host/HostServices.h"
#include "fslib/scan/HeldBySuite.h"
#include "fslib/scan/WhereItLeads.h"
#include "fslib/util/TextCase.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Environment.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

CString GetWindowsFolder()
{
    static CString folder = [] {
        char buffer[260] = {};
        UINT length = ::GetWindowsDirectory(buffer, sizeof buffer);
        return length < sizeof buffer ? CString(buffer) : CString();
    }();
    return folder;
}

int CompareNamesNoCase(const CString& a, const CString& b)
{
    return ::lstrcmpi(a.c_str(), b.c_str());
}

std::vector<CString> SuiteOwnFolders()
{
    std::vector<std::string> hostFolders;
    if (std::string dataRoot = win32::DataRoot(); !dataRoot.empty())
        hostFolders.push_back(std::move(dataRoot));
    for (const auto& drive : win32::DriveTable())
        hostFolders.push_back(drive.hostRoot);
    std::vector<CString> folders;
    for (const std::string& host : hostFolders) {
        for (const std::string& path : win32::WindowsPathsOfHost(host)) {
            // "X:\" is a drive's own root, which is no folder of another drive.
            if (path.size() <= 3)
                continue;
            const bool known = std::any_of(
                folders.begin(), folders.end(), [&](const CString& folder) { return folder.view() == path; });
            if (!known)
                folders.emplace_back(path);
        }
    }
    return folders;
}

namespace {

CString ReadShellFolder(const char* value)
{
    HKEY key = nullptr;
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
            KEY_READ, &key)
        != LONG(ERROR_SUCCESS))
        return {};
    char data[500] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    LONG result = ::RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    ::RegCloseKey(key);
    if (result != LONG(ERROR_SUCCESS))
        return {};
    data[sizeof data - 1] = 0;
    return CString(data);
}

// A shell folder as the registry names it: asked for at every folder listing, read once for
// each generation of the registry.
CString ShellFolder(bool favorites)
{
    struct Known {
        std::uint64_t generation = 0;
        bool read = false;
        CString favorites;
        CString recent;
    };
    static std::mutex knownMutex;
    static Known known;
    const std::uint64_t generation = win32::RegistryGeneration();
    std::lock_guard lock(knownMutex);
    if (!known.read || known.generation != generation) {
        known.favorites = ReadShellFolder("Favorites");
        known.recent = ReadShellFolder("Recent");
        known.generation = generation;
        known.read = true;
    }
    return favorites ? known.favorites : known.recent;
}

// The folder a registry value names, or empty.
CString FolderFromValue(DWORD type, const BYTE* data, DWORD size)
{
    if (size == 0)
        return {};
    CString text(reinterpret_cast<const char*>(data), int(strnlen(reinterpret_cast<const char*>(data), size)));
    bool driveText = type == REG_SZ && text.GetLength() > 1 && text.GetAt(1) == ':';
    bool quotedPath = size >= 3 && data[2] == ':';
    if (!driveText && !quotedPath)
        return {};
    int cut = -1;
    if (!text.IsEmpty() && text.GetAt(0) == '"') {
        text = text.Mid(1);
        cut = text.ReverseFind('"');
    } else {
        int lastBackslash = text.ReverseFind('\\');
        if (lastBackslash >= 0) {
            cut = text.Find(' ', lastBackslash);
            if (cut < 0)
                cut = text.GetLength();
        }
    }
    if (cut != 0 && cut != 2 && cut != 3)
        text = cut < 0 ? CString() : text.Left(cut);
    if (text.IsEmpty() || text.GetLength() == 2 || text.GetLength() == 3)
        return {};
    if (int comma = text.Find(','); comma >= 0)
        text = text.Left(comma);
    while (text.GetLength() > 3 && (text.GetAt(text.GetLength() - 1) == '\\' || text.GetAt(text.GetLength() - 1) == '/'))
        text = text.Left(text.GetLength() - 1);
    DWORD attributes = ::GetFileAttributes(text);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return {};
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return text;
    int lastBackslash = text.ReverseFind('\\');
    return lastBackslash < 0 ? CString() : text.Left(lastBackslash);
}

// One protected-folder question: the folder text it was matched by (its last name is what the
// question names), its case flag, and the program folder entry it marks on "do not ask again".
struct Question {
    CString compared;
    int caseFlag = 1;
    ProgramFolderEntry* programFolder = nullptr;
};

bool Marked(const ProgramFolderEntry& entry, int userLevel)
{
    return userLevel != 0 ? entry.runMarker != 0 : entry.lastingMarker != 0;
}

// 0 go on, 1 refused; a program folder is marked on "do not ask again".
int Ask(const Question& question, int userLevel)
{
    int slash = question.compared.ReverseFind('\\');
    CString name = slash < 0 ? question.compared : question.compared.Mid(slash + 1);
    CDialogProtectedFolderInt dialog(name, question.caseFlag, userLevel, nullptr);
    int answer = dialog.DoModal();
    if (answer == fslib::AnswerYesToAll && question.programFolder != nullptr) {
        if (userLevel != 0)
            question.programFolder->runMarker = 1;
        else
            question.programFolder->lastingMarker = 1;
    }
    return (answer == fslib::AnswerYes || answer == fslib::AnswerYesToAll) ? 0 : 1;
}

} // namespace

CString FileSystemRoot::GetFavoritesFolder()
{
    return ShellFolder(true);
}

CString FileSystemRoot::GetRecentFolder()
{
    return ShellFolder(false);
}

void FileSystemRoot::ReadProgramKeys(HKEY key, std::vector<CString>& paths)
{
    for (DWORD index = 0;; ++index) {
        char name[260] = {};
        DWORD nameSize = sizeof name;
        LONG result = ::RegEnumKeyEx(key, index, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (result == LONG(ERROR_NO_MORE_ITEMS))
            break;
        if (result != LONG(ERROR_SUCCESS))
            continue;
        HKEY subKey = nullptr;
        if (::RegOpenKeyEx(key, name, 0, KEY_READ, &subKey) != LONG(ERROR_SUCCESS))
            continue;
        for (DWORD value = 0;; ++value) {
            char valueName[260] = {};
            DWORD valueNameSize = sizeof valueName;
            BYTE data[260] = {};
            DWORD dataSize = sizeof data;
            DWORD type = 0;
            result = ::RegEnumValue(subKey, value, valueName, &valueNameSize, nullptr, &type, data, &dataSize);
            if (result == LONG(ERROR_NO_MORE_ITEMS))
                break;
            if (result != LONG(ERROR_SUCCESS))
                continue;
            CString folder = FolderFromValue(type, data, std::min<DWORD>(dataSize, sizeof data));
            if (!folder.IsEmpty())
                paths.push_back(folder);
        }
        ReadProgramKeys(subKey, paths);
        ::RegCloseKey(subKey);
    }
}

void FileSystemRoot::BuildProgramTable()
{
    HKEY software = nullptr;
    if (::RegOpenKeyEx(HKEY_LOCAL_MACHINE, "SOFTWARE", 0, KEY_READ, &software) == LONG(ERROR_SUCCESS)) {
        std::vector<CString> paths;
        ReadProgramKeys(software, paths);
        ::RegCloseKey(software);
        std::stable_sort(paths.begin(), paths.end(),
            [](const CString& a, const CString& b) { return CompareNamesNoCase(a, b) < 0; });
        m_programFolders.clear();
        for (const CString& path : paths) {
            if (!m_programFolders.empty() && fslib::EqualsNoCase(m_programFolders.back().path.view(), path.view()))
                continue;
            ProgramFolderEntry entry { path, 0, 0 };
            for (const auto& stored : m_storedProgramFolders) {
                if (fslib::EqualsNoCase(stored.path.view(), path.view()))
                    entry.lastingMarker = stored.lastingMarker;
            }
            m_programFolders.push_back(entry);
        }
    } else {
        // Without a registry to read, the folders the database remembered (and their markers)
        // are kept rather than forgotten.
        m_programFolders = m_storedProgramFolders;
    }
    m_fixedFolders.clear();
    for (const char* folder : { "c:\\multimedia files", "c:\\program files", "c:\\scrapyard" })
        m_fixedFolders.push_back({ folder, 0, 0 });
    m_fixedFolders.push_back({ GetWindowsFolder(), 0, 0 });
}

namespace {

// The tables a check reads: the program's (its first root's), whichever root is given.
struct ProtectionTables {
    std::vector<ProgramFolderEntry> fixed;
    // The suite's own folders: guarded as the path or a folder above it, never for lying below a
    // folder the change is made in (the home folder holds the data root, and its files are the
    // person's).
    std::vector<CString> suite;
    std::vector<ProgramFolderEntry>* programs = nullptr;
    int userLevel = 0;
};

// The passes over a path's text: the path and each folder above it against the fixed and the
// suite's folders, then against the program folders; with `inside`, the protected folders below
// the path. The question of the first folder that matched, or nothing.
std::optional<Question> FindInPathText(const CString& path, ProtectionTables& tables, int inside)
{
    // The path and each folder above it, the bare drive left out.
    std::vector<CString> chain;
    for (CString text = path;;) {
        chain.push_back(text);
        int slash = text.ReverseFind('\\');
        if (slash < 0)
            break;
        text = text.Left(slash);
        if (text.Find('\\') < 0)
            break;
    }
    for (const CString& text : chain) {
        for (const auto& folder : tables.fixed) {
            if (!folder.path.IsEmpty() && fslib::EqualsNoCase(text.view(), folder.path.view()))
                return Question { text, 1, nullptr };
        }
        for (const CString& folder : tables.suite) {
            if (fslib::EqualsNoCase(text.view(), folder.view()))
                return Question { text, 1, nullptr };
        }
    }
    for (const CString& text : chain) {
        for (auto& folder : *tables.programs) {
            if (!Marked(folder, tables.userLevel) && fslib::EqualsNoCase(text.view(), folder.path.view()))
                return Question { text, 0, &folder };
        }
    }
    if (!inside)
        return std::nullopt;
    // Folders inside the path, compared without regard to case: "C:\" holds "c:\program files",
    // "C:\Program" holds nothing of it.
    auto holds = [&path](const CString& folder) {
        return folder.GetLength() > path.GetLength() && folder.GetAt(path.GetLength()) == '\\'
            && fslib::StartsWithNoCase(folder.view(), path.view());
    };
    for (const auto& folder : tables.fixed) {
        if (!folder.path.IsEmpty() && holds(folder.path))
            return Question { path, 1, nullptr };
    }
    for (auto& folder : *tables.programs) {
        if (!Marked(folder, tables.userLevel) && holds(folder.path))
            return Question { path, 0, &folder };
    }
    return std::nullopt;
}

CString WithoutTrailingBackslash(const CString& path)
{
    if (path.GetLength() > 0 && path.GetAt(path.GetLength() - 1) == '\\')
        return path.Left(path.GetLength() - 1);
    return path;
}

std::optional<ProtectionTables> TablesFor(FileSystemRoot* root)
{
    FileSystemRoot* tables = FileSystemRoot::ProtectionRoot();
    if (!tables)
        tables = root;
    if (!tables)
        return std::nullopt;
    ProtectionTables read;
    read.userLevel = root ? root->GetUserLevel() : tables->GetUserLevel();
    read.fixed = tables->GetFixedFolders();
    read.suite = SuiteOwnFolders();
    read.programs = &tables->GetProgramFolders();
    return read;
}

// The question the path is asked about, or nothing: by its text, then by where it really leads
// (through a link, or into one drive's folder through another drive, the folder reached is the
// one guarded). `whole`: the path is the item changed whole (deleted, moved, renamed, replaced), so
// one of the suite's folders below it is taken with it.
std::optional<Question> FindQuestion(const CString& givenPath, ProtectionTables& tables, int inside, bool whole)
{
    const CString path = WithoutTrailingBackslash(givenPath);
    if (std::optional<Question> question = FindInPathText(path, tables, inside))
        return question;
    const std::string place = fslib::HostPlaceOf(path);
    if (place.empty())
        return std::nullopt;
    const std::vector<fslib::SuiteHostFolder> suite = fslib::SuiteHostFolders();
    if (std::optional<fslib::SuiteHostFolder> entered = fslib::SuiteFolderEntered(suite, fslib::DriveLetterOf(path), place))
        return Question { entered->name, 1, nullptr };
    if (whole && fslib::SuiteFolderBelow(suite, place))
        return Question { path, 1, nullptr };
    const std::optional<CString> home = fslib::HomePathOf(suite, place);
    if (!home || fslib::EqualsNoCase(home->view(), path.view()))
        return std::nullopt;
    return FindInPathText(*home, tables, inside);
}

bool SameQuestion(const Question& a, const Question& b)
{
    return a.caseFlag == b.caseFlag && fslib::EqualsNoCase(a.compared.view(), b.compared.view());
}

// The folders reached below a drop target that the user let the open group of file operations
// into: each is asked about once per group.
std::vector<Question>& AcceptedInGroup()
{
    static std::vector<Question> accepted;
    return accepted;
}

} // namespace

int CheckProtectedPath(const CString& givenPath, FileSystemRoot* root, int inside)
{
    std::optional<ProtectionTables> tables = TablesFor(root);
    if (!tables)
        return 0;
    const std::optional<Question> question = FindQuestion(givenPath, *tables, inside, false);
    return question ? Ask(*question, tables->userLevel) : 0;
}

int CheckHoldsSuiteFolder(const CString& givenPath, FileSystemRoot* root)
{
    const CString path = WithoutTrailingBackslash(givenPath);
    const std::string place = fslib::HostPlaceOf(path);
    if (place.empty() || !fslib::SuiteFolderBelow(fslib::SuiteHostFolders(), place))
        return 0;
    std::optional<ProtectionTables> tables = TablesFor(root);
    return tables ? Ask(Question { path, 1, nullptr }, tables->userLevel) : 0;
}

int CheckReachedFolders(std::span<const ReachedFolder> folders, const CString& dropTarget, FileSystemRoot* root)
{
    if (folders.empty())
        return 0;
    std::optional<ProtectionTables> tables = TablesFor(root);
    if (!tables)
        return 0;
    // The drop target's own question is its caller's.
    const std::optional<Question> dropQuestion = FindQuestion(dropTarget, *tables, 0, false);
    std::vector<Question>& accepted = AcceptedInGroup();
    for (const ReachedFolder& folder : folders) {
        const std::optional<Question> question = folder.made
            ? FindInPathText(WithoutTrailingBackslash(folder.path), *tables, 0)
            : FindQuestion(folder.path, *tables, folder.replaced ? 1 : 0, folder.replaced);
        if (!question || (dropQuestion && SameQuestion(*question, *dropQuestion)))
            continue;
        if (std::any_of(accepted.begin(), accepted.end(), [&](const Question& known) { return SameQuestion(known, *question); }))
            continue;
        if (Ask(*question, tables->userLevel) != 0)
            return 1;
        accepted.push_back(Question { question->compared, question->caseFlag, nullptr });
    }
    return 0;
}

void ForgetReachedFolderAnswers()
{
    AcceptedInGroup().clear();
}

int CheckHeldBySuite(const CString& path)
{
    std::optional<fslib::HeldItemTaken> taken = fslib::HeldItemTakenBy(path);
    if (!taken)
        return 0;
    fslib::Host().HeldItemRefused(fslib::HeldItemRefusal(path, *taken));
    return 1;
}

int CFileElement::CheckProtected(int inside)
{
    return CheckProtectedPath(GetPath(), m_root, inside);
}

#include "fslib/PlatformTypes.h"
#include "fslib/database/FileSystemRoot.h"

#include "fslib/tree/CommandCodes.h"
#include "fslib/categorised/FileCategoriser.h"
#include "fslib/tree/FileConfigElement.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileFilter.h"
#include "fslib/host/HostServices.h"
#include "fslib/database/DatabaseStamp.h"
#include "fslib/database/LargeBlocks.h"
#include "fslib/util/PathText.h"
#include "fslib/util/TextCase.h"
#include "fslib/virtual/VirtualFileElement.h"
#include "fslib/database/ZyArchive.h"

#include "platform/core/CArchive.h"
#include "platform/core/CFile.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"
#include "platform/win32/WholeFile.h"

#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <limits>
#include <new>
#include <optional>
#include <random>

namespace {

// More keys than a run can use: no host makes anywhere near this many elements.
constexpr LONG kKeysLeftAtLoad = LONG(1) << 24;

// The living root that built the protected-folder tables: when it goes (a program that starts
// anew), the next root made builds them in its place.
FileSystemRoot* g_protectionRoot = nullptr;

} // namespace

void FileSystemRoot::ForgetFirstRoot()
{
    g_protectionRoot = nullptr;
}

FileSystemRoot::FileSystemRoot(int kind, const CString& name, const CString& storeName)
    : FileSystemRoot(kind, name, ReadOnly {}, storeName)
{
    FinishOpening();
}

FileSystemRoot::FileSystemRoot(int kind, const CString& name, ReadOnly read, const CString& storeName)
    : m_name(name)
    , m_storeName(!storeName.IsEmpty() ? storeName : CString(kind == kListDrives ? "file-system database" : "clipboard store"))
    , m_filter(std::make_unique<CFileFilter>())
    , m_givenKind(kind)
    , m_bound(false)
    , m_stopReading(read.stop)
{
    m_root = this;
    m_ownerKey = -1;
    m_kind = kListCategoriser;

    CString path = GetDatabasePath();
    if (LoadDatabase(path)) {
        m_loadState = LoadState::Loaded;
        m_kind = kind;
        m_lastingNextFreeKey = m_nextFreeKey;
        m_diskStamp = fslib::DatabaseStamp::Of(path);
        m_diskEditMark = EditMark();
    }
    m_stopReading = nullptr;
}

void FileSystemRoot::FinishOpening()
{
    m_bound = true;
    if (m_loadState != LoadState::Loaded) {
        const CString path = GetDatabasePath();
        // Whatever stands where the database belongs and cannot be read (damaged bytes, a file
        // without permission, a folder) goes aside, so that the new tree can be saved there.
        if (m_loadState != LoadState::NoFile) {
            // What reading it took (a large file's elements) is handed back before the new tree
            // is made, not kept for the rest of the run.
            fslib::ReleaseFreeElementMemory();
            if (KeepAside(path)) {
                m_loadState = LoadState::Damaged;
                fslib::Host().DatabaseUnread(StoreNamed(path) + " could not be read (" + m_problem + "). It was kept as \"" + PathForPeople(m_asidePath) + "\" and a new one was started.");
            } else {
                m_loadState = LoadState::Unreadable;
                m_keepUnreadable = true;
                fslib::Host().DatabaseUnread(StoreNamed(path) + " could not be read (" + m_problem + "). It was left as it is, and what is changed until the program ends will not be saved.");
            }
        }
        Init(m_givenKind, this, nullptr);
    } else if (m_givenKind == kListDrives) {
        // A saved tree keeps its drives, also one that is gone; a drive added to the system since
        // (the drive table) is added now, in every program that reads the tree.
        AddDrivesNotListed();
    }

    if (!g_protectionRoot) {
        m_firstRoot = true;
        g_protectionRoot = this;
        BuildProgramTable();
        ReadExclusions("Exclusion.txt");
    }
    if (m_givenKind != kListClipboard)
        ScanUserFolder(nullptr, this);
}

FileSystemRoot::FileSystemRoot(int kind, std::span<const BYTE> bytes, Detached)
    : m_filter(std::make_unique<CFileFilter>())
    , m_givenKind(kind)
    , m_bound(false)
{
    m_root = this;
    if (LoadBytes(bytes)) {
        m_loadState = LoadState::Loaded;
        m_kind = kind;
    } else {
        Init(kind, this, nullptr);
    }
    m_firstRoot = true;
    m_programFolders = m_storedProgramFolders;
}

CString FileSystemRoot::StoreNamed(const CString& path) const
{
    return "The " + m_storeName + " \"" + PathForPeople(path) + "\"";
}

std::unique_ptr<FileSystemRoot> FileSystemRoot::FromBytes(int kind, std::span<const BYTE> bytes)
{
    return std::unique_ptr<FileSystemRoot>(new FileSystemRoot(kind, bytes, Detached {}));
}

FileSystemRoot* FileSystemRoot::ProtectionRoot()
{
    return g_protectionRoot;
}

FileSystemRoot::~FileSystemRoot()
{
    if (g_protectionRoot == this)
        g_protectionRoot = nullptr;
    if (m_bound)
        SaveDatabase();
    m_treeListeners.clear(); // nobody is told of the tree's end
    DeleteAllChildren();
    m_attachment.reset();
}

namespace {

// An open regular file read from its start through an archive's buffer: a load holds a buffer's
// worth of the file, never the whole of it.
class DatabaseReader : public CFile {
public:
    DatabaseReader(std::FILE* file, ULONGLONG length)
        : m_file(file)
        , m_length(length)
    {
    }
    bool IsOpen() const override { return true; }
    UINT Read(void* buffer, UINT count) override
    {
        const std::size_t got = std::fread(buffer, 1, count, m_file);
        m_position += got;
        return UINT(got);
    }
    BOOL Write(const void*, UINT) override { return FALSE; }
    BOOL Flush() override { return TRUE; }
    void Close() override { }
    void Abort() override { }
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_length; }
    bool ReadFailed() const { return std::ferror(m_file) != 0; }

private:
    std::FILE* m_file;
    ULONGLONG m_length;
    ULONGLONG m_position = 0;
};

// Class tag, kind, key, attributes, three times and the size (48), a name of one character in
// its text (2), sub-folder state and parent key (8), an empty element configuration (24) and the
// children flag (4).
constexpr ULONGLONG kSmallestElementRecord = 86;

// Large enough that reading the file costs a few hundred calls for a million elements.
constexpr int kLoadBufferBytes = 1 << 20;

// The most elements the key table is made for before a record is read: the largest trees of a
// home PC fit (a table of about 130 MB at most), and a file of many gigabytes or a huge key
// counter asks for no more; a larger tree grows the table as its records are read.
constexpr std::size_t kMostElementsReserved = std::size_t(1) << 22;

// A file that may hold this many elements is read with their memory made ready ahead (some tens
// of megabytes); a smaller one is read before a helper thread would have started.
constexpr std::size_t kElementsWorthMemoryAhead = 100'000;

// The database's texts are names, paths and type descriptions: a text claiming more than this is
// damage, refused before it is read into memory.
constexpr ULONGLONG kLongestStoredText = 1 << 20;

} // namespace

bool FileSystemRoot::LoadDatabase(const CString& path)
{
    std::FILE* file = ::OpenFile(path, "rb");
    const auto size = file ? win32::RegularFileSize(file) : std::nullopt;
    if (!size) {
        if (file)
            std::fclose(file);
        // Only a file that is surely not there means a new tree; any other failure (no
        // permission, no handles left, an I/O error, no regular file) leaves it to be kept.
        if (::GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES
            && (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND))
            return false;
        m_loadState = LoadState::Unreadable;
        m_problem = "it could not be opened or read";
        return false;
    }
    std::setvbuf(file, nullptr, _IONBF, 0); // the archive's buffer is the only one
    DatabaseReader reader(file, *size);
    const bool loaded = LoadFrom(reader, *size, kLoadBufferBytes);
    const bool readFailed = reader.ReadFailed();
    std::fclose(file);
    if (readFailed) {
        if (loaded)
            StartOver();
        m_loadState = LoadState::Unreadable;
        m_problem = "it could not be read";
        return false;
    }
    return loaded;
}

bool FileSystemRoot::LoadBytes(std::span<const BYTE> bytes)
{
    CMemFile file { bytes };
    return LoadFrom(file, bytes.size(), 4096);
}

bool FileSystemRoot::LoadFrom(CFile& file, ULONGLONG size, int bufferBytes)
{
    CArchive archive(&file, CArchive::load, bufferBytes);
    archive.SetLongestText(kLongestStoredText);
    ZyArchive zar(archive, this);
    // An element record takes at least kSmallestElementRecord bytes, so the file cannot hold
    // more elements than this: the key table is made once, no larger than it must be.
    const auto mostElements = std::size_t(std::min<ULONGLONG>(size / kSmallestElementRecord, kMostElementsReserved));
    try {
        // A large tree's elements get their memory ready on another core while the file is read.
        std::optional<fslib::ElementMemoryAhead> ahead;
        if (mostElements >= kElementsWorthMemoryAhead)
            ahead.emplace(sizeof(CFileElement));
        ReadDatabase(zar, m_givenKind, mostElements);
    } catch (const std::bad_alloc&) {
        // What the file claims needs more memory than there is: no tree this run can hold.
        zar.Fail("there is not enough memory to read it");
    }
    if (!zar.Failed() && archive.Remaining() != 0)
        zar.Fail("bytes follow the end of the database");
    if (zar.Failed()) {
        m_problem = zar.GetReason();
        m_loadState = LoadState::Damaged;
        archive.Abort();
        StartOver();
        return false;
    }
    archive.Close();
    return true;
}

void FileSystemRoot::ReadDatabase(ZyArchive& zar, int kind, std::size_t mostElements)
{
    CArchive& ar = zar.Archive();
    ar >> m_nextFreeKey;
    if (zar.Failed())
        return;
    if (m_nextFreeKey < 0) {
        zar.Fail("the next free key is negative");
        return;
    }
    // A counter this close to its end would run out within a run, and every element after it
    // would have no key: the tree is of no use, as if it were damaged.
    if (m_nextFreeKey > std::numeric_limits<LONG>::max() - kKeysLeftAtLoad) {
        zar.Fail("the key counter cannot give out more keys");
        return;
    }
    // A counter far beyond the elements the table is made for leaves the keys to a hash table.
    m_keys.Reserve(mostElements, m_nextFreeKey);
    Load(zar);
    if (zar.Failed())
        return;
    // The kind is given by the program, not stored; only the drives tree stores its filter.
    if (kind == kListDrives) {
        m_filter->Serialize(ar);
        if (zar.Failed())
            return;
    }
    ar >> m_userLevel;
    DWORD count = 0;
    ar >> count;
    if (zar.Failed() || !ar.EnsureAvailable(ULONGLONG(count) * 5))
        return;
    m_storedProgramFolders.clear();
    for (DWORD i = 0; i < count; ++i) {
        ProgramFolderEntry entry;
        ar >> entry.path >> entry.lastingMarker;
        if (zar.Failed())
            return;
        m_storedProgramFolders.push_back(std::move(entry));
    }
}

void FileSystemRoot::StartOver()
{
    DeleteAllChildren();
    m_configs.clear();
    m_attachment.reset();
    m_keys.Clear();
    m_nextFreeKey = 0;
    m_filter = std::make_unique<CFileFilter>();
    m_userLevel = 1;
    m_storedProgramFolders.clear();
}

namespace {

// Far more damaged copies than a user meets; past them the file stays where it is.
constexpr int kMostAsideNames = 1000;

constexpr const char* kDamagedSuffix = "bad";
constexpr const char* kOtherProgramsSuffix = "other";

// "<path>.bad", then "<path>.2.bad", "<path>.3.bad"... (or ".other").
CString AsideName(const CString& path, int number, const char* suffix = kDamagedSuffix)
{
    return number == 1 ? path + "." + suffix : path + "." + std::to_string(number) + "." + suffix;
}

// The configuration block of the top container that names the last save holding a person's
// change: a fresh mark at each such save, carried unchanged by every save that only refreshed
// what was read. Programs that do not know it keep it as any other block.
constexpr const char* kEditMarkBlock = "TVK_USER_EDIT";
constexpr int kEditMarkVersion = 1;
constexpr std::size_t kEditMarkLength = 16;

CString NewEditMark()
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::random_device source;
    std::string mark;
    while (mark.size() < kEditMarkLength)
        mark += kDigits[source() % 16];
    return CString(mark);
}

// The system's text for an error, fit to stand inside a sentence.
CString AsideErrorWords(DWORD error)
{
    std::string text = ::SystemErrorText(error);
    while (!text.empty() && text.back() == '.')
        text.pop_back();
    return text.empty() ? CString("error " + std::to_string(error)) : CString(text);
}

} // namespace

bool FileSystemRoot::KeepAside(const CString& path)
{
    // Every damaged copy is kept under a name of its own: an earlier one may be the only copy of
    // the user's drives and settings. Whatever already stands at a name (a copy kept before, a
    // read-only file, a folder, a pipe) moves the file on to the next name, never blocks it.
    for (int number = 1; number <= kMostAsideNames; ++number) {
        const CString aside = AsideName(path, number);
        if (::MoveFileEx(path, aside, 0)) {
            m_asidePath = aside;
            return true;
        }
        const DWORD error = ::GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            m_problem += ", and it could not be kept aside as \"" + PathForPeople(aside) + "\" (" + AsideErrorWords(error)
                + ")";
            return false;
        }
    }
    m_problem += ", and no free name was left to keep it aside (\"" + PathForPeople(AsideName(path, 1)) + "\" to \""
        + GetFileNameFromPath(AsideName(path, kMostAsideNames)) + "\" are taken)";
    return false;
}

CString FileSystemRoot::EditMark() const
{
    CFileConfigElement block(kEditMarkBlock, kEditMarkVersion, 0);
    if (LoadConfig(block) != 0 || block.GetBytes().empty())
        return {};
    return CString(std::string(reinterpret_cast<const char*>(block.GetBytes().data()), block.GetBytes().size()));
}

std::optional<CString> FileSystemRoot::EditMarkOnDisk() const
{
    // Read as a tree read ahead is: nothing is told, moved or saved.
    const FileSystemRoot other(m_givenKind, m_name, ReadOnly {});
    if (other.GetLoadState() != LoadState::Loaded)
        return std::nullopt;
    return other.EditMark();
}

namespace {

// Collects what an archive writes in one growing block that is handed over without a copy.
class ByteSink : public CFile {
public:
    explicit ByteSink(std::size_t expected) { m_bytes.reserve(expected); }
    bool IsOpen() const override { return true; }
    BOOL Write(const void* buffer, UINT count) override
    {
        auto* bytes = static_cast<const BYTE*>(buffer);
        m_bytes.insert(m_bytes.end(), bytes, bytes + count);
        return TRUE;
    }
    BOOL Flush() override { return TRUE; }
    void Close() override { }
    void Abort() override { }
    ULONGLONG GetPosition() const override { return m_bytes.size(); }
    ULONGLONG GetLength() const override { return m_bytes.size(); }
    const fslib::LargeBytes& Bytes() const { return m_bytes; }

private:
    fslib::LargeBytes m_bytes;
};

// Takes what an archive writes and compares it with the database file's bytes as they come; from
// the first piece that differs on, it writes the new database beside the old one instead
// (ReplaceFileContents piece by piece): the tree is written out once, a save that changes
// nothing writes nothing, and a save that changes something never holds the whole file in
// memory.
class DatabaseSave : public CFile {
public:
    // `keepOther`: the file is another program's, kept under a free name before anything is
    // written over it (KeptAs).
    DatabaseSave(const CString& path, std::FILE* old, bool keepOther)
        : m_path(path)
        , m_keepOther(keepOther)
        , m_old(old)
    {
        if (m_old)
            std::setvbuf(m_old, nullptr, _IOFBF, 1 << 20);
    }
    bool IsOpen() const override { return true; }
    BOOL Write(const void* buffer, UINT count) override
    {
        auto* bytes = static_cast<const BYTE*>(buffer);
        if (!m_replacement && !SameAsOld(bytes, count) && !StartWriting(m_position))
            return FALSE;
        m_position += count;
        return !m_replacement || m_replacement->Write(bytes, count) ? TRUE : FALSE;
    }
    BOOL Flush() override { return TRUE; }
    void Close() override { }
    void Abort() override { }
    ULONGLONG GetPosition() const override { return m_position; }
    ULONGLONG GetLength() const override { return m_position; }
    // Whether a new file was begun (the old one did not hold the tree's bytes).
    bool Wrote() const { return m_replacement.has_value(); }
    // Where the other program's file was kept; empty when it was not.
    const CString& KeptAs() const { return m_keptAs; }
    // After the whole tree was taken: true when the file already held exactly its bytes, or the
    // new file is in its place.
    bool Finish()
    {
        // Every byte was the old file's: it needs writing only when it holds more.
        if (!m_replacement && m_old && std::fgetc(m_old) == EOF && !std::ferror(m_old))
            return true;
        if (!m_replacement && !StartWriting(m_position))
            return false;
        return m_replacement->Commit();
    }

private:
    bool SameAsOld(const BYTE* bytes, UINT count)
    {
        if (!m_old)
            return false;
        while (count > 0) {
            const std::size_t piece = std::min<std::size_t>(count, sizeof m_scratch);
            if (std::fread(m_scratch, 1, piece, m_old) != piece || std::memcmp(m_scratch, bytes, piece) != 0)
                return false;
            bytes += piece;
            count -= UINT(piece);
        }
        return true;
    }
    // The new file, begun with the `same` bytes the old one starts with (which the tree wrote
    // too).
    bool StartWriting(ULONGLONG same)
    {
        if (m_keepOther && !KeepCopy())
            return false;
        m_replacement.emplace(m_path);
        if (!m_replacement->IsOpen())
            return false;
        if (same == 0)
            return true;
        if (!m_old || std::fseek(m_old, 0, SEEK_SET) != 0)
            return false;
        while (same > 0) {
            const std::size_t piece = std::size_t(std::min<ULONGLONG>(same, sizeof m_scratch));
            if (std::fread(m_scratch, 1, piece, m_old) != piece || !m_replacement->Write(m_scratch, piece))
                return false;
            same -= piece;
        }
        return true;
    }

    // A copy of the file under a name of its own while the file itself stays in place until it
    // is replaced: a program loading it meanwhile never finds it missing. A copy kept before may
    // hold the only trace of a person's work: whatever stands at a name moves the copy on to the
    // next one, never goes.
    bool KeepCopy()
    {
        auto const from = win32::HostPathOf(m_path.view());
        if (!from)
            return false;
        for (int number = 1; number <= kMostAsideNames; ++number) {
            const CString copy = AsideName(m_path, number, kOtherProgramsSuffix);
            auto const to = win32::HostPathOf(copy.view(), win32::PathAccess::Write);
            if (!to)
                return false;
            // Neither a link nor a copy is ever made over what stands at the name.
            std::error_code error;
            std::filesystem::create_hard_link(*from, *to, error);
            if (error && error != std::errc::file_exists)
                std::filesystem::copy_file(*from, *to, std::filesystem::copy_options::none, error);
            if (!error) {
                m_keptAs = copy;
                return true;
            }
            if (error != std::errc::file_exists)
                return false;
        }
        return false;
    }

    CString m_path;
    bool m_keepOther;
    CString m_keptAs;
    std::FILE* m_old;
    std::optional<win32::FileReplacement> m_replacement;
    ULONGLONG m_position = 0;
    BYTE m_scratch[65536];
};

// Large enough that a million-element save costs a few hundred writes.
constexpr int kSaveBufferBytes = 1 << 20;

} // namespace

// The database written into memory: about a hundred bytes an element, so the block rarely
// moves while it fills. False when the archive failed.
static bool WriteToSink(FileSystemRoot& root, ByteSink& sink)
{
    CArchive archive(&sink, CArchive::store);
    root.WriteDatabase(archive);
    return archive.Close();
}

std::vector<BYTE> FileSystemRoot::DatabaseBytes()
{
    ByteSink sink(m_keys.GetCount() * 110 + 4096);
    if (!WriteToSink(*this, sink))
        return {};
    return std::vector<BYTE>(sink.Bytes().begin(), sink.Bytes().end());
}

bool FileSystemRoot::SaveUserChanges()
{
    if (!m_userChangeUntried || !m_bound)
        return true;
    m_userChangeUntried = false;
    return SaveDatabase();
}

bool FileSystemRoot::SaveDatabase()
{
    m_keptOtherPath.Empty();
    // The user was told at the start that this run's tree cannot be saved.
    if (m_keepUnreadable) {
        m_lastSave = SaveOutcome::Failed;
        return false;
    }
    CString path = GetDatabasePath();
    // Another program saved the file since this one read it (or saved it last). A tree that holds
    // nothing a person made since (only what a scan found) leaves it as it is: whatever it holds
    // is at least as much theirs.
    auto const onDisk = fslib::DatabaseStamp::Of(path);
    bool const savedByOther = onDisk && onDisk != m_diskStamp;
    if (savedByOther && !m_userChange) {
        m_lastSave = SaveOutcome::LeftOthers;
        return true;
    }
    // A person's change meets the other's: written over without a word when the other only
    // refreshed what this root read (the same person's save is its last), else kept beside and
    // told. A file whose mark cannot be read is kept.
    bool keepOther = false;
    if (savedByOther) {
        auto const otherMark = EditMarkOnDisk();
        keepOther = !otherMark || *otherMark != m_diskEditMark;
    }
    // A save that failed after keeping this very file keeps no second copy of it.
    CString keptBefore;
    if (keepOther && m_keptStamp && onDisk == m_keptStamp) {
        keepOther = false;
        keptBefore = m_keptStampPath;
    }
    if (m_userChange) {
        const CString mark = NewEditMark();
        CFileConfigElement block(kEditMarkBlock, kEditMarkVersion, mark.GetLength());
        block.SetData(mark.c_str());
        StoreConfig(block);
    }
    // Whatever changed in the tree, by the user or by a scan, changes the bytes it writes: a
    // file that holds exactly those bytes needs no writing.
    std::FILE* old = ::OpenFile(path, "rb");
    if (old && !win32::RegularFileSize(old)) {
        std::fclose(old);
        old = nullptr;
    }
    bool saved = false;
    bool wrote = false;
    CString keptAs;
    {
        auto save = std::make_unique<DatabaseSave>(path, old, keepOther);
        CArchive archive(save.get(), CArchive::store, kSaveBufferBytes);
        WriteDatabase(archive);
        saved = archive.Close() && save->Finish();
        wrote = save->Wrote();
        keptAs = save->KeptAs();
    }
    if (!keptAs.IsEmpty()) {
        m_keptStamp = onDisk;
        m_keptStampPath = keptAs;
    } else if (!keptBefore.IsEmpty() && wrote) {
        keptAs = keptBefore;
    }
    // What the next start reads when this save fails: the copy saved before, or none.
    const bool copyBefore = old != nullptr;
    if (old)
        std::fclose(old);
    if (saved) {
        m_diskStamp = fslib::DatabaseStamp::Of(path);
        m_diskEditMark = EditMark();
        m_userChange = false;
        m_userChangeUntried = false;
        m_lastSave = wrote ? SaveOutcome::Written : SaveOutcome::Unchanged;
        m_keptOtherPath = keptAs;
        if (!keptAs.IsEmpty())
            fslib::Host().DatabaseKeptOther(StoreNamed(path) + " was saved by another program after this one read it. This program's copy was saved in its "
                                                               "place, and the other program's was kept as \""
                + PathForPeople(keptAs) + "\".");
    } else {
        m_lastSave = SaveOutcome::Failed;
    }
    if (!saved) {
        m_problem = "it could not be written";
        // A save that fails again and again (a host saves before each hand-over and at the end)
        // is told once, until a save succeeds.
        if (!m_toldSaveFailed) {
            // What the next start finds there: a drives tree is made afresh from the drives, a
            // clipboard store starts empty.
            const char* next = copyBefore    ? "the copy saved before is kept as it was, and the next start opens it, without "
                                               "the changes made since."
                : m_givenKind == kListDrives ? "no copy of it was saved before, so the next start looks at your drives afresh."
                                             : "no copy of it was saved before, so the next start finds it empty.";
            fslib::Host().DatabaseProblem(StoreNamed(path) + " could not be saved; " + next);
        }
        m_toldSaveFailed = true;
        return false;
    }
    if (m_toldSaveFailed)
        fslib::Host().DatabaseSavedAfterFailure(PathForPeople(path));
    m_toldSaveFailed = false;
    m_lastingNextFreeKey = m_nextFreeKey;
    return true;
}

void FileSystemRoot::WriteDatabase(CArchive& ar)
{
    if (!ar.IsStoring())
        return;
    ar << m_nextFreeKey;
    Store(ar);
    if (m_kind == kListDrives)
        m_filter->Serialize(ar);
    ar << m_userLevel;
    // Only the first root of a program keeps the program folder table.
    const std::vector<ProgramFolderEntry> none;
    const auto& folders = m_firstRoot ? m_programFolders : none;
    ar << DWORD(folders.size());
    for (const auto& entry : folders)
        ar << entry.path << entry.lastingMarker;
}

int FileSystemRoot::Command(DWORD code, INT_PTR first, INT_PTR second)
{
    m_progressMarker.Check();
    int answer = FileElementList::Command(code, first, second);
    // After every command the progress log is left empty.
    m_progressMarker.Write({});
    return answer;
}

BOOL FileSystemRoot::Lookup(LONG key, CFileElement*& element) const
{
    element = m_keys.Find(key);
    return element != nullptr;
}

void FileSystemRoot::RemoveKey(LONG key)
{
    if (!m_treeListeners.empty()) {
        const CFileElement* element = m_keys.Find(key);
        NoteTreeChange(fslib::TreeChange::Removed, key, element ? element->GetParentKey() : -1);
    }
    m_keys.Remove(key);
}

void FileSystemRoot::AddTreeListener(fslib::TreeListener* listener)
{
    if (listener && std::find(m_treeListeners.begin(), m_treeListeners.end(), listener) == m_treeListeners.end())
        m_treeListeners.push_back(listener);
}

void FileSystemRoot::RemoveTreeListener(fslib::TreeListener* listener)
{
    std::erase(m_treeListeners, listener);
    if (m_treeListeners.empty())
        m_treeNotices.Take();
}

void FileSystemRoot::NoteTreeChange(fslib::TreeChange change, LONG key, LONG parentKey)
{
    if (!m_treeListeners.empty())
        m_treeNotices.Note(change, key, parentKey);
}

bool FileSystemRoot::DeliverTreeNotices()
{
    if (m_treeNotices.IsEmpty())
        return false;
    const std::vector<fslib::TreeNotice> notices = m_treeNotices.Take();
    // A listener may leave (or another come) while it is told.
    const std::vector<fslib::TreeListener*> listeners = m_treeListeners;
    for (fslib::TreeListener* listener : listeners) {
        if (std::find(m_treeListeners.begin(), m_treeListeners.end(), listener) != m_treeListeners.end())
            listener->OnTreeChanged(notices);
    }
    return true;
}

LONG FileSystemRoot::RegisterElement(CFileElement* element, LONG key)
{
    if (!element)
        return -1;
    if (key == -1) {
        if (m_nextFreeKey == std::numeric_limits<LONG>::max())
            return -1; // the counter is spent; keys are never given twice
        key = m_nextFreeKey++;
        element->m_key = key;
    }
    m_keys.Set(key, element);
    return key;
}

bool FileSystemRoot::RegisterLoaded(CFileElement* element, ZyArchive& ar)
{
    // Asked every few thousand elements: a fraction of a millisecond apart.
    constexpr std::size_t kElementsBetweenStopChecks = 4096;
    if (m_stopReading != nullptr && ++m_elementsRead % kElementsBetweenStopChecks == 0
        && m_stopReading->load(std::memory_order_relaxed))
        return ar.Fail("the read was stopped");
    LONG key = element->GetKey();
    if (key >= m_nextFreeKey)
        return ar.Fail("an element's key was never given out");
    if (!m_keys.Add(key, element))
        return ar.Fail("two elements have the same key");
    return true;
}

CFileFilter* FileSystemRoot::GetFilter() const
{
    return m_kind == kListDrives ? m_filter.get() : nullptr;
}

namespace {

// Whether the disk holds an item that the folder's children, as last read, do not list. Only a
// drive or a folder of one is read from the disk; a virtual folder's names are no host paths.
bool ListingMissesItemOnDisk(const CFileElement& folder, std::string_view name)
{
    if (folder.GetKind() != kKindDrive && folder.GetKind() != kKindFile)
        return false;
    return ::GetFileAttributes(folder.GetPath(true) + CString(name)) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

int FileSystemRoot::FindPath(const CString& path, CFileElement*& element)
{
    element = nullptr;
    FileElementList* list = this;
    CFileElement* folder = nullptr; // the one whose list is searched
    std::string_view rest = path.view();
    while (!rest.empty()) {
        auto separator = rest.find_first_of(":/\\");
        std::string_view component;
        if (separator == std::string_view::npos) {
            component = rest;
            rest = {};
        } else if (separator == 0) {
            rest.remove_prefix(1); // an empty component
            continue;
        } else if (rest[separator] == ':') {
            std::size_t end = std::min(separator + 2, rest.size());
            component = rest.substr(0, end);
            rest.remove_prefix(end);
        } else {
            component = rest.substr(0, separator);
            rest.remove_prefix(separator + 1);
        }
        if (!list) {
            element = nullptr;
            return 1;
        }
        CFileElement* found = list->FindChildByName(CString(component));
        // A folder left to be read (its drive did not answer, or it changed) is read before a
        // name is taken to be missing from it; the read waits no longer than the drive's bound.
        // So is a folder whose listing predates the name on disk: a listing kept in the database
        // may have been read while the item lay elsewhere (a move another run began and a kill
        // or a reset cut short), and the item is there again.
        if (!found && folder && !folder->IsMarkedForRefresh() && ListingMissesItemOnDisk(*folder, component))
            folder->MarkForRefresh();
        if (!found && folder && folder->IsMarkedForRefresh()) {
            folder->ExpandChildren();
            list = folder->GetChildList();
            found = list ? list->FindChildByName(CString(component)) : nullptr;
        }
        if (!found) {
            element = nullptr;
            return 1;
        }
        element = found;
        // Only separators left: the path ends here.
        if (rest.find_first_not_of(":/\\") == std::string_view::npos)
            break;
        if (!found->GetChildList()) {
            if (!found->IsDirectory()) {
                element = nullptr;
                return 1;
            }
            found->ExpandChildren();
        }
        folder = found;
        list = found->GetChildList();
    }
    return element ? 0 : 1;
}

CVirtualFileElement* FileSystemRoot::AddVirtualDrive(const CString& name)
{
    CVirtualFileElement* drive = AppendVirtualDrive(name);
    if (drive)
        NoteUserChange();
    return drive;
}

CVirtualFileElement* FileSystemRoot::AppendVirtualDrive(const CString& name)
{
    // The name becomes a folder of the user's own files; only a plain name can.
    if (!win32::IsValidNewWindowsName(name.view()))
        return nullptr;
    CVirtualFileElement* drive = CVirtualFileElement::CVirtualFileElementNamed(name, nullptr, this);
    for (POSITION pos = GetHeadPosition(); pos;) {
        CFileElement* child = GetNext(pos);
        if (child != drive && fslib::EqualsNoCase(child->GetDisplayNameRef().view(), name.view())) {
            delete drive;
            return nullptr;
        }
    }
    Append(drive);
    return drive;
}

void FileSystemRoot::WriteProgress(const CString& path)
{
    m_progressMarker.Write(path.view());
}

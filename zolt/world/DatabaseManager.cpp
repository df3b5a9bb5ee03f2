/*
 * Keeps the program's single tree root and answers the building's questions about it: which drive
 * is which floor, how each floor is decorated, which pictures hang on an element's walls, and
 * which names a personal drive may take. Floor numbers are positions among the root's children,
 * counted from 0 by walking the list from head to tail. Each query checks for a root first, so
 * before Init or Reset it returns its empty answer (0, -1, false or none). Decoration and pictures
 * live in each element's configuration, so they are written with the tree, and the settings record
 * is stored into the same root when user changes are saved.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/world/DatabaseManager.h"

#include "zolt/world/Config.h"
#include "zolt/common/DebugLog.h"
#include "suite/thumbs/ThumbDatabase.h"

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/database/TreeReadAhead.h"
#include "fslib/virtual/VirtualFileElement.h"

#include "platform/win32/Files.h"
#include "platform/win32/Errors.h"
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <ctime>

zoltDatabaseManager& TheDatabaseManager()
{
    // Built on the first call with the default database name; every caller shares this one
    // instance.
    static zoltDatabaseManager manager;
    return manager;
}

// The default source wraps std::rand, which Init seeds. m_config starts at the program's record,
// so FindUserDrive and SaveUserChanges work without a call to SetConfig.
zoltDatabaseManager::zoltDatabaseManager(CString databaseName)
    : m_databaseName(std::move(databaseName))
    , m_random([] { return std::rand(); })
    , m_config(&zoltConfig)
{
}

zoltDatabaseManager::~zoltDatabaseManager() = default;

bool zoltDatabaseManager::Init(fslib::TreeReadAhead* readAhead)
{
    std::unique_ptr<FileSystemRoot> root;
    // A read started ahead is used only when its kind and database name both match; otherwise a
    // fresh root is read.
    if (readAhead != nullptr && readAhead->Kind() == kListDrives && readAhead->Name() == m_databaseName)
        root = readAhead->Take();
    if (!root)
        root = std::make_unique<FileSystemRoot>(kListDrives, m_databaseName);
    m_root = std::move(root);
    // A drive added to the system since the tree was saved has its floor already: the root adds
    // it as it opens.
    UseThumbnailsWithRoot(m_root->GetLoadState() != FileSystemRoot::LoadState::Loaded);
    // Only the default source depends on this seed; a source set with SetRandomSource is not
    // affected.
    std::srand(unsigned(std::time(nullptr)));
    return true;
}

void zoltDatabaseManager::Close()
{
    m_root.reset();
}

bool zoltDatabaseManager::SaveUserChanges()
{
    // With no root, or no change made by a person, nothing is written and the call succeeds.
    if (!m_root || !m_root->HoldsUserChange())
        return true;
    // Until the person has given their name the record stays a first run's, asked again at the
    // next start.
    if (m_config != nullptr && m_config->root == m_root.get() && !m_config->UserName().empty())
        m_config->Save();
    return m_root->SaveUserChanges();
}

zoltFileProblem zoltDatabaseManager::Reset()
{
    // The settings record stored in the old tree is stored in the new one from now on.
    const bool configInTree = m_root && m_config != nullptr && m_config->root == m_root.get();
    if (m_root) {
        // The file is the database name plus ".zydb"; a missing file or folder counts as already
        // deleted.
        const CString file = m_databaseName + ".zydb";
        if (!::DeleteFile(file)) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
                DebugLog("\r\nzoltDatabaseManager: could not delete %s (error %u)", file.c_str(), unsigned(error));
                return zoltFileProblemOf(error);
            }
        }
        // The root is ended unwritten before it is destroyed, because destroying a root writes its
        // database and would bring back the deleted file.
        m_root->EndWithoutSaving();
        m_root.reset();
    }
    m_root = std::make_unique<FileSystemRoot>(kListDrives, m_databaseName);
    if (configInTree)
        m_config->root = m_root.get();
    UseThumbnailsWithRoot(true);
    return zoltFileProblem::None;
}

void zoltDatabaseManager::UseThumbnailsWithRoot(bool startedAnew)
{
    // A new tree hands out keys from 0 again: previews stored under the old keys would show on
    // other files.
    if (m_thumbs)
        m_thumbs->UseDatabase(*m_root, startedAnew);
    else
        UseTheThumbDatabaseWith(*m_root, startedAnew);
}

LONG zoltDatabaseManager::GetGroundFloorKey() const
{
    // -1 means the world build has set no key; the drive at position 1 stands in until it does.
    return m_groundFloorKey != -1 ? m_groundFloorKey : GetDriveKey(1);
}

int zoltDatabaseManager::GetDriveCount() const
{
    return m_root ? m_root->GetCount() : 0;
}

LONG zoltDatabaseManager::GetDriveKey(int floor) const
{
    if (!m_root)
        return -1;
    int index = 0;
    // index counts from 0 and rises after each GetNext, so the first drive at or past floor
    // answers. Floor 2 gives the third drive, and floor -3 gives the first.
    for (POSITION pos = m_root->GetHeadPosition(); pos; ++index) {
        CFileElement* drive = m_root->GetNext(pos);
        if (index >= floor)
            return drive->GetKey();
    }
    return -1;
}

CFileElement* zoltDatabaseManager::GetDrive(int floor) const
{
    LONG const key = GetDriveKey(floor);
    CFileElement* drive = nullptr;
    // A -1 key also covers a missing root, so m_root is dereferenced only when GetDriveKey found a
    // drive.
    if (key == -1 || !m_root->Lookup(key, drive))
        return nullptr;
    return drive;
}

int zoltDatabaseManager::GetDrivePath(int floor, CString& path) const
{
    CFileElement* drive = GetDrive(floor);
    if (!drive)
        return 0;
    path = drive->GetPath(true);
    return 1;
}

int zoltDatabaseManager::FindDriveIndex(LONG driveKey) const
{
    if (!m_root)
        return -1;
    int index = 0;
    // This counts positions the same way as GetDriveKey, so the index can be passed back to it as
    // a floor.
    for (POSITION pos = m_root->GetHeadPosition(); pos; ++index) {
        if (m_root->GetNext(pos)->GetKey() == driveKey)
            return index;
    }
    return -1;
}

LONG zoltDatabaseManager::FindUserDrive() const
{
    if (!m_root || !m_config)
        return -1;
    CString const name(m_config->UserName());
    for (POSITION pos = m_root->GetHeadPosition(); pos;) {
        CFileElement* drive = m_root->GetNext(pos);
        if (drive->GetDisplayName().CompareNoCase(name) == 0)
            return drive->GetKey();
    }
    return -1;
}

bool zoltDatabaseManager::IsOwnPersonalDrive(const CString& name) const
{
    // An empty user name is refused before any comparison, so an unnamed person never owns a
    // drive.
    return m_config && !m_config->UserName().empty() && CString(m_config->UserName()).CompareNoCase(name) == 0
        && FindUserDrive() != -1;
}

bool zoltDatabaseManager::IsFloorNameInUse(const CString& name) const
{
    if (m_root) {
        for (POSITION pos = m_root->GetHeadPosition(); pos;) {
            if (m_root->GetNext(pos)->GetDisplayName().CompareNoCase(name) == 0)
                return true;
        }
    }
    // Any item of that name in the users' folder counts, whether file or folder; a failed
    // attribute query counts as free.
    return ::GetFileAttributes(CString(CVirtualFileElement::kUserFolder) + name) != INVALID_FILE_ATTRIBUTES;
}

namespace {

CFileElement* DriveOf(CFileElement* element)
{
    // Climbs parents until it reaches an element with none. That element is returned, which is the
    // element itself when it has no parent.
    while (element) {
        CFileElement* parent = element->GetParent();
        if (!parent)
            break;
        element = parent;
    }
    return element;
}

int Style(const CFileElementConfig& config, bool carpet)
{
    // The carpet is kept in the configuration's first slot and the wall in its second; -1 there
    // means not yet chosen.
    return carpet ? config.GetSlot1() : config.GetSlot2();
}

} // namespace

int zoltDatabaseManager::GetStyle(LONG key, bool carpet)
{
    CFileElement* element = nullptr;
    if (!m_root || !m_root->Lookup(key, element))
        return 0;
    CFileElement* drive = DriveOf(element);
    CFileElementConfig& config = drive->GetConfig();
    if (Style(config, carpet) != -1)
        return Style(config, carpet);

    int style = 0;
    // An unset ground floor always gets style 0; other floors draw from 0 to 4.
    if (drive->GetKey() != GetGroundFloorKey()) {
        // For the drive at position 0 this asks for floor -1, which GetDriveKey maps to that same
        // drive; its style is still -1, so no style is ruled out.
        CFileElement* below = GetDrive(FindDriveIndex(drive->GetKey()) - 1);
        int const taken = below ? Style(below->GetConfig(), carpet) : -1;
        // Example: the floor below has style 2 and the source answers 2, 2, 4. The loop redraws
        // twice and keeps 4. After 1000 redraws that are all 2, it takes (2 + 1) % 5 = 3.
        style = m_random() % 5;
        // A source that keeps answering the floor below's style must not hang the build.
        for (int draws = 0; taken != -1 && style == taken; ++draws)
            style = draws < 1000 ? m_random() % 5 : (taken + 1) % 5;
    }
    // Writing the choice into the drive's configuration makes later calls return it and saves it
    // with the tree.
    if (carpet)
        config.SetSlot1(style);
    else
        config.SetSlot2(style);
    return style;
}

int zoltDatabaseManager::GetCarpet(LONG key)
{
    return GetStyle(key, true);
}

int zoltDatabaseManager::GetWall(LONG key)
{
    return GetStyle(key, false);
}

void zoltDatabaseManager::SetCarpet(LONG key, int style)
{
    // The style is stored as given, with no range check; an unknown key changes nothing.
    CFileElement* element = nullptr;
    if (m_root && m_root->Lookup(key, element))
        DriveOf(element)->GetConfig().SetSlot1(style);
}

void zoltDatabaseManager::SetWall(LONG key, int style)
{
    CFileElement* element = nullptr;
    if (m_root && m_root->Lookup(key, element))
        DriveOf(element)->GetConfig().SetSlot2(style);
}

bool zoltDatabaseManager::GetPicture(LONG key, int slot, int& value) const
{
    CFileElement* element = nullptr;
    if (!m_root || !m_root->Lookup(key, element))
        return false;
    const CFileElementConfig& config = element->GetConfig();
    int stored = -1;
    // Picture slots 1 to 3 map onto configuration slots 3 to 5. A stored -1 reads as an unset
    // slot.
    switch (slot) {
    case 1:
        stored = config.GetSlot3();
        break;
    case 2:
        stored = config.GetSlot4();
        break;
    case 3:
        stored = config.GetSlot5();
        break;
    default:
        return false;
    }
    if (stored == -1)
        return false;
    value = stored;
    return true;
}

void zoltDatabaseManager::SetPicture(LONG key, int slot, int value)
{
    CFileElement* element = nullptr;
    if (!m_root || !m_root->Lookup(key, element))
        return;
    CFileElementConfig& config = element->GetConfig();
    switch (slot) {
    case 1:
        config.SetSlot3(value);
        break;
    case 2:
        config.SetSlot4(value);
        break;
    case 3:
        config.SetSlot5(value);
        break;
    default:
        break;
    }
}

bool zoltDatabaseManager::GetPictureByKey(LONG key, DWORD mapKey, int& value) const
{
    CFileElement* element = nullptr;
    DWORD stored = 0;
    // The value sits in the element's own key-to-value map under mapKey. It passes through DWORD
    // and back, so a negative value comes back unchanged.
    if (!m_root || !m_root->Lookup(key, element) || !element->GetConfig().Lookup(mapKey, stored))
        return false;
    value = int(stored);
    return true;
}

void zoltDatabaseManager::SetPictureByKey(LONG key, DWORD mapKey, int value)
{
    CFileElement* element = nullptr;
    if (m_root && m_root->Lookup(key, element))
        element->GetConfig().SetAt(mapKey, DWORD(value));
}

namespace {

CString ShellFolder(const char* value)
{
    HKEY key = nullptr;
    // Reads the current user's Explorer shell-folder values; a failure to open the key or to query
    // it gives an empty string.
    if (::RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
            KEY_READ, &key)
        != LONG(ERROR_SUCCESS))
        return {};
    char data[500] = {};
    DWORD size = sizeof data;
    DWORD type = 0;
    LONG const result = ::RegQueryValueEx(key, value, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
    ::RegCloseKey(key);
    if (result != LONG(ERROR_SUCCESS))
        return {};
    // Forces a terminator when the value fills all 500 bytes without a NUL.
    data[sizeof data - 1] = 0;
    return CString(data);
}

} // namespace

CString zoltDatabaseManager::GetFavoritesPath()
{
    return ShellFolder("Favorites");
}

CString zoltDatabaseManager::GetRecentPath()
{
    return ShellFolder("Recent");
}

CString zoltDatabaseManager::GetStartMenuPath()
{
    return ShellFolder("Start Menu");
}

int CountFiles(CFileElement* element)
{
    // A null element, or one with no child list, counts 0.
    FileElementList* children = element ? element->GetChildren() : nullptr;
    int count = 0;
    for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;) {
        if (!children->GetNext(pos)->IsDirectory())
            ++count;
    }
    return count;
}

int CountDirectories(CFileElement* element)
{
    FileElementList* children = element ? element->GetChildren() : nullptr;
    int count = 0;
    for (POSITION pos = children ? children->GetHeadPosition() : nullptr; pos;) {
        if (children->GetNext(pos)->IsDirectory())
            ++count;
    }
    return count;
}

LONG zoltDatabaseManager::CreateUserFile(CVirtualFileElement* folder, const CString& name)
{
    // A missing root or folder ends the same way as a failed creation: -1 and a log line.
    const LONG key = m_root && folder ? folder->CreateUserFile(name) : -1;
    if (key == -1)
        DebugLog("\r\nzoltDatabaseManager: could not create %s", name.c_str());
    return key;
}

LONG zoltDatabaseManager::CreateUserFolder(CVirtualFileElement* folder, const CString& name)
{
    const LONG key = m_root && folder ? folder->CreateUserFolder(name) : -1;
    if (key == -1)
        DebugLog("\r\nzoltDatabaseManager: could not create %s", name.c_str());
    return key;
}

CFileElement* zoltLookupElement(LONG key)
{
    // Looks only in the program's manager, so elements of any other manager instance are not found
    // here.
    FileSystemRoot* root = TheDatabaseManager().GetRoot();
    CFileElement* element = nullptr;
    if (root == nullptr || !root->Lookup(key, element))
        return nullptr;
    return element;
}

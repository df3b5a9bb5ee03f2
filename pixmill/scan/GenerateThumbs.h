#pragma once

// The scan's walker over the file-system database. The first pass counts folders; the second
// shows each accepted document in the viewer, captures its page and stores it as the file's
// preview. Pictures, programs and shortcuts get none. One walker serves both passes of a scan.

#include "fslib/PlatformTypes.h"
#include "fslib/tree/DoItAction.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "fslib/Forward.h"

class FolderProbe;
class QuickViewHost;
class ScanHost;
class WatchdogLink;
class ZyThumbnail;

class CGenerateThumbs : public CDoItAction {
public:
    // Below this many free bytes on the store's drive the user is asked once per scan.
    static constexpr std::uint64_t kLowDiskBytes = 30'000'000;

    CGenerateThumbs(ScanHost& host, QuickViewHost& viewer, ZyThumbnail& store, WatchdogLink& link,
        const CFileFilter& filter, int previewSize);

    int DescendFolders() override { return 1; }
    // 0 goes on, 1 skips the element (a folder is not entered), 2 stops the walk.
    int Action(CFileElement* element) override;

    // Between the passes: rendering from now on, the pass counter from 0.
    void StartRendering()
    {
        countingMode = false;
        passCounter = 0;
    }

    bool lowDiskAnswered = false;
    int previewSize;
    bool countingMode = true;
    int passCounter = 0; // folders counted, then previews rendered
    int folderVisits = 0;
    int addedPreviews = 0;
    int acceptedFiles = 0;
    int skippedFiles = 0; // files gone and folders not entered, in the rendering pass
    RECT pageRect { 0, 0, 0, 0 };
    // Where the counting pass first lists each folder, so that one that does not answer is
    // passed over (none: read directly).
    FolderProbe* folderProbe = nullptr;

private:
    int RenderFile(CFileElement* element);
    // The store's preview of the file at the path was made from the file as it is now.
    bool IsUpToDate(const CFileElement* element, const CString& path);
    // The element's key is in the database file, saved now when it is not: false when that failed.
    static bool KeyIsLasting(CFileElement& element);
    // Whether the viewer can show a file of this name's type at all.
    bool ViewerShows(const CString& name);
    // A folder the walk cannot enter: a link, or one that cannot be listed.
    static bool IsUnreadableFolder(CFileElement& folder);
    enum class FolderAnswer { Answered,
        Hung,
        Aborted };
    // Waits for the folder to answer a listing, at most as long as the watchdog waits for a
    // silent program.
    FolderAnswer WaitForFolder(const CString& folder);
    void PassOver(CFileElement& folder);
    // False when the user aborted meanwhile.
    bool AskSubfoldersFirst(CFileElement& folder);

    ScanHost& m_host;
    QuickViewHost& m_viewer;
    ZyThumbnail& m_store;
    WatchdogLink& m_link;
    const CFileFilter& m_filter;
    // The viewer's answer for each extension (in lower case) met in this scan.
    std::unordered_map<std::string, bool> m_viewerShows;
    // The folders passed over in this scan because they did not answer, by key: the rendering pass
    // does not go into them either.
    std::unordered_set<LONG> m_passedOver;
};

// True for the files the generator never previews: pictures, programs and shortcuts.
bool GetsNoPreview(const CString& path);
// The size of the thumbnail store's file; none when its status cannot be read.
std::optional<std::uint64_t> StoreFileBytes();

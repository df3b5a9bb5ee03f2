/*
 * Turns a folder's children into the corridor's flat list of segment records and finds the record
 * that holds a key. SetKey or SetPath looks the folder up in the given tree or the database
 * manager's. The element overload of BuildDescription copies the folder's children into
 * CorridorChild values and passes them, with the configured batch size, to the span overload,
 * which writes the records. IndexOf then searches those records through SegmentRecord::Holds.
 */
#include "zolt/building/CorridorDesc.h"

#include "zolt/common/DebugLog.h"
#include "zolt/world/Config.h"
#include "zolt/world/DatabaseManager.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"
#include "fslib/tree/FileElementList.h"

#include <algorithm>

// Slots count from 1, matching key1 to key4; 0 or any slot past 4 gives -1, the same value an
// empty file slot holds.
std::int32_t SegmentRecord::Key(int slot) const
{
    switch (slot) {
    case 1:
        return key1;
    case 2:
        return key2;
    case 3:
        return key3;
    case 4:
        return key4;
    default:
        return -1;
    }
}

bool SegmentRecord::Holds(LONG key) const
{
    // Only file and branch records carry keys, so the zeros in every other kind never match key 0.
    if (kind == kSegmentBranch)
        return key1 == key;
    if (kind == kSegmentFile)
        return key1 == key || key2 == key || key3 == key || key4 == key;
    return false;
}

zoltCorridorDesc::zoltCorridorDesc(FileSystemRoot* root)
    : m_root(root)
{
}

void zoltCorridorDesc::SetKey(LONG folderKey)
{
    if (folderKey == m_key)
        return;
    m_key = folderKey;
    SetPath();
}

void zoltCorridorDesc::SetPath()
{
    m_records = {};
    FileSystemRoot* root = m_root ? m_root : TheDatabaseManager().GetRoot();
    CFileElement* folder = nullptr;
    // A missing root, or a key the root does not know, leaves folder null, and the build then
    // writes only the start and end records.
    if (!root || !root->Lookup(m_key, folder))
        folder = nullptr;
    FileElementList* children = folder ? folder->GetChildren() : nullptr;
    unsigned const count = children ? unsigned(children->GetCount()) : 0;
    DebugLog("\r\nzoltCorridorDesc::SetPath -- numelems %u", count);
    // At most 8 records per child plus 4: one allocation per rebuild.
    m_records.reserve(8 * std::size_t(count) + 4);
    BuildDescription(folder);
    DebugLog("\r\nzoltCorridorDesc::SetPath --- There are %u segments in this corridor", unsigned(m_records.size()));
    m_records.shrink_to_fit();
}

void zoltCorridorDesc::BuildDescription(CFileElement* folder)
{
    std::vector<CorridorChild> children;
    std::vector<CString> names;
    FileElementList* list = folder ? folder->GetChildren() : nullptr;
    if (list) {
        children.reserve(std::size_t(list->GetCount()));
        names.reserve(std::size_t(list->GetCount()));
        // The names live in their own vector, reserved to the full count, so the displayName
        // pointers taken from names.back() stay valid while the span overload reads them.
        for (POSITION pos = list->GetHeadPosition(); pos;) {
            CFileElement* child = list->GetNext(pos);
            names.push_back(child->GetDisplayName());
            children.push_back({ child->GetKey(), child->IsDirectory() != FALSE, names.back() });
        }
    }
    BuildDescription(children, zoltConfig.CorridorBatchSize());
}

void zoltCorridorDesc::BuildDescription(std::span<const CorridorChild> children, int batchSize)
{
    // A stored batch size of 0 or less would write batch doors for ever.
    batchSize = std::max(batchSize, 1);
    m_records.clear();
    // Worst case for n children (one file, one plain gap, a batch door each) stays within 8n + 4.
    m_records.reserve(8 * children.size() + 4);

    auto const fileCount = std::count_if(children.begin(), children.end(), [](auto& c) { return !c.isDirectory; });
    auto const folderCount = std::ptrdiff_t(children.size()) - fileCount;
    DebugLog("\r\nzoltCorridorDesc::BuildDescription --- There are %u files and %u directories in this corridor",
        unsigned(fileCount), unsigned(folderCount));

    // Files and folders each keep the children's order.
    std::size_t nextFile = 0;
    std::size_t nextFolder = 0;
    // Moves a cursor forward to the next child of the wanted kind and reports whether one is left;
    // the loop test, filesRemain and every slot fill share the two cursors, so no child is taken
    // twice.
    auto skipTo = [&](std::size_t& cursor, bool directory) {
        while (cursor < children.size() && children[cursor].isDirectory != directory)
            ++cursor;
        return cursor < children.size();
    };

    int fileRun = 0;
    // Two plain gaps come before the first branch only when there are files; a folder holding only
    // sub-folders starts with a branch.
    int plainsBeforeBranch = fileCount > 0 ? 2 : 0;
    int batchRoom = batchSize;
    DebugLog("\r\nzoltCorridorDesc::BuildDescrition --- about to build.");
    m_records.push_back({ kSegmentStart, 0, 0, 0, 0 });

    while (skipTo(nextFile, false) || skipTo(nextFolder, true)) {
        bool const filesRemain = skipTo(nextFile, false);
        // Only file and branch records use batch room; plain gaps do not. Example with batch size
        // 3 and children A and B (files) then F (folder): start, file {A, B, -1, -1} (room 2),
        // plain, plain, branch F (room 1), end.
        if (batchRoom <= 0) {
            m_records.push_back({ kSegmentBatchDoor, 0, 0, 0, 0 });
            fileRun = 0;
            // With the gap count reset to 0, a new batch may open with a branch.
            plainsBeforeBranch = 0;
            batchRoom = batchSize;
        } else if (fileRun <= 0 && filesRemain) {
            SegmentRecord record { kSegmentFile, -1, -1, -1, -1 };
            std::int32_t* slots[] = { &record.key1, &record.key2, &record.key3, &record.key4 };
            for (auto* slot : slots) {
                if (!skipTo(nextFile, false))
                    break;
                auto const& file = children[nextFile++];
                DebugLog("\r\nzoltCorridorDesc::BuildDescription --- adding file: %s", file.displayName);
                *slot = std::int32_t(file.key);
            }
            m_records.push_back(record);
            fileRun = 1;
            --batchRoom;
        } else {
            --fileRun;
            // Once files run out, fileRun keeps falling below 0 and records cycle as a branch
            // followed by two plains until the folders are used up.
            if (plainsBeforeBranch == 0 && skipTo(nextFolder, true)) {
                auto const& sub = children[nextFolder++];
                DebugLog("\r\nzoltCorridorDesc::BuildDescription --- adding directory: %s", sub.displayName);
                m_records.push_back({ kSegmentBranch, std::int32_t(sub.key), 0, 0, 0 });
                plainsBeforeBranch = 2;
                --batchRoom;
            } else {
                DebugLog("\r\nzoltCorridorDesc::BuildDescription --- writing plain segment");
                m_records.push_back({ kSegmentPlain, 0, 0, 0, 0 });
                --plainsBeforeBranch;
            }
        }
    }
    m_records.push_back({ kSegmentEnd, 0, 0, 0, 0 });
}

int zoltCorridorDesc::IndexOf(LONG key) const
{
    // Checked first because empty file slots hold -1, which Holds would otherwise match; 0 is the
    // start record, also returned when no record holds the key.
    if (key == -1)
        return 0;
    for (std::size_t i = 0; i < m_records.size(); ++i) {
        if (m_records[i].Holds(key))
            return int(i);
    }
    return 0;
}

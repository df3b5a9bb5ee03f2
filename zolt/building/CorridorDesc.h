#pragma once

// The plan of one folder's corridor: a start, file segments of up to four files with gaps between
// them, branch segments for the sub-folders, a batch door after every batch of file and branch
// segments, and an end. The corridor builds only one or two batches of it at a time.

#include "fslib/PlatformTypes.h"

#include "platform/core/CObject.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <span>
#include <vector>

class CFileElement;
class FileSystemRoot;

// Segment kinds. 4 is the branch divider, built from its branch record; it has no record.
enum SegmentKind : std::int32_t {
    kSegmentPlain = 0,
    kSegmentFile = 1,
    kSegmentBranch = 2,
    kSegmentBatchDoor = 3,
    kSegmentDivider = 4,
    kSegmentStart = 5,
    kSegmentEnd = 6,
};

// 20 bytes. File: the keys of files 1 to 4 (-1 for an empty slot); branch: the sub-folder's key
// in key1; every other kind: zeros.
struct SegmentRecord {
    std::int32_t kind = kSegmentPlain;
    std::int32_t key1 = 0;
    std::int32_t key2 = 0;
    std::int32_t key3 = 0;
    std::int32_t key4 = 0;

    std::int32_t Key(int slot) const;
    bool Holds(LONG key) const;
};
static_assert(sizeof(SegmentRecord) == 20);

// One child of the described folder, as the description sees it.
struct CorridorChild {
    LONG key = -1;
    bool isDirectory = false;
    const char* displayName = "";
};

class zoltCorridorDesc : public CObject {
public:
    // The tree the keys belong to; none means the database manager's.
    explicit zoltCorridorDesc(FileSystemRoot* root = nullptr);

    // Rebuilds only when the key differs from the kept one.
    void SetKey(LONG folderKey);
    // Always rebuilds the kept folder's records. A key that is in no tree gives an empty
    // corridor (start and end) rather than failing.
    void SetPath();
    // Writes the records of the folder's children with the configured batch size.
    void BuildDescription(CFileElement* folder);
    // The same over a list of children; a batch size below 1 counts as 1.
    void BuildDescription(std::span<const CorridorChild> children, int batchSize);

    // The first record that holds the key (a file record with it in a slot, or its branch
    // record); 0 for -1 or a key no record holds.
    int IndexOf(LONG key) const;

    int GetCount() const { return int(m_records.size()); }
    std::span<const SegmentRecord> GetRecords() const { return m_records; }
    const SegmentRecord& GetRecord(int index) const { return m_records.at(std::size_t(index)); }
    LONG GetKey() const { return m_key; }

private:
    FileSystemRoot* m_root;
    std::vector<SegmentRecord> m_records;
    LONG m_key = -1;
};

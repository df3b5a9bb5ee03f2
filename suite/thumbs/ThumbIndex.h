#pragma once

// The thumbnail store's name index "<base>.idx": a 32-bit count, then for each entry the path as
// an archive string and the 32-bit record id (the artwork stores' index layout). Paths are kept
// and looked up in lower case.
//
// The index is one-to-one: a record holds the preview of one file, so listing a path under an id
// drops any other path listed under it (a key given again after a killed run, or numbered by
// another program, never points two files at one picture). An index file that lists one id under
// several paths cannot tell whose the record is: none of them is taken.
//
// A writer that lists paths one at a time appends each to the journal "<base>.idx.journal" instead
// of rewriting the whole index (a writer may be killed at any time; appending costs one write). A
// journal entry is the path's byte length (32-bit), its bytes and the record id (32-bit); a torn
// last entry is ignored. Loading replays the journal over the index; saving the index whole
// removes it.

#include "rtzy/store/ZyNameIndex.h"

#include "platform/core/CObject.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class zoltThumbIndex : public CObject {
public:
    // 0 when the file cannot be opened (the index stays as it was) or entries were read; 1 when
    // it holds no entry, or is damaged (nothing is taken from it then). Entries read are added
    // as Add adds them.
    int Load(std::string_view basePath);
    // Writes the file through a temporary one renamed over it, then drops the journal: 0, or 1
    // when it could not be written (the old file and the journal stay).
    int Save(std::string_view basePath);
    // The journal entry of a path (lower-cased) and its id.
    static std::vector<std::uint8_t> JournalEntry(std::string_view path, std::uint32_t id);
    // 0 and the id when the lower-cased path is listed; 1 when not.
    int Lookup(std::string_view path, std::uint32_t& id) const;
    // Lists the lower-cased path under the id, replacing an entry already there and dropping any
    // other path listed under the id. 0.
    int Add(std::string_view path, std::uint32_t id);
    // Drops the lower-cased path's entry: 0, or 1 when it is not listed.
    int Remove(std::string_view path);
    void RemoveAll();
    int GetCount() const { return m_index.GetCount(); }
    // Entries were added, replaced or removed (a journal replayed too) since the index was last
    // saved whole or emptied: only then does saving write anything new.
    bool HasChanged() const { return m_changed; }

    std::vector<std::uint8_t> SaveToBytes() const { return m_index.SaveToBytes(); }
    // As Load, from the file's bytes.
    int LoadFromBytes(std::span<const std::uint8_t> bytes);

    static std::string Lower(std::string_view path);
    // The journal's entries applied to the index; the entries read (a torn tail ends them).
    int ReplayJournal(std::span<const std::uint8_t> journal);

private:
    // Drops the entry of the lower-case path, and its id's.
    void Drop(const std::string& lower);

    ZyNameIndex m_index;
    // The path listed under each id.
    std::unordered_map<std::uint32_t, std::string> m_pathOf;
    bool m_changed = false;
};

// The index's journal "<base>.idx.journal" held open by a writer that lists paths one at a time.
class zoltThumbIndexJournal {
public:
    zoltThumbIndexJournal() = default;
    ~zoltThumbIndexJournal() { Close(); }
    zoltThumbIndexJournal(const zoltThumbIndexJournal&) = delete;
    zoltThumbIndexJournal& operator=(const zoltThumbIndexJournal&) = delete;

    // Opens (creating) the journal of the index `basePath` for appending; false when it cannot.
    bool Open(std::string_view basePath);
    // Closes it; a journal left empty is removed.
    void Close();
    // Appends the entry in one write, so that a kill leaves it whole or torn at the end: 0, or 1
    // when it could not be written (errno tells why; a write cut short is taken back and counts as
    // ENOSPC).
    int Append(std::string_view path, std::uint32_t id);

private:
    int m_fd = -1;
    std::string m_host;
};

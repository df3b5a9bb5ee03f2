#pragma once

// A move of files that stand on the board, noted beside the board's database while it runs. The
// source goes only once its copy is whole, and the board drops its entries only after that: a
// run killed in between leaves entries that name a path the move emptied. The next start reads
// the note and takes those entries off as the finished move would have; entries whose file is
// still at its source stay.

#include "platform/core/CString.h"

#include "fslib/Forward.h"

namespace korrel {

class BoardMoveNote {
public:
    // Notes the move of `source` to `target` before anything moves.
    BoardMoveNote(const FileSystemRoot& clipboards, const CString& source, const CString& target);
    // The note goes: the board holds what the move left by then.
    ~BoardMoveNote();
    BoardMoveNote(const BoardMoveNote&) = delete;
    BoardMoveNote& operator=(const BoardMoveNote&) = delete;

private:
    CString m_path;
};

// Where the note of the board's moves lies: beside its database.
CString BoardMoveNotePath(const FileSystemRoot& clipboards);

// At start: a noted move whose source is gone and whose target holds the item finished on disk,
// and its entries leave the board (saved); the note goes.
void SettleNotedBoardMove(FileSystemRoot& clipboards);

} // namespace korrel

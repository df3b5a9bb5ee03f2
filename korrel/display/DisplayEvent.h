#pragma once

// What a display list asks its elements: a small record handed to each element in turn, which
// answers with an integer the list acts on.

#include "fslib/Forward.h"

#include "platform/win32/Memory.h"

#include "platform/gdi/Forward.h"

namespace korrel {

enum DisplayEventKind : int {
    kDisplayDeselect = 1, // drop the selection; redraw through the list
    kDisplayCollectDragData = 2, // add the selected element's file to the drop-files list in value
    kDisplayPerformDrag = 3, // sent to the last element: drag the list in value; answers the effect
    kDisplayMovedAway = 5, // after a move: take the selected element's file out of the tree
    kDisplayOpen = 6,
    kDisplayGiveFileElement = 7, // put the live file element into value
    kDisplayDelete = 8,
    kDisplayIsSelected = 9,
    kDisplayToggle = 10,
    kDisplayCommand = 11, // carry out the command in code
};

// Answers with a meaning of their own.
inline constexpr int kDisplayAnswerMoved = 2; // to kDisplayPerformDrag: the files were moved
inline constexpr int kDisplayAnswerClipboardFull = 2; // to kDisplayCommand: ends the fan-out
inline constexpr int kDisplayAnswerNotApplicable = -1;
// Set into `stop` by a handler to end the fan-out at once.
inline constexpr int kDisplayStop = -1;

struct DisplayEvent {
    explicit DisplayEvent(int eventKind = 0)
        : kind(eventKind)
    {
    }
    static DisplayEvent DisplayEventCode(int commandCode)
    {
        DisplayEvent event(kDisplayCommand);
        event.code = commandCode;
        return event;
    }
    static DisplayEvent DisplayEventValue(int eventKind, void* eventValue)
    {
        DisplayEvent event(eventKind);
        event.value = eventValue;
        return event;
    }

    HGLOBAL DropFiles() const { return static_cast<HGLOBAL>(value); }
    // A deselect that a Shift or Ctrl click leaves alone (the click extends the selection).
    bool ExtendsSelection() const;
    // Adds `file` to the drop-files list in value, making the list with the first file.
    void CollectDragData(CFileElement& file);
    CFileElement* FileElement() const { return static_cast<CFileElement*>(value); }

    int kind { 0 };
    int code { 0 };
    // The MK_ flags of the click behind the event (MK_SHIFT, MK_CONTROL).
    UINT keyFlags { 0 };
    // The file operations take its address as their cancel answer.
    int stop { 0 };
    // kDisplayDeselect: where answering elements redraw themselves; else none.
    CDC* dc { nullptr };
    // The drop-files list or a file element, passed in or handed back.
    void* value { nullptr };
};

} // namespace korrel

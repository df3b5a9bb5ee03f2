#pragma once

// What the scan walker needs of the dialog that runs it: the abort flag, the drive switches, the
// displays, the viewer's current file and the low-disk question.

#include "fslib/PlatformTypes.h"

#include "platform/core/CString.h"

#include <cstdint>

class FolderProbe;
#include <optional>

class ScanHost {
public:
    virtual ~ScanHost() = default;
    virtual bool AbortRequested() const = 0;
    // Whether drives of this type are scanned.
    virtual bool ScansDriveType(UINT type) const = 0;
    virtual void ShowCounter(const CString& name, const CString& text, int value) = 0;
    virtual void ForceCounterRedraw() = 0;
    // Whether the next counter call is drawn (else only its value is kept).
    virtual bool CounterRedrawDue() const = 0;
    virtual void UpdateProgress(int value) = 0;
    // The file in hand: the viewer's page shows another until RedrawViewer.
    virtual void SetCurrentFile(const CString& path) = 0;
    // Puts what was drawn on the screen now, before work that may hold the thread.
    virtual void ShowNow() = 0;
    // Repaints the viewer's window so that its page is on show before it is captured.
    virtual void RedrawViewer() = 0;
    // Free bytes on the drive the store lives on; none when the system cannot tell.
    virtual std::optional<std::uint64_t> StoreDriveFreeBytes() = 0;
    // True when the user goes on although the disk is nearly full.
    virtual bool ContinueOnLowDisk() = 0;
    // Tells the user why the store takes no previews (no room left, cannot be written, held by another
    // program).
    virtual void TellStoreTrouble() = 0;
    // Waits a while for the probe's folder to answer, with the window answering (messages, the
    // heartbeat); the time it waited, its whole slice unless the folder answered.
    virtual DWORD WaitForFolder(FolderProbe& probe) = 0;
    // Tells the user the walk passes over a folder that did not answer.
    virtual void TellFolderPassedOver(const CString& folder) = 0;
};

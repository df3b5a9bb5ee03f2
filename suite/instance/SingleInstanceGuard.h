#pragma once

// One copy of a program at a time. The guard holds a 512-byte named block for
// the program's whole run, holding its main window's class name once the
// window exists; a second copy finds the block, brings the first copy's window
// forward and ends. Another program probes the block to learn whether the
// program runs and which window it has.
//
// Block layout:
//   offset 0, 512 bytes: the owner's main-window class name, zero-terminated
//   (at most 511 characters); a first byte of 0 means the window is not
//   stored yet.
//   offset 512, 4 bytes: the owner's process id. A class may be another
//   program's too (every dialog's is "#32770"): the window is the owner's one
//   of that class.

#include "suite/instance/InstanceNames.h"

#include "platform/win32/Types.h"

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kInstanceBlockSize = 512; // the class name's part
inline constexpr std::size_t kInstanceBlockOwnerOffset = kInstanceBlockSize;
inline constexpr std::size_t kInstanceMappingSize = kInstanceBlockSize + 4;

// "The program runs but its window is not known yet."
inline const HWND kInstanceWindowUnknown = reinterpret_cast<HWND>(~std::uintptr_t { 0 });

class SingleInstanceGuard {
public:
    // Claims the block, or ends the process with exit code 0 when another copy
    // holds it (after bringing that copy forward; its crash marker is left alone).
    // A block that cannot be made leaves the program unguarded.
    explicit SingleInstanceGuard(const char* name);
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    void StoreWindowClass(HWND window);
    void Close();

    bool IsGuarding() const { return m_mapping != nullptr; }

private:
    HANDLE m_mapping { nullptr };
    char* m_view { nullptr };
};

// The window of the program holding the block `name`: none when no program
// holds it, kInstanceWindowUnknown while its window is not stored, else the
// window of the stored class (none when it is gone). A probe only looks: it
// never makes a block.
HWND FindInstanceWindow(const char* name);

// Whether a program holds the block `name` (its window may not be known yet). Only looks.
bool IsInstanceRunning(const char* name);

// Asks the program holding the block `name` to restore its window and come forward, as a second
// copy does; false when no program holds it. Nothing is asked while its window is not known yet.
bool BringInstanceForward(const char* name);

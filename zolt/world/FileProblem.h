#pragma once

// Why a change on disk went wrong, in the few kinds the browser has words for in its notices.

#include "platform/core/Types.h"

// Later values outrank earlier ones when one operation reports several.
enum class zoltFileProblem {
    None,
    Cancelled, // the user ended it (Escape during its progress); set by the caller, never reported
    Other, // refused, or an error the browser has no words of its own for
    Gone, // the item is no longer on the disk
    NoPermission, // the disk or a folder does not let it be changed
    NoRoom, // the drive is full
    Protected, // a protected folder was refused
    InUse, // it would take what the running suite holds (a program's folder, a database)
};

// The kind of a failed call's last error.
zoltFileProblem zoltFileProblemOf(DWORD error);

#pragma once

// The file a categorised or virtual drive's entry stands for, and whether that file is still
// there to be opened (an entry whose file has gone is a dead link).

#include "platform/core/CString.h"

#include "fslib/Forward.h"

namespace korrel {

// What opening a dead link says instead.
inline constexpr const char* kDeadLinkText = "The file this link refers to can no longer be found.";

struct LinkTarget {
    CFileElement* target { nullptr }; // the entry itself for anything that is no link
    bool dead { false };
};

// For a categorised (kind 4) or virtual (kind 5) entry: its target, dead when the target no
// longer resolves or its file cannot be opened for reading. Any other element stands for itself.
LinkTarget ResolveLinkTarget(CFileElement& element);

// The path a clipboard entry for the file holds: a virtual entry's target's, else its own; empty
// for a virtual entry whose target has gone.
CString ClipboardPathOf(CFileElement& element);

} // namespace korrel

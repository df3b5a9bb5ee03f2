#pragma once

#include "fslib/PlatformTypes.h"

// The class tags that stand before each element record in a container record, and the factory
// that makes an element of the class a tag names. Kept apart from the container so that the
// container knows only the base element, and each element kind only its own tag.

#include "fslib/Forward.h"

enum ElementClassTag : DWORD {
    kTagFileElement = 0,
    kTagVirtualFileElement = 1,
    kTagLinkFileElement = 2,
};

// A new element of the class a record tag names (0 plain, 1 virtual, 2 link); none for any
// other tag.
CFileElement* NewElementForTag(DWORD tag);

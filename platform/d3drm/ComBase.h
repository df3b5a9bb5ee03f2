#pragma once
// Reference counting for the scene library's objects: the component-object basics that the
// DirectX substitutes share (platform/ddraw/Com.h: result codes, interface ids, IUnknown, the
// counting base and com::Ptr).

#include "platform/ddraw/Com.h"

namespace d3drm {

// The library's objects count their references as every component object does.
using CountedObject = com::RefCounted<IUnknown>;

} // namespace d3drm

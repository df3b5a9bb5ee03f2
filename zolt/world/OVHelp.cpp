/*
 * Makes COVHelp serializable through CArchive as a CObject, schema 1.
 */
#include "zolt/world/OVHelp.h"

#include "platform/core/CArchive.h"

namespace zolt {

IMPLEMENT_SERIAL(COVHelp, CObject, 1)

} // namespace zolt

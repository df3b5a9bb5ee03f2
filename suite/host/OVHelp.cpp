/*
 * Registers COVHelp with the class library for creation by name, at schema 1.
 */
#include "suite/host/OVHelp.h"

#include "platform/core/CArchive.h"

namespace suite {

IMPLEMENT_SERIAL(COVHelp, CObject, 1)

} // namespace suite

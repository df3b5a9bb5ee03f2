/*
 * Passes atomic whole-file writes on to the platform's host-file replacement.
 */
#include "rtzy/store/ZyFiles.h"

#include "platform/win32/HostFile.h"

bool ZyWriteFileAtomically(const std::string& hostPath, std::span<const std::uint8_t> bytes)
{
    return win32::ReplaceHostFile(hostPath, bytes.data(), bytes.size());
}

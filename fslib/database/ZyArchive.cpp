/*
 * Records why a database load stopped and bounds how deeply element records nest. Fail also marks
 * the wrapped archive as failed, and GetReason prefers the recorded reason over the archive's own
 * error code.
 */
#include "fslib/PlatformTypes.h"
#include "fslib/database/ZyArchive.h"

bool ZyArchive::Fail(const char* reason)
{
    if (m_reason.IsEmpty())
        m_reason = reason;
    if (!m_archive.Failed())
        m_archive.Fail(CArchive::genericException);
    // Answering false lets a reader write `return Fail(...)`.
    return false;
}

CString ZyArchive::GetReason() const
{
    if (!m_reason.IsEmpty())
        return m_reason;
    switch (m_archive.GetError()) {
    case CArchive::none:
        return {};
    case CArchive::endOfFile:
        return "the file ends early";
    case CArchive::badClass:
        return "a stored object is of an unknown class";
    case CArchive::badSchema:
        return "a stored object has an unknown schema";
    case CArchive::badIndex:
        return "a stored object refers to an unknown index";
    case CArchive::tooLarge:
        return "a length or count is larger than the file";
    default:
        return "the file cannot be read";
    }
}

bool ZyArchive::Enter()
{
    // The count rises before the test, so the 1001st nested Enter fails and leaves the depth at
    // 1001.
    if (++m_depth > kMaxDepth)
        return Fail("the tree is nested too deeply");
    return true;
}

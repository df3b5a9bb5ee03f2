#pragma once

// The file-system library's host in the preview generator: the suite's silent answers, except that
// a database that could not be read or saved is told (the dialog shows it), since the scan's work
// would otherwise be lost without a word.

#include "fslib/PlatformTypes.h"

#include "suite/host/ProgramLibraryHost.h"

#include <functional>
#include <utility>

class PixmillLibraryHost final : public suite::ProgramLibraryHost {
public:
    explicit PixmillLibraryHost(std::function<void(const CString&)> tell)
        : m_tell(std::move(tell))
    {
    }

    void DatabaseProblem(const CString& text) override
    {
        if (m_tell)
            m_tell(text);
    }

private:
    std::function<void(const CString&)> m_tell;
};

#pragma once
// A library loaded by name for one probe and unloaded when the probe returns.

#include "platform/win32/Modules.h"

namespace feedback {

class ProbeLibrary {
public:
    explicit ProbeLibrary(LPCSTR name)
        : m_module(LoadLibrary(name))
    {
    }
    ~ProbeLibrary()
    {
        if (m_module != nullptr)
            FreeLibrary(m_module);
    }
    ProbeLibrary(const ProbeLibrary&) = delete;
    ProbeLibrary& operator=(const ProbeLibrary&) = delete;

    bool Loaded() const { return m_module != nullptr; }
    // The export as its own function type; null when the library or the export is missing.
    template<typename Function>
    Function Export(LPCSTR name) const
    {
        return m_module == nullptr ? nullptr : reinterpret_cast<Function>(GetProcAddress(m_module, name));
    }

private:
    HMODULE m_module;
};

} // namespace feedback

#pragma once

// The root of the library's wrappers: the result of the last platform call made through the
// object. A boolean answer of a wrapper tells whether that result is not negative, so success
// codes other than 0 count as success.

#include "platform/core/CObject.h"
#include "platform/ddraw/Com.h"

class rtzyObject : public CObject {
public:
    rtzyObject() = default;

    HRESULT GetLastResult() const { return m_lastResult; }
    bool LastSucceeded() const { return m_lastResult >= 0; }

    // Stores a platform result as the last result and tells whether it is a success.
    bool Record(HRESULT result)
    {
        m_lastResult = result;
        return result >= 0;
    }

    HRESULT m_lastResult { 0 };
};

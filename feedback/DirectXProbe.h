#pragma once
// The steps of the DirectX probe, each a question to the platform in the order the probe asks
// them. The platform's answers come from the libraries loaded by name and DirectDraw
// (PlatformDirectX); tests answer from a table.

#include "feedback/PcProbes.h"
#include "platform/win32/System.h"

namespace feedback {

enum class DirectDrawOpening {
    LibraryMissing, // "DDRAW.DLL" does not load
    CreateMissing, // it has no "DirectDrawCreate"
    CreateFailed, // no DirectDraw object on the default device
    Created,
};

enum class DirectInputOpening {
    LibraryMissing, // "DINPUT.DLL" does not load
    CreateMissing, // it has no "DirectInputCreateA"
    Present,
};

class DirectXAnswers {
public:
    virtual ~DirectXAnswers() = default;
    virtual bool Version(OSVERSIONINFO& info) = 0;
    // Whether "DINPUT.DLL" loads and offers "DirectInputCreateA".
    virtual DirectInputOpening OpenDirectInput() = 0;
    virtual DirectDrawOpening OpenDirectDraw() = 0;
    // The questions below come only after a DirectDraw object was created.
    virtual bool HasDirectDraw2() = 0;
    virtual bool SetNormalCooperativeLevel() = 0;
    virtual bool CreatePrimarySurface() = 0;
    // Only after the primary surface was created.
    virtual bool SurfaceHasVersion3() = 0;
    virtual bool SurfaceHasVersion4() = 0;
};

// The probe's stages over any answers. Where a stage fails, a line saying which goes to the
// debugger output (OutputDebugString; the program keeps it in its debug log).
DirectXLevel ProbeDirectX(DirectXAnswers& answers);

} // namespace feedback

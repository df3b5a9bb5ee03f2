/*
 * Keeps two process-wide lists of factories keyed by interface id, one for the DirectDraw object
 * and one for surfaces. QueryInterface consults them after its own ids. Lookup returns the first
 * match, so a repeated id keeps its first factory, and an unknown id gives null.
 */
#include "platform/ddraw/Extensions.h"

#include <utility>

namespace ddraw {
namespace {

template<typename Factory>
struct Registry {
    std::vector<std::pair<IID, Factory>> entries;
};

// A function-local static exists on first use, even during another file's static initialisation.
Registry<DirectDrawExtension>& DirectDrawRegistry()
{
    static Registry<DirectDrawExtension> registry;
    return registry;
}

Registry<SurfaceExtension>& SurfaceRegistry()
{
    static Registry<SurfaceExtension> registry;
    return registry;
}

} // namespace

void RegisterExtension(const IID& iid, DirectDrawExtension factory)
{
    DirectDrawRegistry().entries.emplace_back(iid, std::move(factory));
}

void RegisterSurfaceExtension(const IID& iid, SurfaceExtension factory)
{
    SurfaceRegistry().entries.emplace_back(iid, std::move(factory));
}

IUnknown* MakeExtension(const IID& iid, IDirectDraw4* object)
{
    for (auto& [id, factory] : DirectDrawRegistry().entries)
        if (id == iid)
            return factory(object);
    return nullptr;
}

IUnknown* MakeSurfaceExtension(const IID& iid, IDirectDrawSurface4* surface)
{
    for (auto& [id, factory] : SurfaceRegistry().entries)
        if (id == iid)
            return factory(surface);
    return nullptr;
}

} // namespace ddraw

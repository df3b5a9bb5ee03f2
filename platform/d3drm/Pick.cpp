// Picking: a ray from the camera through the centre of a device pixel, tested exactly against every
// front-facing triangle of the scene the viewport last rendered (the camera's scene before any
// render). One record per visual instance hit, nearest first.

#include <algorithm>
#include <cmath>

#include "platform/d3drm/Frame.h"
#include "platform/d3drm/Mesh.h"
#include "platform/d3drm/SceneWalk.h"
#include "platform/d3drm/Viewport.h"

using d3drm::Matrix;
using d3drm::Vec3;

namespace {

// Distance t along the ray to the triangle, or a negative value for a miss.
float Intersect(const Vec3& origin, const Vec3& dir, const Vec3& a, const Vec3& b, const Vec3& c)
{
    const Vec3 e1 = b - a, e2 = c - a;
    const Vec3 p = d3drm::Cross(dir, e2);
    const float det = d3drm::Dot(e1, p);
    if (std::fabs(det) < 1e-12f)
        return -1;
    const float inv = 1.0f / det;
    const Vec3 s = origin - a;
    const float u = d3drm::Dot(s, p) * inv;
    if (u < 0 || u > 1)
        return -1;
    const Vec3 q = d3drm::Cross(s, e1);
    const float v = d3drm::Dot(dir, q) * inv;
    if (v < 0 || u + v > 1)
        return -1;
    return d3drm::Dot(e2, q) * inv;
}

} // namespace

HRESULT IDirect3DRMViewport2::Pick(std::int32_t x, std::int32_t y, IDirect3DRMPickedArray** picked)
{
    if (!picked)
        return D3DRMERR_BADVALUE;
    *picked = nullptr;
    auto* result = new IDirect3DRMPickedArray;
    *picked = result;
    if (x < m_x || y < m_y || x >= m_x + m_width || y >= m_y + m_height)
        return D3DRM_OK;

    const float s = Scale();
    const float px = x + 0.5f - (m_x + m_width * 0.5f);
    const float py = -(y + 0.5f - (m_y + m_height * 0.5f));
    Vec3 origin, dir;
    if (Perspective()) {
        origin = { 0, 0, 0 };
        dir = { px / s, py / s, 1 };
    } else {
        origin = { px / s, py / s, 0 };
        dir = { 0, 0, 1 };
    }
    const float cullSign = (m_projection == D3DRMPROJECT_RIGHTHANDPERSPECTIVE || m_projection == D3DRMPROJECT_RIGHTHANDORTHOGRAPHIC) ? -1.0f
                                                                                                                                     : 1.0f;
    const Matrix view = View();
    IDirect3DRMFrame3* scene = m_lastScene ? m_lastScene : m_camera->Root();

    std::vector<IDirect3DRMPickedArray::Record> records;
    d3drm::WalkMeshes(scene, [&](const d3drm::VisualSite& site, IDirect3DRMMesh* mesh, IDirect3DRMVisual* visual) {
        // the ray in the mesh's own coordinates, so that no vertex needs transforming
        const Matrix toCamera = site.world * view;
        const Matrix toMesh = toCamera.Inverse();
        const Vec3 o = toMesh.TransformPoint(origin);
        const Vec3 d = toMesh.TransformDirection(dir);
        // a mirroring transform turns the winding round
        const Vec3 r0 = toCamera.Row(0), r1 = toCamera.Row(1), r2 = toCamera.Row(2);
        const float det = d3drm::Dot(d3drm::Cross(r0, r1), r2);
        const float winding = det < 0 ? -cullSign : cullSign;
        float best = -1;
        D3DRMPICKDESC desc;
        const auto& groups = mesh->Groups();
        for (std::size_t gi = 0; gi < groups.size(); ++gi) {
            const auto& g = groups[gi];
            for (std::size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
                const Vec3& a = g.vertices[g.triangles[t]].position;
                const Vec3& b = g.vertices[g.triangles[t + 1]].position;
                const Vec3& c = g.vertices[g.triangles[t + 2]].position;
                // only faces turned towards the camera are seen, so only they are picked
                if (d3drm::Dot(d3drm::Cross(b - a, c - a), d) * winding >= 0)
                    continue;
                float hit = Intersect(o, d, a, b, c);
                if (hit < 0)
                    continue;
                Vec3 local = o + d * hit;
                float depth = toCamera.TransformPoint(local).z;
                if (depth < m_front || depth > m_back)
                    continue;
                if (best < 0 || depth < best) {
                    best = depth;
                    desc.ulFaceIdx = g.triangleFace[t / 3];
                    desc.lGroupIdx = static_cast<std::int32_t>(gi);
                    desc.vPosition = site.world.TransformPoint(local);
                }
            }
        }
        if (best < 0)
            return;
        IDirect3DRMPickedArray::Record r;
        r.visual = com::Ptr<IDirect3DRMVisual>::Share(visual);
        auto* frames = new IDirect3DRMFrameArray;
        for (IDirect3DRMFrame3* f : *site.path)
            frames->Append(f);
        r.frames = com::Ptr<IDirect3DRMFrameArray>(frames);
        r.desc = desc;
        r.distance = best;
        records.push_back(std::move(r));
    });
    std::stable_sort(records.begin(), records.end(),
        [](const auto& a, const auto& b) { return a.distance < b.distance; });
    result->SetRecords(std::move(records));
    return D3DRM_OK;
}

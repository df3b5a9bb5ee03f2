#include "platform/d3drm/Viewport.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "platform/d3drm/Device.h"
#include "platform/d3drm/Frame.h"
#include "platform/d3drm/Light.h"
#include "platform/d3drm/Mesh.h"
#include "platform/d3drm/Rasterizer.h"
#include "platform/d3drm/RenderThreads.h"
#include "platform/d3drm/SceneWalk.h"
#include "platform/d3drm/Texture.h"

using d3drm::Matrix;
using d3drm::Vec3;

namespace d3drm {
// One mesh group met on the walk, drawn by one render thread.
struct GroupWork {
    com::Ptr<IDirect3DRMMesh> mesh; // keeps a mesh made for the walk alive
    const IDirect3DRMMesh::Group* group;
    Matrix world;
    Appearance look;
    bool z;
    std::uint32_t state;
};
// The texels a state draws with: its texture and the texture's contents serial (none for a state
// no face is drawn with).
struct TexelsSeen {
    const IDirect3DRMTexture* texture = nullptr;
    std::uint64_t serial = 0;
    bool operator==(const TexelsSeen&) const = default;
};
// What one group made, and the space it made it in; a cache line of its own, since the render
// threads fill neighbouring outputs at once.
struct alignas(64) GroupOutput {
    // the group's vertices as drawn (by index; those of faces that are clipped or flat shaded
    // follow them), and its depth-buffered faces as corners in them
    std::vector<raster::Vertex> vertices;
    std::vector<raster::IndexedTriangle> depthTris;
    std::vector<raster::RowRange> depthRows, depthChunks;
    std::vector<raster::Triangle> sortedTris;
    std::vector<float> sortKeys;
    std::vector<Vec3> cam;
    std::vector<std::uint8_t> outside; // per vertex, the clipping planes it is outside of
    std::vector<float> lightCache;
    std::vector<char> lightDone;
};
struct RenderScratch {
    std::vector<raster::Triangle> sortedTris; // without depth buffering, as made
    std::vector<float> sortKeys;
    std::vector<raster::Vertex> lastVertices; // the same, farthest first
    std::vector<raster::IndexedTriangle> lastTris;
    std::vector<raster::RowRange> lastRows, lastChunks;
    std::vector<raster::Batch> batches;
    raster::BandPlan bands;
    std::vector<raster::State> states;
    std::vector<GroupWork> work;
    std::vector<GroupOutput> outputs;
    std::vector<std::size_t> order;
    // The threads this viewport's frames are drawn on, set by the work of the frames before: a
    // frame's own when it grows, slowly less when it shrinks.
    int threads = 1;
    double frameSeconds = 0;
    double clearSeconds = 0;
    // The viewport was cleared, colour and depth, to `clearedTo` since the last render.
    bool cleared = false;
    std::uint32_t clearedTo = 0;
    // What the last render of a cleared viewport drew from (DrawingSignature, and the texels of each
    // state), and the colours and depths it left in the viewport's rectangle, shown again while
    // nothing of that changes; where only texels changed, only the faces that show them are drawn
    // again.
    bool kept = false;
    std::uint64_t keptSignature = 0;
    std::vector<TexelsSeen> keptTexels, texels;
    std::vector<std::uint8_t> keptColour, keptDepth;
    int FrameThreads()
    {
        threads = d3drm::FrameThreads(frameSeconds, threads);
        return threads;
    }
};

namespace {

// A 64-bit hash of what a render draws from, word by word.
class DrawingHash {
public:
    void Add(std::uint64_t word)
    {
        m_hash = (m_hash ^ word) * 0xFF51AFD7ED558CCDull;
        m_hash ^= m_hash >> 33;
    }
    template<class T>
    void AddBytes(std::span<const T> items)
    {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(items.data());
        const std::size_t size = items.size_bytes();
        std::size_t at = 0;
        for (; at + 8 <= size; at += 8) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + at, 8);
            Add(word);
        }
        std::uint64_t tail = size;
        std::memcpy(&tail, bytes + at, size - at);
        Add(tail);
    }
    std::uint64_t Value() const { return m_hash; }

private:
    std::uint64_t m_hash = 0x9E3779B97F4A7C15ull;
};

// Everything the rasteriser reads to draw a frame into a cleared viewport but the texels: two renders
// with the same signature and the same `texels` (set here, per state) leave the same pixels and
// depths.
std::uint64_t DrawingSignature(const RenderTarget& target, const raster::Rect& clip, std::span<const raster::Batch> batches,
    std::span<const raster::State> states, bool dither, std::uint32_t clearedTo, std::vector<TexelsSeen>& texels)
{
    DrawingHash hash;
    // The target's shape, not its memory: a flipping device draws into each of its buffers in turn,
    // and the kept picture is copied into whichever it is.
    for (const std::uint64_t word : { std::uint64_t(target.depth != nullptr), std::uint64_t(target.colorPitch),
             std::uint64_t(target.depthPitch), std::uint64_t(target.layout), std::uint64_t(target.depthBits),
             std::uint64_t(target.width), std::uint64_t(target.height), std::uint64_t(std::uint32_t(clip.x0)),
             std::uint64_t(std::uint32_t(clip.y0)), std::uint64_t(std::uint32_t(clip.x1)),
             std::uint64_t(std::uint32_t(clip.y1)), std::uint64_t(dither), std::uint64_t(clearedTo),
             std::uint64_t(batches.size()) })
        hash.Add(word);
    texels.assign(states.size(), {});
    for (const raster::Batch& batch : batches) {
        hash.AddBytes(batch.vertices);
        hash.AddBytes(batch.triangles);
        for (const raster::IndexedTriangle& triangle : batch.triangles) {
            const IDirect3DRMTexture* texture = states[triangle.state].texture;
            // a state with no texture is told from one no face uses
            texels[triangle.state] = { texture, texture ? texture->ContentsSerial() : ~std::uint64_t { 0 } };
        }
    }
    // Only the states a face is drawn with: a texture changing on something out of sight (an
    // animation behind the camera) changes no pixel.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (texels[i] == TexelsSeen {})
            continue;
        const raster::State& state = states[i];
        hash.Add(i);
        hash.Add(std::uint64_t(state.bilinear) | std::uint64_t(state.keyed) << 1 | std::uint64_t(state.zTest) << 2
            | std::uint64_t(state.zWrite) << 3);
    }
    return hash.Value();
}

// The pixels the faces drawn with other texels than before can reach (empty when none is).
raster::Rect ChangedTexelsArea(std::span<const raster::Batch> batches, std::span<const TexelsSeen> texels,
    std::span<const TexelsSeen> before, const raster::Rect& area)
{
    raster::Rect changed { area.x1, area.y1, area.x0, area.y0 };
    for (const raster::Batch& batch : batches) {
        for (std::size_t i = 0; i < batch.triangles.size(); ++i) {
            const raster::IndexedTriangle& triangle = batch.triangles[i];
            if (triangle.state < before.size() && texels[triangle.state] == before[triangle.state])
                continue;
            float left = batch.vertices[triangle.v[0]].x, right = left;
            for (const std::uint32_t corner : triangle.v) {
                left = std::min(left, batch.vertices[corner].x);
                right = std::max(right, batch.vertices[corner].x);
            }
            // a pixel is covered when its centre (+0.5) is; a pixel more each way is to spare
            changed.x0 = std::min(changed.x0, static_cast<int>(std::clamp(std::floor(left) - 1, -1.0e9f, 1.0e9f)));
            changed.x1 = std::max(changed.x1, static_cast<int>(std::clamp(std::ceil(right) + 1, -1.0e9f, 1.0e9f)));
            changed.y0 = std::min(changed.y0, batch.rows[i].top - 1);
            changed.y1 = std::max(changed.y1, batch.rows[i].bottom + 1);
        }
    }
    return { std::max(changed.x0, area.x0), std::max(changed.y0, area.y0), std::min(changed.x1, area.x1),
        std::min(changed.y1, area.y1) };
}

bool IsEmpty(const raster::Rect& r)
{
    return r.x0 >= r.x1 || r.y0 >= r.y1;
}

// One row of the background colour, `width` pixels long, as the target stores it.
std::vector<std::uint8_t> BackgroundRow(PixelLayout layout, std::uint32_t pixel, int width)
{
    const int bpp = BytesPerPixel(layout);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * static_cast<std::size_t>(bpp));
    const auto pixel16 = static_cast<std::uint16_t>(pixel);
    for (std::size_t i = 0; i < row.size(); i += static_cast<std::size_t>(bpp))
        std::memcpy(row.data() + i, bpp == 2 ? static_cast<const void*>(&pixel16) : &pixel, static_cast<std::size_t>(bpp));
    return row;
}

// Clears a rectangle's colour to the background row's and (when asked) its depth to the farthest.
void ClearRect(const RenderTarget& target, const raster::Rect& r, std::span<const std::uint8_t> background, bool colour,
    bool depth)
{
    const int bpp = BytesPerPixel(target.layout);
    const int zbytes = target.depthBits / 8;
    const auto width = static_cast<std::size_t>(r.x1 - r.x0);
    for (int y = r.y0; y < r.y1; ++y) {
        if (colour)
            std::memcpy(target.color + static_cast<std::ptrdiff_t>(y) * target.colorPitch + r.x0 * bpp, background.data(),
                width * static_cast<std::size_t>(bpp));
        if (depth && target.depth)
            std::memset(target.depth + static_cast<std::ptrdiff_t>(y) * target.depthPitch + r.x0 * zbytes, 0xFF,
                width * static_cast<std::size_t>(zbytes));
    }
}

// Copies the rows of colour and depth of `part` (inside `area`) between the target and a kept copy of
// the area's (made the size of the area first).
void CopyViewportPicture(const RenderTarget& target, const raster::Rect& area, const raster::Rect& part,
    std::vector<std::uint8_t>& colour, std::vector<std::uint8_t>& depth, bool intoTarget)
{
    const auto bpp = static_cast<std::size_t>(BytesPerPixel(target.layout));
    const auto zbytes = static_cast<std::size_t>(target.depth ? target.depthBits / 8 : 0);
    const auto width = static_cast<std::size_t>(area.x1 - area.x0);
    const auto rows = static_cast<std::size_t>(area.y1 - area.y0);
    colour.resize(width * bpp * rows);
    depth.resize(width * zbytes * rows);
    const auto partWidth = static_cast<std::size_t>(part.x1 - part.x0);
    const auto partLeft = static_cast<std::size_t>(part.x0 - area.x0);
    for (int y = part.y0; y < part.y1; ++y) {
        const auto row = static_cast<std::size_t>(y - area.y0);
        std::uint8_t* pixels = target.color + static_cast<std::ptrdiff_t>(y) * target.colorPitch + part.x0 * static_cast<int>(bpp);
        std::uint8_t* kept = colour.data() + (row * width + partLeft) * bpp;
        std::memcpy(intoTarget ? pixels : kept, intoTarget ? kept : pixels, partWidth * bpp);
        if (zbytes == 0)
            continue;
        std::uint8_t* depths = target.depth + static_cast<std::ptrdiff_t>(y) * target.depthPitch + part.x0 * static_cast<int>(zbytes);
        std::uint8_t* keptDepths = depth.data() + (row * width + partLeft) * zbytes;
        std::memcpy(intoTarget ? depths : keptDepths, intoTarget ? keptDepths : depths, partWidth * zbytes);
    }
}

} // namespace
} // namespace d3drm

IDirect3DRMViewport2::IDirect3DRMViewport2(IDirect3DRMDevice3* device, IDirect3DRMFrame3* camera, int x, int y,
    int width, int height)
    : m_device(device)
    , m_camera(camera)
    , m_x(x)
    , m_y(y)
    , m_width(width)
    , m_height(height)
{
    m_device->AddRef();
    m_camera->AddRef();
}

IDirect3DRMViewport2::~IDirect3DRMViewport2()
{
    m_scratch.reset();
    if (m_lastScene)
        m_lastScene->Release();
    m_camera->Release();
    m_device->Release();
}

void* IDirect3DRMViewport2::FindInterface(REFIID iid)
{
    if (iid == IID_IDirect3DRMViewport2 || iid == IID_IDirect3DRMViewport)
        return this;
    return IDirect3DRMObject::FindInterface(iid);
}

HRESULT IDirect3DRMViewport2::SetFront(D3DVALUE front)
{
    if (!(front > 0) || !(front < m_back))
        return D3DRMERR_BADVALUE;
    m_front = front;
    return D3DRM_OK;
}

HRESULT IDirect3DRMViewport2::SetBack(D3DVALUE back)
{
    if (!(back > m_front))
        return D3DRMERR_BADVALUE;
    m_back = back;
    return D3DRM_OK;
}

HRESULT IDirect3DRMViewport2::SetField(D3DVALUE field)
{
    if (!(field > 0))
        return D3DRMERR_BADVALUE;
    m_field = field;
    return D3DRM_OK;
}

HRESULT IDirect3DRMViewport2::SetProjection(D3DRMPROJECTIONTYPE type)
{
    if (type > D3DRMPROJECT_RIGHTHANDORTHOGRAPHIC)
        return D3DRMERR_BADVALUE;
    m_projection = type;
    return D3DRM_OK;
}

HRESULT IDirect3DRMViewport2::SetCamera(IDirect3DRMFrame3* camera)
{
    if (!camera)
        return D3DRMERR_BADOBJECT;
    camera->AddRef();
    m_camera->Release();
    m_camera = camera;
    return D3DRM_OK;
}

HRESULT IDirect3DRMViewport2::GetCamera(IDirect3DRMFrame3** camera) const
{
    if (!camera)
        return D3DRMERR_BADVALUE;
    *camera = m_camera;
    m_camera->AddRef();
    return D3DRM_OK;
}

HRESULT IDirect3DRMViewport2::GetDevice(IDirect3DRMDevice3** device) const
{
    if (!device)
        return D3DRMERR_BADVALUE;
    *device = m_device;
    m_device->AddRef();
    return D3DRM_OK;
}

float IDirect3DRMViewport2::Scale() const
{
    float half = m_height * 0.5f;
    return Perspective() ? half * m_front / m_field : half / m_field;
}

Matrix IDirect3DRMViewport2::View() const
{
    Matrix view = m_camera->World().Inverse();
    if (m_projection == D3DRMPROJECT_RIGHTHANDPERSPECTIVE || m_projection == D3DRMPROJECT_RIGHTHANDORTHOGRAPHIC)
        view = view * Matrix::Scale(1, 1, -1);
    return view;
}

HRESULT IDirect3DRMViewport2::Clear(std::uint32_t flags)
{
    d3drm::RenderTarget t;
    if (!m_device->Surface().Lock(t))
        return D3DRMERR_BADDEVICE;
    int x0 = std::max(0, m_x), y0 = std::max(0, m_y);
    int x1 = std::min(t.width, m_x + m_width), y1 = std::min(t.height, m_y + m_height);
    const std::uint32_t pixel = d3drm::PackColor(t.layout, m_camera->Root()->GetSceneBackground());
    if (x0 >= x1 || y0 >= y1) {
        m_device->Surface().Unlock();
        return D3DRM_OK;
    }
    if (!m_scratch)
        m_scratch = std::make_unique<d3drm::RenderScratch>();
    m_scratch->cleared = (flags & D3DRMCLEAR_TARGET) && ((flags & D3DRMCLEAR_ZBUFFER) || !t.depth);
    m_scratch->clearedTo = pixel;
    // one row of the background, copied onto every row
    const std::vector<std::uint8_t> background = d3drm::BackgroundRow(t.layout, pixel, x1 - x0);
    // the bands the next render draws, so that each thread clears the rows it then draws
    const int threads = m_scratch->FrameThreads();
    const std::vector<d3drm::raster::Rect> bands
        = d3drm::raster::PlanBands(m_scratch->bands, { x0, y0, x1, y1 }, threads);
    m_scratch->clearSeconds = d3drm::ParallelFor(
        static_cast<int>(bands.size()),
        [&](int i) {
            d3drm::ClearRect(t, bands[static_cast<std::size_t>(i)], background, (flags & D3DRMCLEAR_TARGET) != 0,
                (flags & D3DRMCLEAR_ZBUFFER) != 0);
        },
        threads);
    // the scene's walk comes before the render's first job: sleeping through it costs less than
    // spinning
    d3drm::RestRenderThreads();
    m_device->Surface().Unlock();
    return D3DRM_OK;
}

// One render of a frame tree into the viewport: transform, light, cull, clip, project, rasterise.
struct RenderPass {
    struct ClipVertex {
        Vec3 p;
        float u, v, r, g, b;
    };
    struct Plane {
        float a, b, c, d;
        float Eval(const Vec3& p) const { return a * p.x + b * p.y + c * p.z + d; }
    };
    struct CameraLight {
        const IDirect3DRMLight* light;
        Vec3 position, direction;
        float r, g, b;
    };

    const IDirect3DRMViewport2& vp;
    const IDirect3DRMDevice3& device;
    bool hasDepth;
    d3drm::RenderScratch& scratch;
    std::vector<d3drm::raster::State>& states;

    bool perspective;
    float scale, cx, cy, front, back;
    float cullSign = 1;
    std::vector<Plane> planes;
    std::vector<CameraLight> lights;
    float ambient[3] = { 0, 0, 0 };
    RenderPass(const IDirect3DRMViewport2& v, const IDirect3DRMDevice3& d, bool depth, d3drm::RenderScratch& s)
        : vp(v)
        , device(d)
        , hasDepth(depth)
        , scratch(s)
        , states(s.states)
        , perspective(v.Perspective())
        , scale(v.Scale())
        , cx(v.m_x + v.m_width * 0.5f)
        , cy(v.m_y + v.m_height * 0.5f)
        , front(v.m_front)
        , back(v.m_back)
    {
        if (v.m_projection == D3DRMPROJECT_RIGHTHANDPERSPECTIVE || v.m_projection == D3DRMPROJECT_RIGHTHANDORTHOGRAPHIC)
            cullSign = -1;
        const float guard = 2.0f;
        const float hw = guard * v.m_width * 0.5f, hh = guard * v.m_height * 0.5f;
        states.clear();
        planes.push_back({ 0, 0, 1, -front });
        planes.push_back({ 0, 0, -1, back });
        if (perspective) {
            planes.push_back({ scale, 0, hw, 0 });
            planes.push_back({ -scale, 0, hw, 0 });
            planes.push_back({ 0, -scale, hh, 0 });
            planes.push_back({ 0, scale, hh, 0 });
        } else {
            planes.push_back({ scale, 0, 0, hw });
            planes.push_back({ -scale, 0, 0, hw });
            planes.push_back({ 0, -scale, 0, hh });
            planes.push_back({ 0, scale, 0, hh });
        }
    }

    void SetLights(const std::vector<d3drm::LightSite>& sites, const Matrix& view)
    {
        for (const auto& s : sites) {
            D3DCOLOR c = s.light->GetColor();
            float r = ((c >> 16) & 255) / 255.0f, g = ((c >> 8) & 255) / 255.0f, b = (c & 255) / 255.0f;
            if (s.light->GetType() == D3DRMLIGHT_AMBIENT) {
                ambient[0] += r, ambient[1] += g, ambient[2] += b;
                continue;
            }
            lights.push_back({ s.light, view.TransformPoint(s.position), d3drm::Normalize(view.TransformDirection(s.direction)),
                r, g, b });
        }
    }

    // Colour of a surface point (camera space) with base colour in 0..1; result in 0..255.
    void Shade(const Vec3& p, const Vec3& n, const float base[3], const float emissive[3], bool lit, float out[3]) const
    {
        if (!lit) {
            for (int i = 0; i < 3; ++i)
                out[i] = std::min(1.0f, base[i] + emissive[i]) * 255.0f;
            return;
        }
        float sum[3] = { ambient[0], ambient[1], ambient[2] };
        for (const auto& l : lights) {
            float intensity = 0;
            switch (l.light->GetType()) {
            case D3DRMLIGHT_DIRECTIONAL:
                intensity = std::max(0.0f, -d3drm::Dot(n, l.direction));
                break;
            case D3DRMLIGHT_PARALLELPOINT: {
                Vec3 to = d3drm::Normalize(l.position - p);
                intensity = std::max(0.0f, d3drm::Dot(n, to));
                break;
            }
            case D3DRMLIGHT_POINT:
            case D3DRMLIGHT_SPOT: {
                Vec3 to = l.position - p;
                float dist = d3drm::Length(to);
                if (dist > l.light->GetRange())
                    break;
                Vec3 dir = dist > 0 ? to * (1.0f / dist) : Vec3 { 0, 0, -1 };
                float att = l.light->GetConstantAttenuation() + l.light->GetLinearAttenuation() * dist + l.light->GetQuadraticAttenuation() * dist * dist;
                intensity = std::max(0.0f, d3drm::Dot(n, dir)) / (att > 0 ? att : 1.0f);
                if (l.light->GetType() == D3DRMLIGHT_SPOT) {
                    float angle = std::acos(std::clamp(-d3drm::Dot(dir, l.direction), -1.0f, 1.0f));
                    float umbra = l.light->GetUmbra(), penumbra = std::max(umbra, l.light->GetPenumbra());
                    if (angle > penumbra)
                        intensity = 0;
                    else if (angle > umbra && penumbra > umbra)
                        intensity *= (penumbra - angle) / (penumbra - umbra);
                }
                break;
            }
            default:
                break;
            }
            sum[0] += l.r * intensity, sum[1] += l.g * intensity, sum[2] += l.b * intensity;
        }
        for (int i = 0; i < 3; ++i)
            out[i] = std::min(1.0f, emissive[i] + base[i] * sum[i]) * 255.0f;
    }

    std::uint32_t StateFor(const IDirect3DRMTexture* texture, bool z)
    {
        d3drm::raster::State s;
        s.texture = texture;
        s.bilinear = device.Bilinear();
        s.keyed = texture && texture->Transparent();
        s.zTest = s.zWrite = z;
        for (std::size_t i = 0; i < states.size(); ++i) {
            const auto& o = states[i];
            if (o.texture == s.texture && o.bilinear == s.bilinear && o.keyed == s.keyed && o.zTest == s.zTest)
                return static_cast<std::uint32_t>(i);
        }
        states.push_back(s);
        return static_cast<std::uint32_t>(states.size() - 1);
    }

    d3drm::raster::Vertex Project(const ClipVertex& c) const
    {
        d3drm::raster::Vertex v;
        float w = perspective ? 1.0f / c.p.z : 1.0f;
        float k = perspective ? w * scale : scale;
        v.x = cx + c.p.x * k;
        v.y = cy - c.p.y * k;
        v.z = perspective ? (back / (back - front)) * (1.0f - front * w) : (c.p.z - front) / (back - front);
        v.w = w;
        v.uw = c.u * w;
        v.vw = c.v * w;
        v.r = c.r, v.g = c.g, v.b = c.b;
        return v;
    }

    // A depth-buffered face whose corners are in the output's vertices.
    static void PushFace(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t state, d3drm::GroupOutput& out)
    {
        out.depthTris.push_back({ { a, b, c }, state });
        out.depthRows.push_back(d3drm::raster::Rows(out.vertices[a], out.vertices[b], out.vertices[c]));
    }

    // A face given whole: appended to the output's vertices when depth buffered.
    static void Push(const d3drm::raster::Triangle& t, float far, bool z, d3drm::GroupOutput& out)
    {
        if (z) {
            const auto first = static_cast<std::uint32_t>(out.vertices.size());
            out.vertices.insert(out.vertices.end(), std::begin(t.v), std::end(t.v));
            PushFace(first, first + 1, first + 2, t.state, out);
        } else {
            out.sortedTris.push_back(t);
            out.sortKeys.push_back(far);
        }
    }

    void Emit(ClipVertex in[3], std::uint32_t state, bool z, d3drm::GroupOutput& out) const
    {
        bool inside = true;
        for (const Plane& pl : planes)
            for (int i = 0; i < 3; ++i)
                if (pl.Eval(in[i].p) < 0)
                    inside = false;
        if (inside) {
            d3drm::raster::Triangle t;
            for (int i = 0; i < 3; ++i)
                t.v[i] = Project(in[i]);
            t.state = state;
            Push(t, std::max({ in[0].p.z, in[1].p.z, in[2].p.z }), z, out);
            return;
        }
        ClipVertex bufA[16], bufB[16];
        int n = 3;
        for (int i = 0; i < 3; ++i)
            bufA[i] = in[i];
        ClipVertex* cur = bufA;
        ClipVertex* nxt = bufB;
        for (const Plane& pl : planes) {
            bool allIn = true;
            for (int i = 0; i < n; ++i)
                if (pl.Eval(cur[i].p) < 0)
                    allIn = false;
            if (allIn)
                continue;
            int m = 0;
            for (int i = 0; i < n; ++i) {
                const ClipVertex& a = cur[i];
                const ClipVertex& b = cur[(i + 1) % n];
                float da = pl.Eval(a.p), db = pl.Eval(b.p);
                if (da >= 0)
                    nxt[m++] = a;
                if ((da >= 0) != (db >= 0) && m < 15) {
                    float t = da / (da - db);
                    ClipVertex c;
                    c.p = a.p + (b.p - a.p) * t;
                    c.u = a.u + (b.u - a.u) * t;
                    c.v = a.v + (b.v - a.v) * t;
                    c.r = a.r + (b.r - a.r) * t;
                    c.g = a.g + (b.g - a.g) * t;
                    c.b = a.b + (b.b - a.b) * t;
                    nxt[m++] = c;
                }
            }
            n = m;
            std::swap(cur, nxt);
            if (n < 3)
                return;
        }
        d3drm::raster::Vertex pv[16];
        float far = 0;
        for (int i = 0; i < n; ++i) {
            pv[i] = Project(cur[i]);
            far = std::max(far, cur[i].p.z);
        }
        if (z) {
            // the fan's faces share the polygon's vertices
            const auto first = static_cast<std::uint32_t>(out.vertices.size());
            out.vertices.insert(out.vertices.end(), pv, pv + n);
            for (int i = 1; i + 1 < n; ++i)
                PushFace(first, first + static_cast<std::uint32_t>(i), first + static_cast<std::uint32_t>(i + 1), state, out);
            return;
        }
        for (int i = 1; i + 1 < n; ++i) {
            d3drm::raster::Triangle t;
            t.v[0] = pv[0], t.v[1] = pv[i], t.v[2] = pv[i + 1];
            t.state = state;
            Push(t, far, z, out);
        }
    }

    // Queues a mesh group met on the walk (in walk order, so that the frame comes out the same
    // whichever thread draws which group).
    void Queue(IDirect3DRMMesh* mesh, const IDirect3DRMMesh::Group& g, const d3drm::VisualSite& site)
    {
        const IDirect3DRMTexture3* texture = site.look.fromFrame ? site.look.texture : g.texture;
        const bool z = site.zbuffered && hasDepth;
        scratch.work.push_back({ com::Ptr<IDirect3DRMMesh>::Share(mesh), &g, site.world, site.look, z, StateFor(texture, z) });
    }

    void AddGroup(const d3drm::GroupWork& work, const Matrix& view, d3drm::GroupOutput& out) const
    {
        const IDirect3DRMMesh::Group& g = *work.group;
        const d3drm::Appearance& look = work.look;
        const Matrix m = work.world * view;
        const D3DCOLOR color = look.fromFrame ? look.color : g.color;
        const IDirect3DRMMaterial2* material = look.fromFrame ? look.material : g.material;
        const D3DRMRENDERQUALITY dq = device.GetQuality();
        const bool gouraud = std::min(dq & D3DRMSHADE_MASK, g.quality & D3DRMSHADE_MASK) >= D3DRMSHADE_GOURAUD;
        const bool lit = (dq & D3DRMLIGHT_ON) && (g.quality & D3DRMLIGHT_ON);
        const float base[3] = { ((color >> 16) & 255) / 255.0f, ((color >> 8) & 255) / 255.0f, (color & 255) / 255.0f };
        const float none[3] = { 0, 0, 0 };
        const float* emissive = material ? material->Emissive() : none;
        const bool z = work.z;
        const std::uint32_t state = work.state;

        std::vector<Vec3>& cam = out.cam;
        cam.resize(g.vertices.size());
        for (std::size_t i = 0; i < cam.size(); ++i)
            cam[i] = m.TransformPoint(g.vertices[i].position);
        // each vertex is tested against the planes and projected once, however many faces share it;
        // the projected vertices are the output's first ones
        std::vector<std::uint8_t>& outside = out.outside;
        std::vector<d3drm::raster::Vertex>& vertices = out.vertices;
        outside.resize(cam.size());
        vertices.resize(cam.size());
        for (std::size_t i = 0; i < cam.size(); ++i) {
            std::uint8_t code = 0;
            for (std::size_t p = 0; p < planes.size(); ++p)
                if (planes[p].Eval(cam[i]) < 0)
                    code = static_cast<std::uint8_t>(code | (1u << p));
            outside[i] = code;
            if (!code)
                vertices[i] = Project({ cam[i], g.vertices[i].tu, g.vertices[i].tv, 0, 0, 0 });
        }
        std::vector<float>& lightCache = out.lightCache;
        std::vector<char>& lightDone = out.lightDone;
        if (gouraud) {
            lightCache.resize(cam.size() * 3);
            lightDone.assign(cam.size(), 0);
        }
        for (std::size_t t = 0; t + 2 < g.triangles.size(); t += 3) {
            unsigned i0 = g.triangles[t], i1 = g.triangles[t + 1], i2 = g.triangles[t + 2];
            const Vec3 &p0 = cam[i0], &p1 = cam[i1], &p2 = cam[i2];
            if (p0.z < front && p1.z < front && p2.z < front)
                continue;
            if (p0.z > back && p1.z > back && p2.z > back)
                continue;
            Vec3 n = d3drm::Cross(p1 - p0, p2 - p0);
            float facing = perspective ? d3drm::Dot(n, p0) : n.z;
            if (facing * cullSign >= 0)
                continue;
            ClipVertex cv[3];
            const unsigned idx[3] = { i0, i1, i2 };
            float flat[3];
            if (!gouraud)
                Shade((p0 + p1 + p2) * (1.0f / 3), d3drm::Normalize(n) * cullSign, base, emissive, lit, flat);
            for (int k = 0; k < 3; ++k) {
                const D3DRMVERTEX& src = g.vertices[idx[k]];
                cv[k].p = cam[idx[k]];
                cv[k].u = src.tu;
                cv[k].v = src.tv;
                const float* c = flat;
                if (gouraud) {
                    float* slot = &lightCache[idx[k] * 3];
                    if (!lightDone[idx[k]]) {
                        Shade(cam[idx[k]], d3drm::Normalize(m.TransformDirection(src.normal)), base, emissive, lit, slot);
                        lightDone[idx[k]] = 1;
                        d3drm::raster::Vertex& shared = vertices[idx[k]];
                        shared.r = slot[0], shared.g = slot[1], shared.b = slot[2];
                    }
                    c = slot;
                }
                cv[k].r = c[0], cv[k].g = c[1], cv[k].b = c[2];
            }
            if ((outside[i0] | outside[i1] | outside[i2]) == 0) {
                if (z && gouraud) {
                    PushFace(i0, i1, i2, state, out);
                    continue;
                }
                d3drm::raster::Triangle tri;
                for (int k = 0; k < 3; ++k) {
                    tri.v[k] = vertices[idx[k]];
                    tri.v[k].r = cv[k].r, tri.v[k].g = cv[k].g, tri.v[k].b = cv[k].b;
                }
                tri.state = state;
                Push(tri, std::max({ p0.z, p1.z, p2.z }), z, out);
                continue;
            }
            Emit(cv, state, z, out);
        }
    }
};

HRESULT IDirect3DRMViewport2::Render(IDirect3DRMFrame3* frame)
{
    if (!frame)
        return D3DRMERR_BADOBJECT;
    frame->AddRef();
    if (m_lastScene)
        m_lastScene->Release();
    m_lastScene = frame;

    d3drm::RenderTarget target;
    if (!m_device->Surface().Lock(target))
        return D3DRMERR_BADDEVICE;
    const Matrix view = View();
    if (!m_scratch)
        m_scratch = std::make_unique<d3drm::RenderScratch>();
    RenderPass pass(*this, *m_device, target.depth != nullptr, *m_scratch);
    pass.SetLights(d3drm::CollectLights(frame->Root()), view);
    std::vector<d3drm::GroupWork>& work = m_scratch->work;
    work.clear();
    d3drm::WalkMeshes(frame, [&](const d3drm::VisualSite& site, IDirect3DRMMesh* mesh, IDirect3DRMVisual*) {
        for (const auto& g : mesh->Groups())
            pass.Queue(mesh, g, site);
    });
    // the groups on the render threads, each into its own output, then joined in walk order
    std::vector<d3drm::GroupOutput>& outputs = m_scratch->outputs;
    if (outputs.size() < work.size())
        outputs.resize(work.size());
    const int threads = m_scratch->FrameThreads();
    const double transformSeconds = d3drm::ParallelFor(
        static_cast<int>(work.size()), [&](int i) {
            d3drm::GroupOutput& out = outputs[static_cast<std::size_t>(i)];
            out.depthTris.clear();
            out.depthRows.clear();
            out.sortedTris.clear();
            out.sortKeys.clear();
            pass.AddGroup(work[static_cast<std::size_t>(i)], view, out);
            d3drm::raster::ChunkRows(out.depthRows, out.depthChunks);
        },
        threads);
    // the groups' depth-buffered triangles are drawn where they were made, in walk order
    d3drm::RenderScratch& s = *m_scratch;
    s.batches.clear();
    s.sortedTris.clear();
    s.sortKeys.clear();
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < work.size(); ++i) {
        const d3drm::GroupOutput& out = outputs[i];
        if (!out.depthTris.empty())
            s.batches.push_back({ out.vertices, out.depthTris, out.depthRows, out.depthChunks });
        drawn += out.depthTris.size();
        s.sortedTris.insert(s.sortedTris.end(), out.sortedTris.begin(), out.sortedTris.end());
        s.sortKeys.insert(s.sortKeys.end(), out.sortKeys.begin(), out.sortKeys.end());
    }
    work.clear(); // lets go of meshes made for the walk
    // triangles without depth buffering go last, farthest first
    std::vector<std::size_t>& order = s.order;
    order.resize(s.sortedTris.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return s.sortKeys[a] > s.sortKeys[b]; });
    s.lastVertices.clear();
    s.lastTris.clear();
    s.lastRows.clear();
    for (std::size_t i : order) {
        const d3drm::raster::Triangle& t = s.sortedTris[i];
        const auto first = static_cast<std::uint32_t>(s.lastVertices.size());
        s.lastVertices.insert(s.lastVertices.end(), std::begin(t.v), std::end(t.v));
        s.lastTris.push_back({ { first, first + 1, first + 2 }, t.state });
        s.lastRows.push_back(d3drm::raster::Rows(t));
    }
    if (!s.lastTris.empty()) {
        d3drm::raster::ChunkRows(s.lastRows, s.lastChunks);
        s.batches.push_back({ s.lastVertices, s.lastTris, s.lastRows, s.lastChunks });
    }
    drawn += s.lastTris.size();

    d3drm::raster::Rect clip { m_x, m_y, m_x + m_width, m_y + m_height };
    const bool dither = m_device->GetDither() != 0;
    // A view at rest (the same triangles, states and texels as the render before, into the same
    // cleared viewport) is shown again as it was drawn rather than drawn again.
    const std::uint64_t signature = d3drm::DrawingSignature(target, clip, s.batches, pass.states, dither, s.clearedTo, s.texels);
    const d3drm::raster::Rect area { std::max(0, clip.x0), std::max(0, clip.y0), std::min(target.width, clip.x1),
        std::min(target.height, clip.y1) };
    const bool atRest = s.cleared && s.kept && s.keptSignature == signature && !d3drm::IsEmpty(area);
    double drawSeconds = 0;
    if (atRest) {
        // Where only texels changed (an animated texture), the faces that show them are drawn again
        // over the kept picture, into a cleared rectangle around them; every pixel depends only on
        // the faces over it, so the picture is the one a whole render gives.
        const d3drm::raster::Rect changed = d3drm::ChangedTexelsArea(s.batches, s.texels, s.keptTexels, area);
        d3drm::CopyViewportPicture(target, area, area, s.keptColour, s.keptDepth, true);
        m_lastReused = d3drm::IsEmpty(changed);
        m_lastDrawn = m_lastReused ? d3drm::raster::Rect {} : changed;
        if (!m_lastReused) {
            d3drm::ClearRect(target, changed, d3drm::BackgroundRow(target.layout, s.clearedTo, changed.x1 - changed.x0), true, true);
            drawSeconds = d3drm::raster::Draw(target, changed, s.batches, pass.states, dither, nullptr, threads);
            d3drm::CopyViewportPicture(target, area, changed, s.keptColour, s.keptDepth, false);
        }
    } else {
        drawSeconds = d3drm::raster::Draw(target, clip, s.batches, pass.states, dither, &s.bands, threads);
        m_lastReused = false;
        m_lastDrawn = area;
        s.kept = s.cleared && !d3drm::IsEmpty(area);
        s.keptSignature = signature;
        if (s.kept)
            d3drm::CopyViewportPicture(target, area, area, s.keptColour, s.keptDepth, false);
    }
    std::swap(s.keptTexels, s.texels);
    s.cleared = false;
    // the frame's last job: the next one is the next frame's
    d3drm::RestRenderThreads();
    const double seconds = s.clearSeconds + transformSeconds + drawSeconds;
    s.clearSeconds = 0;
    s.frameSeconds = std::max(seconds, 0.9 * s.frameSeconds + 0.1 * seconds);
    m_lastTriangles = static_cast<std::uint32_t>(drawn);
    m_device->Surface().Unlock();
    return D3DRM_OK;
}

HRESULT IDirect3DRMViewport2::Transform(D3DRMVECTOR4D* out, const D3DVECTOR* world)
{
    if (!out || !world)
        return D3DRMERR_BADVALUE;
    Vec3 c = View().TransformPoint(*world);
    float cx = m_x + m_width * 0.5f, cy = m_y + m_height * 0.5f, s = Scale();
    if (Perspective()) {
        float zb = c.z != 0 ? (m_back / (m_back - m_front)) * (1.0f - m_front / c.z) : 0.0f;
        out->w = c.z;
        out->x = cx * c.z + c.x * s;
        out->y = cy * c.z - c.y * s;
        out->z = zb * c.z;
    } else {
        out->w = 1;
        out->x = cx + c.x * s;
        out->y = cy - c.y * s;
        out->z = (c.z - m_front) / (m_back - m_front);
    }
    return D3DRM_OK;
}

HRESULT IDirect3DRMViewport2::InverseTransform(D3DVECTOR* world, const D3DRMVECTOR4D* in)
{
    if (!world || !in || in->w == 0)
        return D3DRMERR_BADVALUE;
    float sx = in->x / in->w, sy = in->y / in->w, zb = in->z / in->w;
    float cx = m_x + m_width * 0.5f, cy = m_y + m_height * 0.5f, s = Scale();
    Vec3 c;
    if (Perspective()) {
        float denom = 1.0f - zb * (m_back - m_front) / m_back;
        if (denom <= 0)
            return D3DRMERR_BADVALUE;
        c.z = m_front / denom;
        c.x = (sx - cx) * c.z / s;
        c.y = -(sy - cy) * c.z / s;
    } else {
        c.z = m_front + zb * (m_back - m_front);
        c.x = (sx - cx) / s;
        c.y = -(sy - cy) / s;
    }
    *world = View().Inverse().TransformPoint(c);
    return D3DRM_OK;
}

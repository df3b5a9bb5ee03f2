/*
 * Draws the corridor from Corridor.h with OSMesa's fixed-function OpenGL into the object's own
 * 5:6:5 pixel vector, so the frame can be compared pixel by pixel with the project's renderer. The
 * constructor makes the context current on pixels_, sets up projection, lights and textures, then
 * compiles all four surfaces into one display list. Draw only clears, replays that list and waits.
 * ok_ is true only when the context was made current and setup raised no GL error, so callers
 * check Ok before Draw, as the benchmark does.
 */
#include "bench/d3d/LlvmpipeCorridor.h"

#include <GL/gl.h>
#include <GL/osmesa.h>

#include "bench/d3d/Corridor.h"

// Holds the OSMesa and GL handles behind the header's forward declaration, so users of the header
// need no GL headers; a null context means creation failed.
struct LlvmpipeCorridor::Gl {
    OSMesaContext context = nullptr;
    GLuint textures[2] = { 0, 0 };
    GLuint list = 0;
};

namespace {

struct V3 {
    float x, y, z;
};
// Called as Cross(y, z) to get a surface's x axis; for the floor, y = (0,0,1) and z = (0,-1,0)
// give x = (1,0,0).
V3 Cross(V3 a, V3 b)
{
    return { a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x };
}

// Needs the context current; leaves the new texture bound. GL_REPEAT lets u and v run past 1, one
// repeat every kTile units.
GLuint Texture(const std::uint32_t colours[2])
{
    std::vector<std::uint32_t> px = corridor::Boards(corridor::kTextureSize, colours[0], colours[1]);
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // 0x00RRGGBB words are B, G, R, X bytes in memory
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, corridor::kTextureSize, corridor::kTextureSize, 0, GL_BGRA,
        GL_UNSIGNED_BYTE, px.data());
    return t;
}

} // namespace

LlvmpipeCorridor::LlvmpipeCorridor(int width, int height)
    : gl_(std::make_unique<Gl>())
    , pixels_(static_cast<std::size_t>(width) * height)
{
    // A 16-bit depth buffer with no stencil or accumulation buffer, matching the 5:6:5 surface
    // with 16-bit depth used by the project's renderer.
    gl_->context = OSMesaCreateContextExt(OSMESA_RGB_565, 16, 0, 0, nullptr);
    // On failure nothing else is set up and ok_ stays false.
    if (!gl_->context || !OSMesaMakeCurrent(gl_->context, pixels_.data(), GL_UNSIGNED_SHORT_5_6_5, width, height))
        return;
    // Row 0 is the top row, so pixels_[y * width + x] lines up with the other renderer's RawAt(x,
    // y).
    OSMesaPixelStore(OSMESA_Y_UP, 0);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // f is the half height at the near plane, so the half angle's tangent is 0.168 / 0.2 = 0.84;
    // at 640 by 480 the half width is 0.168 * 1.333 = 0.224.
    const float f = corridor::kField, a = static_cast<float>(width) / height;
    glFrustum(-f * a, f * a, -f, f, corridor::kFront, corridor::kBack);
    // the scene is left-handed: mirror z, then look from the camera
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glScalef(1, 1, -1);
    // A world point at z = -12 moves to 7 in front of the camera and is then mirrored to GL's z =
    // -7.
    glTranslatef(-corridor::kCamera[0], -corridor::kCamera[1], -corridor::kCamera[2]);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    // Clockwise triangles on screen count as front faces, as in Direct3D, so culling keeps the
    // faces the retained-mode mesh shows.
    glFrontFace(GL_CW);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(GL_LIGHTING);
    const GLfloat ambient[4] = { corridor::kAmbient, corridor::kAmbient, corridor::kAmbient, 1 };
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    const GLfloat white[4] = { 1, 1, 1, 1 }, black[4] = { 0, 0, 0, 1 };
    // A white material makes the lit colour the light's intensity; the modulated texture supplies
    // the hue, and black specular leaves no highlights.
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
    for (int i = 0; i < 3; ++i) {
        const GLenum l = GL_LIGHT0 + i;
        // w = 1 makes a point light. GL transforms the position by the current modelview matrix,
        // so it must come after the camera setup to stay in world coordinates.
        const GLfloat pos[4] = { 0, corridor::kLampY, corridor::kLampZ[i], 1 };
        const GLfloat colour[4] = { corridor::kLamp[0], corridor::kLamp[1], corridor::kLamp[2], 1 };
        glLightfv(l, GL_POSITION, pos);
        glLightfv(l, GL_DIFFUSE, colour);
        glLightfv(l, GL_AMBIENT, black);
        glLightfv(l, GL_SPECULAR, black);
        glLightf(l, GL_CONSTANT_ATTENUATION, 1);
        // Intensity falls as 1 / (1 + 0.2 d): half strength at 5 units.
        glLightf(l, GL_LINEAR_ATTENUATION, corridor::kLampLinear);
        glEnable(l);
    }
    // Both textures must exist before the display list is compiled, because the list binds them by
    // name.
    gl_->textures[0] = Texture(corridor::kWall);
    gl_->textures[1] = Texture(corridor::kFloor);

    // the four surfaces in world coordinates, compiled once
    gl_->list = glGenLists(1);
    glNewList(gl_->list, GL_COMPILE);
    for (const corridor::Side& s : corridor::kSides) {
        const V3 z { s.dx, s.dy, 0 }, y { s.ux, s.uy, s.uz }, x = Cross(y, z);
        std::vector<float> xyz, uv;
        for (const corridor::GridVertex& v : corridor::GridVertices(s)) {
            // World position is the frame's origin plus v.x along x and v.y along y; every frame's
            // origin has z = 0.
            xyz.insert(xyz.end(), { s.x + v.x * x.x + v.y * y.x, s.y + v.x * x.y + v.y * y.y, v.x * x.z + v.y * y.z });
            uv.insert(uv.end(), { v.u, v.v });
        }
        std::vector<unsigned> tris;
        std::vector<unsigned> quads = corridor::GridQuads(s);
        // Each quad a, b, c, d becomes triangles (a, b, c) and (a, c, d).
        for (std::size_t q = 0; q < quads.size(); q += 4)
            tris.insert(tris.end(), { quads[q], quads[q + 1], quads[q + 2], quads[q], quads[q + 2], quads[q + 3] });
        glBindTexture(GL_TEXTURE_2D, gl_->textures[s.floor ? 1 : 0]);
        // One normal for the whole surface, the grid's -z in its frame.
        glNormal3f(-z.x, -z.y, -z.z);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, xyz.data());
        glTexCoordPointer(2, GL_FLOAT, 0, uv.data());
        // Compiling into the list copies the array data, so xyz, uv and tris may go out of scope
        // after glEndList.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(tris.size()), GL_UNSIGNED_INT, tris.data());
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    glEndList();
    glClearColor(0, 0, 0, 1);
    glFinish();
    ok_ = glGetError() == GL_NO_ERROR;
}

LlvmpipeCorridor::~LlvmpipeCorridor()
{
    // The context is destroyed only if it was created; pixels_ is freed after it.
    if (gl_->context)
        OSMesaDestroyContext(gl_->context);
}

void LlvmpipeCorridor::Draw()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glCallList(gl_->list);
    // glFinish makes the timed call include rasterising, not only queuing the work.
    glFinish();
}

// The OpenGL back end: the scene description drawn into the window. Its five shader
// programs are written out beside the passes that feed them their uniforms and
// vertices, so that a change to one side of that contract is seen with the other.
#include "playground/gl_scene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>

#include "playground/gl_functions.h"
#include "playground/sky_bands.h"
#include "world/vector_math.h"
#include "world/world.h"

namespace playground {
namespace {

using pictures::Rgba;

constexpr double kFarDepthUu = 1.0e6;  // the depth buffer's far end: past anything the arena holds
// A wall's face in pieces no longer or taller than this, so that the haze, worked out at
// their corners, strays from the pictures' per-pixel haze by well under a level.
constexpr double kHazePieceUu = 1024.0;

// --- Shaders: the CPU pictures' formulas (pictures/scene_picture.cpp) ---
// A software renderer (llvmpipe) pays for each pixel's arithmetic, so what changes
// smoothly is worked out at vertices and interpolated; only the ball's gloss, on a few
// pixels, is worked out per pixel.

// The sky and the ground: bands of triangles coloured at their corners (sky_bands.h),
// at the far end of the depth buffer: only where no solid is.
constexpr const char* kBackgroundVertex = R"(#version 330 core
uniform vec2 windowSize;
layout(location = 0) in vec2 position;
layout(location = 1) in vec3 colour;
out vec3 vertexColour;
void main()
{
    vertexColour = colour / 255.0;
    gl_Position = vec4(position.x / windowSize.x * 2.0 - 1.0, 1.0 - position.y / windowSize.y * 2.0, 1.0, 1.0);
})";

// Walls, goals and cars: flat faces, so the sun's light is one per face and is exact at
// the vertices; the walls' haze, linear in a vertex's depth share (not clamped, so that
// a face cut at the near plane keeps its slope), is close between vertices because the
// walls come in pieces (kHazePieceUu).
constexpr const char* kLitVertex = R"(#version 330 core
uniform mat4 viewProjection;
uniform vec3 cameraLocation, forward, sun, haze;
uniform float fogDistance, ambient;
uniform bool hazy;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
out vec3 vertexColour;
void main()
{
    vertexColour = colour.rgb * (ambient + (1.0 - ambient) * max(0.0, dot(normal, sun)));
    if (hazy)
        vertexColour = mix(vertexColour, haze, 1.0 - exp(-dot(position - cameraLocation, forward) / fogDistance));
    gl_Position = viewProjection * vec4(position, 1.0);
})";
// The background and the lit solids: the colour their vertices were given, interpolated.
constexpr const char* kVertexColourFragment = R"(#version 330 core
in vec3 vertexColour;
out vec4 result;
void main() { result = vec4(vertexColour, 1.0); }
)";

// The ball: lit and glossy per pixel.
constexpr const char* kGlossyVertex = R"(#version 330 core
uniform mat4 viewProjection;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
out vec3 worldNormal;
out vec4 baseColour;
void main()
{
    worldNormal = normal;
    baseColour = colour;
    gl_Position = viewProjection * vec4(position, 1.0);
})";
constexpr const char* kGlossyFragment = R"(#version 330 core
uniform vec3 forward, sun;
uniform float ambient, specularShare, specularPower;
in vec3 worldNormal;
in vec4 baseColour;
out vec4 result;
void main()
{
    vec3 n = normalize(worldNormal);
    vec3 colour = baseColour.rgb * (ambient + (1.0 - ambient) * max(0.0, dot(n, sun)));
    // halfway between the sun and the viewer, who looks along forward
    colour = mix(colour, vec3(1.0), pow(max(0.0, dot(n, normalize(sun - forward))), specularPower) * specularShare);
    result = vec4(colour, 1.0);
})";

// Markings, shadows, the trail and glyphs: window pixels, blended over what is there.
constexpr const char* kFlatVertex = R"(#version 330 core
uniform vec2 windowSize;
uniform float depth;  // 1 (the far end) under the solids, and the depth test on
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 texel;
layout(location = 2) in float edge;
layout(location = 3) in vec4 colour;
out vec2 atlasTexel;
out float lineEdge;
out vec4 flatColour;
void main()
{
    atlasTexel = texel;
    lineEdge = edge;
    flatColour = colour;
    gl_Position = vec4(position.x / windowSize.x * 2.0 - 1.0, 1.0 - position.y / windowSize.y * 2.0, depth, 1.0);
})";
// Lines: covered by how far inside the soft rim a pixel lies (no texture read).
constexpr const char* kLineFragment = R"(#version 330 core
in vec2 atlasTexel;
in float lineEdge;
in vec4 flatColour;
out vec4 result;
void main() { result = vec4(flatColour.rgb, flatColour.a * clamp(lineEdge + 0.5 - abs(atlasTexel.x), 0.0, 1.0)); }
)";
// Glyphs, and shadows through the atlas's solid texel: covered as the atlas says.
constexpr const char* kAtlasFragment = R"(#version 330 core
uniform sampler2D atlas;
in vec2 atlasTexel;
in vec4 flatColour;
out vec4 result;
void main() { result = vec4(flatColour.rgb, flatColour.a * texelFetch(atlas, ivec2(atlasTexel), 0).r); }
)";

unsigned int Compile(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "error: a scene shader does not compile: %s\n", log);
    }
    return shader;
}

unsigned int Link(const char* vertexSource, const char* fragmentSource)
{
    const GLuint program = glCreateProgram();
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

// --- Uniforms ---

GLint Uniform(unsigned int program, const char* name) { return glGetUniformLocation(program, name); }

void SetVector(unsigned int program, const char* name, const double v[3])
{
    glUniform3f(Uniform(program, name), static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}
void SetVector(unsigned int program, const char* name, Vector v) { glUniform3f(Uniform(program, name), v.X, v.Y, v.Z); }
void SetColour(unsigned int program, const char* name, Rgba c)
{
    glUniform3f(Uniform(program, name), c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
}

// World to clip space for the pictures' camera: the canvas point (centre + focal *
// sideways / depth) becomes the window point, the depth the buffer's.
void ViewProjection(const standin::ViewCamera& view, float matrix[16])
{
    const double n = pictures::kNearDepthUu, f = kFarDepthUu;
    const double rows[4][3] = {{view.right[0] * view.focal / view.centerX, view.right[1] * view.focal / view.centerX,
                                view.right[2] * view.focal / view.centerX},
                               {view.up[0] * view.focal / view.centerY, view.up[1] * view.focal / view.centerY,
                                view.up[2] * view.focal / view.centerY},
                               {view.forward[0] * (f + n) / (f - n), view.forward[1] * (f + n) / (f - n),
                                view.forward[2] * (f + n) / (f - n)},
                               {view.forward[0], view.forward[1], view.forward[2]}};
    const double at[3] = {view.location.X, view.location.Y, view.location.Z};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) matrix[r * 4 + c] = static_cast<float>(rows[r][c]);
        matrix[r * 4 + 3] = static_cast<float>(-world::Dot3(rows[r], at) + (r == 2 ? -2.0 * f * n / (f - n) : 0.0));
    }
}

// --- The solids' draw data as indexed triangles, made each frame (a few thousand
// vertices): a software renderer shades each vertex once however many triangles share it ---

using SolidVertex = GlSolidVertex;

SolidVertex Solid(Vector p, Vector n, Rgba c) { return SolidVertex{p.X, p.Y, p.Z, n.X, n.Y, n.Z, c.r, c.g, c.b, c.a}; }

std::uint32_t Next(const std::vector<SolidVertex>& v) { return static_cast<std::uint32_t>(v.size()); }
std::uint32_t Next(const std::vector<FlatVertex>& v) { return static_cast<std::uint32_t>(v.size()); }

// The triangles of a convex polygon whose `count` corners start at vertex `first`.
void AddFanIndices(std::vector<std::uint32_t>& indices, std::uint32_t first, std::uint32_t count)
{
    for (std::uint32_t i = 2; i < count; ++i) {
        indices.push_back(first);
        indices.push_back(first + i - 1);
        indices.push_back(first + i);
    }
}

double Distance(Vector a, Vector b)
{
    const double x = b.X - a.X, y = b.Y - a.Y, z = b.Z - a.Z;
    return std::sqrt(x * x + y * y + z * z);
}

// A face as a fan of triangles over the draw data's own vertices (the mesh's first ones).
void AddFan(SolidMesh& mesh, const pictures::SolidDrawData& solids, const pictures::SolidFace& face)
{
    const std::uint32_t* corners = &solids.indices[face.first];
    for (std::uint32_t i = 2; i < face.count; ++i) {
        mesh.indices.push_back(corners[0]);
        mesh.indices.push_back(corners[i - 1]);
        mesh.indices.push_back(corners[i]);
    }
}

// A four-cornered face in pieces no larger than pieceUu (the face is flat), so that what
// the shader works out at vertices is close between them.
void AddPieces(SolidMesh& mesh, const pictures::SolidDrawData& solids, const pictures::SolidFace& face, double pieceUu)
{
    const Vector& c0 = pictures::Corner(solids, face, 0).position;
    const Vector& c1 = pictures::Corner(solids, face, 1).position;
    const Vector& c3 = pictures::Corner(solids, face, 3).position;
    const Vector n = pictures::Corner(solids, face, 0).normal;
    const Rgba colour = pictures::Corner(solids, face, 0).colour;
    const int across = std::max(1, static_cast<int>(std::ceil(Distance(c0, c1) / pieceUu)));
    const int up = std::max(1, static_cast<int>(std::ceil(Distance(c0, c3) / pieceUu)));
    // The point s of the way from corner 0 to 1 and t from 0 to 3.
    auto at = [&](int i, int j) {
        const double s = static_cast<double>(i) / across, t = static_cast<double>(j) / up;
        return Vector{static_cast<float>(c0.X + (c1.X - c0.X) * s + (c3.X - c0.X) * t),
                      static_cast<float>(c0.Y + (c1.Y - c0.Y) * s + (c3.Y - c0.Y) * t),
                      static_cast<float>(c0.Z + (c1.Z - c0.Z) * s + (c3.Z - c0.Z) * t)};
    };
    const std::uint32_t first = Next(mesh.vertices), row = static_cast<std::uint32_t>(across) + 1;
    for (int j = 0; j <= up; ++j)
        for (int i = 0; i <= across; ++i) mesh.vertices.push_back(Solid(at(i, j), n, colour));
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(up); ++j) {
        for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(across); ++i) {
            const std::uint32_t corner = first + j * row + i;
            for (std::uint32_t k : {corner, corner + 1, corner + row + 1, corner, corner + row + 1, corner + row})
                mesh.indices.push_back(k);
        }
    }
}

// The draw data's vertices, first in the mesh, as they are.
void AddVertices(SolidMesh& mesh, const pictures::SolidDrawData& solids)
{
    for (const pictures::SolidVertex& v : solids.vertices) mesh.vertices.push_back(Solid(v.position, v.normal, v.colour));
}

// The parts of one look as triangles; the hazy faces in pieces (kHazePieceUu).
void AddParts(SolidMesh& mesh, const pictures::SolidDrawData& solids, pictures::SolidLook look)
{
    for (const pictures::SolidPart& part : solids.parts) {
        if (part.look != look) continue;
        for (std::uint32_t f = part.firstFace; f < part.firstFace + part.faceCount; ++f) {
            const pictures::SolidFace& face = solids.faces[f];
            if (look == pictures::SolidLook::Hazy && face.count == 4) {
                AddPieces(mesh, solids, face, kHazePieceUu);
            } else {
                AddFan(mesh, solids, face);
            }
        }
    }
}

FlatVertex FlatCorner(float x, float y, float u, float edge, Rgba c)
{
    return FlatVertex{x, y, u, kSolidTexel, edge, c.r, c.g, c.b, c.a};
}

// A line as a quad a pixel wider than the line, the distance across it for its soft rim.
void AddLine(FlatMesh& flat, const pictures::ScreenSegment& s)
{
    const float dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) return;
    const float half = s.widthPixels * 0.5f, reach = half + 0.5f;
    const float nx = -dy / length * reach, ny = dx / length * reach;
    const FlatVertex corners[4] = {FlatCorner(s.from.x + nx, s.from.y + ny, reach, half, s.colour),
                                   FlatCorner(s.to.x + nx, s.to.y + ny, reach, half, s.colour),
                                   FlatCorner(s.to.x - nx, s.to.y - ny, -reach, half, s.colour),
                                   FlatCorner(s.from.x - nx, s.from.y - ny, -reach, half, s.colour)};
    AddFanIndices(flat.indices, Next(flat.vertices), 4);
    flat.vertices.insert(flat.vertices.end(), std::begin(corners), std::end(corners));
}

void AddShadow(FlatMesh& flat, const pictures::ScreenPolygon& shadow)
{
    const std::vector<pictures::Point2>& screen = shadow.points;
    AddFanIndices(flat.indices, Next(flat.vertices), static_cast<std::uint32_t>(screen.size()));
    for (const pictures::Point2& p : screen) flat.vertices.push_back(FlatCorner(p.x, p.y, kSolidTexel, 0.0f, shadow.colour));
}

// The texts' glyphs, which come as triangles: each vertex its own index.
void AddTexts(FlatMesh& flat, GlyphAtlas& atlas, const pictures::Font& font, const pictures::FrameScene& scene, int width,
              int height)
{
    std::uint32_t next = Next(flat.vertices);
    AddTextQuads(atlas, font, pictures::CanvasTextsOf(scene.calls), width, height, flat.vertices);
    for (; next < Next(flat.vertices); ++next) flat.indices.push_back(next);
}

// Where a range of a mesh's indices starts in its index buffer.
const void* IndexOffset(GLint first) { return reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(std::uint32_t)); }

// --- Passes ---

void DrawBackground(const GlScene& gl, int width, int height, GLsizei count)
{
    glUseProgram(gl.backgroundProgram);
    glUniform2f(Uniform(gl.backgroundProgram, "windowSize"), static_cast<float>(width), static_cast<float>(height));
    glBindVertexArray(gl.backgroundArray);
    glDrawArrays(GL_TRIANGLES, 0, count);
}

// The flat mesh's parts (counted in indices), in the buffer's order: under the solids (the floor's lines,
// then the shadows), then over them (the trail, then the texts).
struct FlatParts {
    GLsizei floorLines = 0, shadows = 0, trail = 0, texts = 0;
};

void DrawFlat(const GlScene& gl, unsigned int program, int width, int height, GLint first, GLsizei count, float depth)
{
    if (count == 0) return;
    glUseProgram(program);
    glUniform1f(Uniform(program, "depth"), depth);
    glUniform2f(Uniform(program, "windowSize"), static_cast<float>(width), static_cast<float>(height));
    if (program == gl.atlasProgram) glUniform1i(Uniform(program, "atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl.atlas.texture);
    glBindVertexArray(gl.flatArray);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, IndexOffset(first));
    glDisable(GL_BLEND);
}

// The solid mesh's parts (counted in indices): walls and goals (hazy), cars and wheels, flames, then the ball.
struct SolidParts {
    GLsizei walls = 0, cars = 0, flames = 0, ball = 0;
};

// Uniforms both solid programs have.
void SetSolidUniforms(unsigned int p, const standin::ViewCamera& view, const float matrix[16], const double sun[3])
{
    glUseProgram(p);
    glUniformMatrix4fv(Uniform(p, "viewProjection"), 1, GL_TRUE, matrix);
    SetVector(p, "forward", view.forward);
    SetVector(p, "sun", sun);
    glUniform1f(Uniform(p, "ambient"), pictures::kAmbientShare);
}

void DrawSolids(const GlScene& gl, const standin::ViewCamera& view, SolidParts parts)
{
    float matrix[16];
    ViewProjection(view, matrix);
    double sun[3];
    pictures::SunDirection(sun);
    glBindVertexArray(gl.solidArray);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    const unsigned int lit = gl.litProgram;
    SetSolidUniforms(lit, view, matrix, sun);
    SetVector(lit, "cameraLocation", view.location);
    SetColour(lit, "haze", pictures::kHaze);
    glUniform1f(Uniform(lit, "fogDistance"), static_cast<float>(pictures::kFogDistanceUu));
    glUniform1i(Uniform(lit, "hazy"), 1);
    glDrawElements(GL_TRIANGLES, parts.walls, GL_UNSIGNED_INT, IndexOffset(0));
    glUniform1i(Uniform(lit, "hazy"), 0);
    glDrawElements(GL_TRIANGLES, parts.cars, GL_UNSIGNED_INT, IndexOffset(parts.walls));
    glUniform1f(Uniform(lit, "ambient"), 1.0f);  // a flame glows: its colour whatever the sun
    glDrawElements(GL_TRIANGLES, parts.flames, GL_UNSIGNED_INT, IndexOffset(parts.walls + parts.cars));

    const unsigned int glossy = gl.glossyProgram;
    SetSolidUniforms(glossy, view, matrix, sun);
    glUniform1f(Uniform(glossy, "specularShare"), pictures::kSpecularShare);
    glUniform1f(Uniform(glossy, "specularPower"), pictures::kSpecularPower);
    glDrawElements(GL_TRIANGLES, parts.ball, GL_UNSIGNED_INT, IndexOffset(parts.walls + parts.cars + parts.flames));
    glDisable(GL_DEPTH_TEST);
}

template <typename Vertex>
void Upload(unsigned int buffer, const std::vector<Vertex>& vertices, GLenum target = GL_ARRAY_BUFFER)
{
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
}

// A mesh's vertices and indices into their buffers; the index buffer is its vertex array's.
template <typename Mesh>
void UploadMesh(unsigned int array, unsigned int buffer, unsigned int indexBuffer, const Mesh& mesh)
{
    glBindVertexArray(array);
    Upload(buffer, mesh.vertices);
    Upload(indexBuffer, mesh.indices, GL_ELEMENT_ARRAY_BUFFER);
}

void Attribute(GLuint index, GLint size, GLenum type, bool normalised, GLsizei stride, std::size_t offset)
{
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalised ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

// A vertex array and its buffer, both made and bound for the attributes to follow.
void StartVertexArray(unsigned int& array, unsigned int& buffer)
{
    glGenVertexArrays(1, &array);
    glGenBuffers(1, &buffer);
    glBindVertexArray(array);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

} // namespace

void StartGlScene(GlScene& gl)
{
    gl.backgroundProgram = Link(kBackgroundVertex, kVertexColourFragment);
    gl.litProgram = Link(kLitVertex, kVertexColourFragment);
    gl.glossyProgram = Link(kGlossyVertex, kGlossyFragment);
    gl.lineProgram = Link(kFlatVertex, kLineFragment);
    gl.atlasProgram = Link(kFlatVertex, kAtlasFragment);

    StartVertexArray(gl.backgroundArray, gl.backgroundBuffer);
    Attribute(0, 2, GL_FLOAT, false, sizeof(BackgroundVertex), offsetof(BackgroundVertex, x));
    Attribute(1, 3, GL_FLOAT, false, sizeof(BackgroundVertex), offsetof(BackgroundVertex, r));

    StartVertexArray(gl.solidArray, gl.solidBuffer);
    glGenBuffers(1, &gl.solidIndexBuffer);
    Attribute(0, 3, GL_FLOAT, false, sizeof(SolidVertex), offsetof(SolidVertex, x));
    Attribute(1, 3, GL_FLOAT, false, sizeof(SolidVertex), offsetof(SolidVertex, nx));
    Attribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(SolidVertex), offsetof(SolidVertex, r));

    StartVertexArray(gl.flatArray, gl.flatBuffer);
    glGenBuffers(1, &gl.flatIndexBuffer);
    Attribute(0, 2, GL_FLOAT, false, sizeof(FlatVertex), offsetof(FlatVertex, x));
    Attribute(1, 2, GL_FLOAT, false, sizeof(FlatVertex), offsetof(FlatVertex, u));
    Attribute(2, 1, GL_FLOAT, false, sizeof(FlatVertex), offsetof(FlatVertex, edge));
    Attribute(3, 4, GL_UNSIGNED_BYTE, true, sizeof(FlatVertex), offsetof(FlatVertex, r));
    glBindVertexArray(0);

    StartGlyphAtlas(gl.atlas);
}

void StopGlScene(GlScene& gl)
{
    StopGlyphAtlas(gl.atlas);
    glDeleteBuffers(1, &gl.flatIndexBuffer);
    glDeleteBuffers(1, &gl.solidIndexBuffer);
    glDeleteBuffers(1, &gl.flatBuffer);
    glDeleteBuffers(1, &gl.solidBuffer);
    glDeleteBuffers(1, &gl.backgroundBuffer);
    glDeleteVertexArrays(1, &gl.flatArray);
    glDeleteVertexArrays(1, &gl.solidArray);
    glDeleteVertexArrays(1, &gl.backgroundArray);
    glDeleteProgram(gl.atlasProgram);
    glDeleteProgram(gl.lineProgram);
    glDeleteProgram(gl.glossyProgram);
    glDeleteProgram(gl.litProgram);
    glDeleteProgram(gl.backgroundProgram);
    gl = GlScene{};
}

void DrawGlScene(GlScene& gl, const pictures::FrameScene& scene, const pictures::Font& font, int width, int height)
{
    const standin::ViewCamera& view = scene.view;
    const bool seen = standin::IsValidView(view);
    const Rgba clear = pictures::kNoCameraBackground;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);

    // The frame's meshes, in storage kept from the last frame.
    FlatMesh& flat = gl.flat;
    SolidMesh& solid = gl.solid;
    std::vector<BackgroundVertex>& background = gl.background;
    flat.vertices.clear(), flat.indices.clear(), solid.vertices.clear(), solid.indices.clear(), background.clear();
    SolidParts parts;
    FlatParts flats;
    pictures::ProjectedFlats& projected = gl.projected;
    projected.floorLines.clear(), projected.shadows.clear(), projected.trail.clear();
    if (seen) {
        pictures::ProjectFlats(scene, projected);
        AddSkyAndGround(view, width, height, background);
        for (const pictures::ScreenSegment& segment : projected.floorLines) AddLine(flat, segment);
        flats.floorLines = static_cast<GLsizei>(flat.indices.size());
        for (const pictures::ScreenPolygon& shadow : projected.shadows) AddShadow(flat, shadow);
        flats.shadows = static_cast<GLsizei>(flat.indices.size()) - flats.floorLines;

        pictures::BuildSolids(scene, gl.solids);
        AddVertices(solid, gl.solids);
        AddParts(solid, gl.solids, pictures::SolidLook::Hazy);
        parts.walls = static_cast<GLsizei>(solid.indices.size());
        AddParts(solid, gl.solids, pictures::SolidLook::Lit);
        parts.cars = static_cast<GLsizei>(solid.indices.size()) - parts.walls;
        AddParts(solid, gl.solids, pictures::SolidLook::Glow);
        parts.flames = static_cast<GLsizei>(solid.indices.size()) - parts.walls - parts.cars;
        AddParts(solid, gl.solids, pictures::SolidLook::Glossy);
        parts.ball = static_cast<GLsizei>(solid.indices.size()) - parts.walls - parts.cars - parts.flames;
    }
    const GLsizei under = static_cast<GLsizei>(flat.indices.size());
    for (const pictures::ScreenSegment& segment : projected.trail) AddLine(flat, segment);
    flats.trail = static_cast<GLsizei>(flat.indices.size()) - under;
    AddTexts(flat, gl.atlas, font, scene, width, height);
    flats.texts = static_cast<GLsizei>(flat.indices.size()) - under - flats.trail;
    UploadMesh(gl.flatArray, gl.flatBuffer, gl.flatIndexBuffer, flat);

    // Every pixel is drawn over when the background is (by a solid or the background), so
    // only depth and stencil are cleared then: together, as a software renderer clears a
    // packed depth-stencil buffer fastest whole.
    const bool covered = seen && !background.empty();
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
    glClear((covered ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // The solids first, then the sky, ground, markings and shadows only where no solid
    // is (at the depth buffer's far end): each pixel of the background is shaded once.
    if (seen) {
        UploadMesh(gl.solidArray, gl.solidBuffer, gl.solidIndexBuffer, solid);
        Upload(gl.backgroundBuffer, background);
        DrawSolids(gl, view, parts);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        DrawBackground(gl, width, height, static_cast<GLsizei>(background.size()));
        DrawFlat(gl, gl.lineProgram, width, height, 0, flats.floorLines, 1.0f);
        DrawFlat(gl, gl.atlasProgram, width, height, flats.floorLines, flats.shadows, 1.0f);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    DrawFlat(gl, gl.lineProgram, width, height, under, flats.trail, 0.0f);
    DrawFlat(gl, gl.atlasProgram, width, height, under + flats.trail, flats.texts, 0.0f);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace playground

// The OpenGL back end in one file past 400 lines because its three shader pairs are
// written out beside the passes that feed them their uniforms and vertices: a change to
// one side of that contract is seen with the other.
#include "playground/gl_scene.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include "world/world.h"

namespace playground {
namespace {

using standin::Rgba;

constexpr double kFarDepthUu = 1.0e6;  // the depth buffer's far end: past anything the arena holds
// The ball's mesh: rings from pole to pole, points round each ring.
constexpr int kBallRings = 16;
constexpr int kBallSegments = 32;
constexpr double kPi = 3.14159265358979323846;

// --- Shaders: the CPU pictures' formulas (pictures/scene_picture.cpp), per pixel ---

// The sky and the ground: one triangle over the window, a ray per pixel.
constexpr const char* kSkyVertex = R"(#version 330 core
void main()
{
    vec2 corner = vec2((gl_VertexID & 1) * 4.0 - 1.0, (gl_VertexID & 2) * 2.0 - 1.0);
    gl_Position = vec4(corner, 1.0, 1.0);  // at the far end: only where no solid is
})";
constexpr const char* kSkyFragment = R"(#version 330 core
uniform vec3 forward, right, up;
uniform vec2 centre;
uniform float focal, windowHeight, cameraHeight, fogDistance;
uniform vec3 turf, haze, horizon, zenith;
out vec4 result;
void main()
{
    float a = (gl_FragCoord.x - centre.x) / focal;
    float b = (centre.y - (windowHeight - gl_FragCoord.y)) / focal;  // rows counted down, as the pictures do
    float rayZ = forward.z + a * right.z + b * up.z;
    vec3 colour;
    if (cameraHeight > 0.0 && rayZ < 0.0)
        colour = mix(turf, haze, 1.0 - exp(-(cameraHeight / -rayZ) / fogDistance));
    else
        colour = mix(horizon, zenith, clamp(rayZ / sqrt(1.0 + b * b), 0.0, 1.0));
    result = vec4(colour, 1.0);
})";

// Walls, cars and the ball: lit by the sun; walls hazier with depth, the ball glossy.
constexpr const char* kSolidVertex = R"(#version 330 core
uniform mat4 viewProjection;
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour;
out vec3 worldPosition;
out vec3 worldNormal;
out vec4 baseColour;
void main()
{
    worldPosition = position;
    worldNormal = normal;
    baseColour = colour;
    gl_Position = viewProjection * vec4(position, 1.0);
})";
constexpr const char* kSolidFragment = R"(#version 330 core
uniform vec3 cameraLocation, forward, sun, haze;
uniform float fogDistance, ambient, specularShare, specularPower;
uniform int look;  // 0 lit, 1 lit and hazy, 2 lit and glossy
in vec3 worldPosition;
in vec3 worldNormal;
in vec4 baseColour;
out vec4 result;
void main()
{
    vec3 n = normalize(worldNormal);
    vec3 colour = baseColour.rgb * (ambient + (1.0 - ambient) * max(0.0, dot(n, sun)));
    if (look == 1)
        colour = mix(colour, haze, 1.0 - exp(-dot(worldPosition - cameraLocation, forward) / fogDistance));
    if (look == 2)  // halfway between the sun and the viewer, who looks along forward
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
constexpr const char* kFlatFragment = R"(#version 330 core
uniform sampler2D atlas;
in vec2 atlasTexel;
in float lineEdge;
in vec4 flatColour;
out vec4 result;
void main()
{
    float coverage = lineEdge > 0.0 ? clamp(lineEdge + 0.5 - abs(atlasTexel.x), 0.0, 1.0)
                                    : texelFetch(atlas, ivec2(atlasTexel), 0).r;
    result = vec4(flatColour.rgb, flatColour.a * coverage);
})";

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

GLint At(unsigned int program, const char* name) { return glGetUniformLocation(program, name); }

void SetVector(unsigned int program, const char* name, const double v[3])
{
    glUniform3f(At(program, name), static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
}
void SetVector(unsigned int program, const char* name, Vector v) { glUniform3f(At(program, name), v.X, v.Y, v.Z); }
void SetColour(unsigned int program, const char* name, Rgba c)
{
    glUniform3f(At(program, name), c.r / 255.0f, c.g / 255.0f, c.b / 255.0f);
}

// World to clip space for the pictures' camera: the canvas point (centre + focal *
// sideways / depth) becomes the window point, the depth the buffer's.
void ViewProjection(const standin::ViewCamera& view, float matrix[16])
{
    const double n = standin::kNearDepthUu, f = kFarDepthUu;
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
        matrix[r * 4 + 3] = static_cast<float>(-standin::Dot3(rows[r], at) + (r == 2 ? -2.0 * f * n / (f - n) : 0.0));
    }
}

// --- Meshes, made each frame (a few thousand vertices) ---

struct SolidVertex {
    float x, y, z, nx, ny, nz;
    std::uint8_t r, g, b, a;
};

SolidVertex Solid(Vector p, Vector n, Rgba c) { return SolidVertex{p.X, p.Y, p.Z, n.X, n.Y, n.Z, c.r, c.g, c.b, c.a}; }

// The faces turned towards the camera: the others lie behind them, and a software
// renderer pays for every covered pixel.
void AddFaces(std::vector<SolidVertex>& mesh, const standin::ViewCamera& view, const standin::BoxFace faces[6],
              Rgba colour)
{
    for (int f = 0; f < 6; ++f) {
        double d[3];
        standin::OffsetFromCamera(view, faces[f].corners[0], d);
        const Vector n = faces[f].normal;
        if (d[0] * n.X + d[1] * n.Y + d[2] * n.Z >= 0.0) continue;
        for (int i : {0, 1, 2, 0, 2, 3}) mesh.push_back(Solid(faces[f].corners[i], n, colour));
    }
}

void AddBall(std::vector<SolidVertex>& mesh, Vector centre)
{
    auto point = [&](int ring, int segment, Vector& normal) {
        const double polar = kPi * ring / kBallRings, around = 2.0 * kPi * segment / kBallSegments;
        normal = Vector{static_cast<float>(std::sin(polar) * std::cos(around)),
                        static_cast<float>(std::sin(polar) * std::sin(around)), static_cast<float>(std::cos(polar))};
        return Vector{centre.X + world::kBallRadiusUu * normal.X, centre.Y + world::kBallRadiusUu * normal.Y,
                      centre.Z + world::kBallRadiusUu * normal.Z};
    };
    for (int ring = 0; ring < kBallRings; ++ring) {
        for (int segment = 0; segment < kBallSegments; ++segment) {
            const int corners[4][2] = {{ring, segment}, {ring + 1, segment}, {ring + 1, segment + 1}, {ring, segment + 1}};
            for (int i : {0, 1, 2, 0, 2, 3}) {
                Vector normal;
                const Vector at = point(corners[i][0], corners[i][1], normal);
                mesh.push_back(Solid(at, normal, standin::kBallColour));
            }
        }
    }
}

FlatVertex Flat(float x, float y, float u, float edge, Rgba c)
{
    return FlatVertex{x, y, u, kSolidTexel, edge, c.r, c.g, c.b, c.a};
}

// A line as a quad a pixel wider than the line, the distance across it for its soft rim.
void AddLine(std::vector<FlatVertex>& flat, const standin::ScreenSegment& s)
{
    const float dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0f)) return;
    const float half = s.widthPixels * 0.5f, reach = half + 0.5f;
    const float nx = -dy / length * reach, ny = dx / length * reach;
    const FlatVertex corners[4] = {Flat(s.from.x + nx, s.from.y + ny, reach, half, s.colour),
                                   Flat(s.to.x + nx, s.to.y + ny, reach, half, s.colour),
                                   Flat(s.to.x - nx, s.to.y - ny, -reach, half, s.colour),
                                   Flat(s.from.x - nx, s.from.y - ny, -reach, half, s.colour)};
    for (int i : {0, 1, 2, 0, 2, 3}) flat.push_back(corners[i]);
}

void AddShadow(std::vector<FlatVertex>& flat, const standin::ViewCamera& view, const standin::GroundShadow& shadow)
{
    std::vector<standin::Point2> screen;
    if (!standin::ProjectOutline(view, shadow.outline.data(), shadow.outline.size(), screen)) return;
    for (std::size_t i = 2; i < screen.size(); ++i) {
        for (std::size_t k : {std::size_t{0}, i - 1, i})
            flat.push_back(Flat(screen[k].x, screen[k].y, kSolidTexel, 0.0f, shadow.colour));
    }
}

// --- Passes ---

void DrawSky(const GlScene& gl, const standin::ViewCamera& view, int height)
{
    const unsigned int p = gl.skyProgram;
    glUseProgram(p);
    SetVector(p, "forward", view.forward);
    SetVector(p, "right", view.right);
    SetVector(p, "up", view.up);
    glUniform2f(At(p, "centre"), static_cast<float>(view.centerX), static_cast<float>(view.centerY));
    glUniform1f(At(p, "focal"), static_cast<float>(view.focal));
    glUniform1f(At(p, "windowHeight"), static_cast<float>(height));
    glUniform1f(At(p, "cameraHeight"), view.location.Z);
    glUniform1f(At(p, "fogDistance"), static_cast<float>(standin::kFogDistanceUu));
    SetColour(p, "turf", standin::kTurf);
    SetColour(p, "haze", standin::kHaze);
    SetColour(p, "horizon", standin::kSkyHorizon);
    SetColour(p, "zenith", standin::kSkyZenith);
    glBindVertexArray(gl.emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

void DrawFlat(const GlScene& gl, int width, int height, GLint first, GLsizei count, float depth)
{
    if (count == 0) return;
    glUseProgram(gl.flatProgram);
    glUniform1f(At(gl.flatProgram, "depth"), depth);
    glUniform2f(At(gl.flatProgram, "windowSize"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(At(gl.flatProgram, "atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gl.atlas.texture);
    glBindVertexArray(gl.flatArray);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawArrays(GL_TRIANGLES, first, count);
    glDisable(GL_BLEND);
}

struct SolidRange {
    int look;
    GLint first;
    GLsizei count;
};

void DrawSolids(const GlScene& gl, const standin::ViewCamera& view, const std::vector<SolidRange>& ranges)
{
    const unsigned int p = gl.solidProgram;
    glUseProgram(p);
    float matrix[16];
    ViewProjection(view, matrix);
    glUniformMatrix4fv(At(p, "viewProjection"), 1, GL_TRUE, matrix);
    double sun[3];
    standin::SunDirection(sun);
    SetVector(p, "cameraLocation", view.location);
    SetVector(p, "forward", view.forward);
    SetVector(p, "sun", sun);
    SetColour(p, "haze", standin::kHaze);
    glUniform1f(At(p, "fogDistance"), static_cast<float>(standin::kFogDistanceUu));
    glUniform1f(At(p, "ambient"), standin::kAmbientShare);
    glUniform1f(At(p, "specularShare"), standin::kSpecularShare);
    glUniform1f(At(p, "specularPower"), standin::kSpecularPower);
    glBindVertexArray(gl.solidArray);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    for (const SolidRange& range : ranges) {
        glUniform1i(At(p, "look"), range.look);
        glDrawArrays(GL_TRIANGLES, range.first, range.count);
    }
    glDisable(GL_DEPTH_TEST);
}

template <typename Vertex>
void Upload(unsigned int buffer, const std::vector<Vertex>& vertices)
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STREAM_DRAW);
}

void Attribute(GLuint index, GLint size, GLenum type, bool normalised, GLsizei stride, std::size_t offset)
{
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, type, normalised ? GL_TRUE : GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset));
}

} // namespace

void StartGlScene(GlScene& gl)
{
    gl.skyProgram = Link(kSkyVertex, kSkyFragment);
    gl.solidProgram = Link(kSolidVertex, kSolidFragment);
    gl.flatProgram = Link(kFlatVertex, kFlatFragment);
    glGenVertexArrays(1, &gl.emptyArray);

    glGenVertexArrays(1, &gl.solidArray);
    glGenBuffers(1, &gl.solidBuffer);
    glBindVertexArray(gl.solidArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.solidBuffer);
    Attribute(0, 3, GL_FLOAT, false, sizeof(SolidVertex), offsetof(SolidVertex, x));
    Attribute(1, 3, GL_FLOAT, false, sizeof(SolidVertex), offsetof(SolidVertex, nx));
    Attribute(2, 4, GL_UNSIGNED_BYTE, true, sizeof(SolidVertex), offsetof(SolidVertex, r));

    glGenVertexArrays(1, &gl.flatArray);
    glGenBuffers(1, &gl.flatBuffer);
    glBindVertexArray(gl.flatArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.flatBuffer);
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
    glDeleteBuffers(1, &gl.flatBuffer);
    glDeleteBuffers(1, &gl.solidBuffer);
    glDeleteVertexArrays(1, &gl.flatArray);
    glDeleteVertexArrays(1, &gl.solidArray);
    glDeleteVertexArrays(1, &gl.emptyArray);
    glDeleteProgram(gl.flatProgram);
    glDeleteProgram(gl.solidProgram);
    glDeleteProgram(gl.skyProgram);
    gl = GlScene{};
}

void DrawGlScene(GlScene& gl, const standin::FrameScene& scene, const standin::Font& font, int width, int height)
{
    const standin::ViewCamera& view = scene.view;
    const bool seen = standin::IsValidView(view);
    const Rgba clear = standin::kNoCameraBackground;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r / 255.0f, clear.g / 255.0f, clear.b / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // The flat vertices: under the solids (markings, shadows), then over them (trail, texts).
    std::vector<FlatVertex> flat;
    std::vector<SolidVertex> solid;
    std::vector<SolidRange> ranges;
    if (seen) {
        std::vector<standin::ScreenSegment> segments;
        if (view.location.Z > 0.0f) {  // seen from below the ground there is no field
            for (const standin::FloorLine& line : scene.floorLines) standin::ProjectFloorLine(view, line, segments);
        }
        for (const standin::ScreenSegment& segment : segments) AddLine(flat, segment);
        for (const standin::GroundShadow& shadow : scene.shadows) AddShadow(flat, view, shadow);

        standin::BoxFace faces[6];
        for (const world::ArenaBox& wall : scene.walls) {
            standin::ArenaBoxFaces(wall, faces);
            AddFaces(solid, view, faces, standin::kWallColour);
        }
        ranges.push_back(SolidRange{1, 0, static_cast<GLsizei>(solid.size())});
        const GLint carsStart = static_cast<GLint>(solid.size());
        for (const standin::CarBox& car : scene.cars) {
            standin::CarFaces(car, faces);
            AddFaces(solid, view, faces, car.colour);
        }
        ranges.push_back(SolidRange{0, carsStart, static_cast<GLsizei>(solid.size() - carsStart)});
        const GLint ballStart = static_cast<GLint>(solid.size());
        if (scene.hasBall) AddBall(solid, scene.ball);
        ranges.push_back(SolidRange{2, ballStart, static_cast<GLsizei>(solid.size() - ballStart)});
    }
    const GLsizei under = static_cast<GLsizei>(flat.size());
    if (seen) {
        std::vector<standin::ScreenSegment> trail;
        standin::ProjectTrail(view, scene.trail, trail);
        for (const standin::ScreenSegment& segment : trail) AddLine(flat, segment);
    }
    AddTextQuads(gl.atlas, font, standin::CanvasTextsOf(scene.calls), width, height, flat);
    Upload(gl.flatBuffer, flat);

    // The solids first, then the sky, ground, markings and shadows only where no solid
    // is (at the depth buffer's far end): each pixel of the background is shaded once.
    if (seen) {
        Upload(gl.solidBuffer, solid);
        DrawSolids(gl, view, ranges);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        DrawSky(gl, view, height);
        DrawFlat(gl, width, height, 0, under, 1.0f);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    DrawFlat(gl, width, height, under, static_cast<GLsizei>(flat.size()) - under, 0.0f);
    glBindVertexArray(0);
    glUseProgram(0);
}

} // namespace playground

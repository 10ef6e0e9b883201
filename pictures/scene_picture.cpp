#include "pictures/scene_picture.h"

#include "pictures/solid_draw_data.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "world/rotation.h"
#include "world/vector_math.h"

namespace pictures {
namespace {


Rgba Mix(Rgba from, Rgba to, float share)
{
    if (!IsValidFloat(share)) return from;
    share = std::clamp(share, 0.0f, 1.0f);
    auto channel = [share](std::uint8_t a, std::uint8_t b) {
        return ChannelByte(static_cast<float>(a) + (static_cast<float>(b) - a) * share);
    };
    return Rgba{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), channel(from.a, to.a)};
}

Rgba Shade(Rgba colour, float light)
{
    auto channel = [light](std::uint8_t c) { return ChannelByte(static_cast<float>(c) * light); };
    return Rgba{channel(colour.r), channel(colour.g), channel(colour.b), colour.a};
}

// --- Background: sky and ground, pixel by pixel ---

// The colour seen along a ray (see SkyShare): the ground where the ray meets it, else the sky.
Rgba SkyOrGround(double cameraHeight, double rayZ, double b)
{
    if (cameraHeight > 0.0 && rayZ < 0.0) return Mix(kTurf, kHaze, GroundHazeShare(cameraHeight, rayZ));
    return Mix(kSkyHorizon, kSkyZenith, SkyShare(rayZ, b));
}

void DrawSkyAndGround(Picture& picture, const standin::ViewCamera& view)
{
    const double height = view.location.Z;
    // Along a row a ray's height changes only with the camera's roll: without one, each
    // row is a single colour.
    const bool level = view.right[2] == 0.0;
    for (int y = 0; y < picture.Height(); ++y) {
        const double b = (view.centerY - (y + 0.5)) / view.focal;
        const double rowZ = view.forward[2] + b * view.up[2];
        if (level) {
            const Rgba colour = SkyOrGround(height, rowZ, b);
            for (int x = 0; x < picture.Width(); ++x) picture.Set(x, y, colour);
            continue;
        }
        for (int x = 0; x < picture.Width(); ++x) {
            const double a = (x + 0.5 - view.centerX) / view.focal;
            picture.Set(x, y, SkyOrGround(height, rowZ + a * view.right[2], b));
        }
    }
}

// --- The walls: each face filled pixel by pixel, hazier with each pixel's depth, the
// nearest face at each pixel kept (a depth per pixel: goal boxes and walls overlap) ---

double SunDot(const double sun[3], Vector normal) { return sun[0] * normal.X + sun[1] * normal.Y + sun[2] * normal.Z; }

// The polygon cut where it comes nearer the camera than the near distance.
std::vector<Vector> CutAtNearDepth(const standin::ViewCamera& view, const Vector* corners, int count)
{
    const double near = kNearDepthUu * 1.001;
    std::vector<Vector> kept;
    for (int i = 0; i < count; ++i) {
        const Vector& p = corners[i];
        const Vector& q = corners[(i + 1) % count];
        const double dp = standin::DepthOf(view, p), dq = standin::DepthOf(view, q);
        if (dp > near) kept.push_back(p);
        if ((dp > near) != (dq > near)) kept.push_back(Lerp(p, q, (near - dp) / (dq - dp)));
    }
    return kept;
}

// Calls shade(x, y) for each pixel whose centre lies inside the convex polygon.
template <typename Shade>
void ForEachPixelInside(const Picture& picture, const std::vector<Point2>& points, Shade shade)
{
    float top = points[0].y, bottom = points[0].y;
    for (const Point2& p : points) top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    // Held to the picture's rows before the conversion: a polygon far off it has rows
    // past what an int holds.
    const float rows = static_cast<float>(picture.Height());
    const int y0 = static_cast<int>(std::floor(std::clamp(top, 0.0f, rows)));
    const int y1 = std::min(picture.Height(), static_cast<int>(std::ceil(std::clamp(bottom, -1.0f, rows))) + 1);
    const float width = static_cast<float>(picture.Width());
    for (int y = y0; y < y1; ++y) {
        const float row = static_cast<float>(y) + 0.5f;
        float left = width + 1.0f, right = -1.0f;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Point2& p = points[i];
            const Point2& q = points[(i + 1) % points.size()];
            if ((p.y <= row) == (q.y <= row)) continue;
            const float x = std::clamp(p.x + (row - p.y) * (q.x - p.x) / (q.y - p.y), -1.0f, width + 1.0f);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(picture.Width(), static_cast<int>(std::ceil(right - 0.5f)));
        for (int x = x0; x < x1; ++x) shade(x, y);
    }
}

// A hazy face: lit by its normal, the nearest at each pixel kept.
void DrawWallFace(Picture& picture, std::vector<float>& depths, const standin::ViewCamera& view,
                  const SolidDrawData& solids, const SolidFace& face)
{
    Vector points[kMaxSolidFaceCorners];
    const int count = static_cast<int>(std::min<std::uint32_t>(face.count, kMaxSolidFaceCorners));
    for (int i = 0; i < count; ++i) points[i] = Corner(solids, face, static_cast<std::uint32_t>(i)).position;
    const Vector normalVector = Corner(solids, face, 0).normal;
    const Rgba colour = Corner(solids, face, 0).colour;
    const std::vector<Vector> cut = CutAtNearDepth(view, points, count);
    if (cut.size() < 3) return;
    std::vector<Point2> screen(cut.size());
    for (std::size_t i = 0; i < cut.size(); ++i) {
        if (!ProjectPoint(view, cut[i], screen[i])) return;
    }
    double sun[3];
    SunDirection(sun);
    const Rgba lit = Shade(colour, FaceLight(SunDot(sun, normalVector)));
    // A pixel's ray runs along forward + a right + b up: it meets the face's plane at the
    // depth (the distance along forward) planeDistance / (normal . ray).
    double offset[3];
    standin::OffsetFromCamera(view, points[0], offset);
    const double normal[3] = {normalVector.X, normalVector.Y, normalVector.Z};
    const double planeDistance = world::Dot3(normal, offset);
    const double alongForward = world::Dot3(normal, view.forward), alongRight = world::Dot3(normal, view.right),
                 alongUp = world::Dot3(normal, view.up);
    ForEachPixelInside(picture, screen, [&](int x, int y) {
        const double a = (x + 0.5 - view.centerX) / view.focal, b = (view.centerY - (y + 0.5)) / view.focal;
        const double depth = planeDistance / (alongForward + a * alongRight + b * alongUp);
        float& kept = depths[static_cast<std::size_t>(y) * picture.Width() + x];
        if (!(depth > 0.0) || depth >= kept) return;
        kept = static_cast<float>(depth);
        picture.Set(x, y, Mix(lit, kHaze, FogShare(depth)));
    });
}

void DrawHazyParts(Picture& picture, const standin::ViewCamera& view, const SolidDrawData& solids)
{
    std::vector<float> depths(static_cast<std::size_t>(picture.Width()) * picture.Height(),
                              std::numeric_limits<float>::infinity());
    for (const SolidPart& part : solids.parts) {
        if (part.look != SolidLook::Hazy) continue;
        for (std::uint32_t f = part.firstFace; f < part.firstFace + part.faceCount; ++f) {
            DrawWallFace(picture, depths, view, solids, solids.faces[f]);
        }
    }
}

// --- Objects ---

void DrawBall(Picture& picture, const standin::ViewCamera& view, Vector ball, float ballRadius)
{
    const double depth = standin::DepthOf(view, ball);
    Point2 centre;
    if (depth <= kNearDepthUu + ballRadius || !ProjectPoint(view, ball, centre)) return;
    const float radius = static_cast<float>(view.focal * ballRadius / depth);
    // The sun in the camera's axes: x right, y down the screen, z towards the viewer.
    double sun[3];
    SunDirection(sun);
    const float lx = static_cast<float>(world::Dot3(sun, view.right)), ly = static_cast<float>(-world::Dot3(sun, view.up)),
                lz = static_cast<float>(-world::Dot3(sun, view.forward));
    float hx = lx, hy = ly, hz = lz + 1.0f;  // halfway between the sun and the viewer
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    if (hl > 0.0f) hx /= hl, hy /= hl, hz /= hl;
    FillShadedDisc(picture, centre.x, centre.y, radius, [&](float dx, float dy) {
        const float dz = std::sqrt(std::max(0.0f, 1.0f - dx * dx - dy * dy));
        const float diffuse = std::max(0.0f, dx * lx + dy * ly + dz * lz);
        const float specular = std::pow(std::max(0.0f, dx * hx + dy * hy + dz * hz), kSpecularPower) * kSpecularShare;
        const Rgba lit = Shade(kBallColour, kAmbientShare + (1.0f - kAmbientShare) * diffuse);
        return Mix(lit, Rgba{255, 255, 255, 255}, specular);
    });
}

// A lit or glowing part's faces, filled far to near as they come; none when a corner of one is too
// near the camera or behind it.
void DrawLitPart(Picture& picture, const standin::ViewCamera& view, const SolidDrawData& solids, const SolidPart& part)
{
    const std::uint32_t end = part.firstFace + part.faceCount;
    Point2 unused;
    for (std::uint32_t f = part.firstFace; f < end; ++f) {
        const SolidFace& face = solids.faces[f];
        for (std::uint32_t i = 0; i < face.count; ++i)
            if (!ProjectPoint(view, Corner(solids, face, i).position, unused)) return;
    }
    double sun[3];
    SunDirection(sun);
    std::vector<Point2> outline;
    for (std::uint32_t f = part.firstFace; f < end; ++f) {
        const SolidFace& face = solids.faces[f];
        const SolidVertex& first = Corner(solids, face, 0);
        outline.resize(face.count);
        for (std::uint32_t i = 0; i < face.count; ++i) ProjectPoint(view, Corner(solids, face, i).position, outline[i]);
        const float light = part.look == SolidLook::Glow ? 1.0f : FaceLight(SunDot(sun, first.normal));
        FillConvexPolygon(picture, outline, Shade(first.colour, light));
        if (!part.outlined) continue;
        const Rgba edge = Shade(first.colour, kCarEdgeLight);
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Point2& p = outline[i];
            const Point2& q = outline[(i + 1) % outline.size()];
            DrawLine(picture, p.x, p.y, q.x, q.y, kGridLineWidthPixels, edge);
        }
    }
}

void DrawSegments(Picture& picture, const std::vector<ScreenSegment>& segments)
{
    for (const ScreenSegment& s : segments) DrawLine(picture, s.from.x, s.from.y, s.to.x, s.to.y, s.widthPixels, s.colour);
}

} // namespace

void DrawScene(Picture& picture, const FrameScene& scene)
{
    const standin::ViewCamera& view = scene.view;
    if (!standin::IsValidView(view)) {  // no camera, or one nothing can be seen through
        FillRect(picture, 0.0f, 0.0f, static_cast<float>(picture.Width()), static_cast<float>(picture.Height()),
                 kNoCameraBackground);
        return;
    }
    ProjectedFlats flats;
    ProjectFlats(scene, flats);
    SolidDrawData solids;
    BuildSolids(scene, solids);
    DrawSkyAndGround(picture, view);
    DrawSegments(picture, flats.floorLines);
    DrawHazyParts(picture, view, solids);
    // Shadows lie on the ground, under everything; then the other solids, far to near.
    for (const ScreenPolygon& shadow : flats.shadows) FillConvexPolygon(picture, shadow.points, shadow.colour);
    for (const SolidPart& part : solids.parts) {
        if (part.look == SolidLook::Lit || part.look == SolidLook::Glow) DrawLitPart(picture, view, solids, part);
        if (part.look == SolidLook::Glossy) DrawBall(picture, view, part.centre, part.radius);
    }
    DrawSegments(picture, flats.trail);
}

void DrawScene(Picture& picture, const standin::Host& host) { DrawScene(picture, SceneOf(host)); }

} // namespace pictures

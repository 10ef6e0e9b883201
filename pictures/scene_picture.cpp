#include "pictures/scene_picture.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "world/rotation.h"

namespace standin {
namespace {

using world::kBallRadiusUu;

constexpr double kPi = 3.14159265358979323846;
constexpr double kNearDepthUu = 10.0;  // nothing nearer the camera is drawn

// The field: its half length along Y, half width along X, and the grid's spacing (UU).
constexpr float kFieldHalfWidthUu = 4096.0f;
constexpr float kFieldHalfLengthUu = 5120.0f;
constexpr float kGridSpacingUu = 512.0f;
constexpr float kGridLineWidthPixels = 1.5f;
constexpr float kFieldLineWidthPixels = 3.0f;

// Colours of the world.
constexpr Rgba kNoCameraBackground{28, 32, 40, 255};
constexpr Rgba kSkyHorizon{178, 200, 222, 255};
constexpr Rgba kSkyZenith{70, 118, 184, 255};
constexpr Rgba kTurf{58, 120, 62, 255};
constexpr Rgba kHaze{150, 172, 160, 255};
constexpr Rgba kGridLine{120, 176, 118, 255};
constexpr Rgba kFieldLine{226, 236, 226, 255};
constexpr Rgba kArenaLine{236, 240, 246, 255};
constexpr float kArenaLineWidthPixels = 2.0f;
constexpr Rgba kBallColour{222, 222, 228, 255};
constexpr Rgba kCarColours[] = {{34, 96, 224, 255}, {236, 124, 24, 255}};
constexpr Rgba kShadow{0, 0, 0, 110};

constexpr double kFogDistanceUu = 14000.0;     // haze reaches 63 % at this depth
constexpr float kShadowFadeHeightUu = 2000.0f;  // a shadow fades out as its object rises to here
constexpr int kShadowSegments = 32;             // points round the ball's shadow
// Light: where the sun is, seen from the world (not normalised), and the light that
// reaches faces turned away from it.
constexpr double kSunDirection[3] = {0.35, -0.25, 1.0};
constexpr float kAmbientShare = 0.45f;
constexpr float kSpecularShare = 0.35f;
constexpr float kSpecularPower = 24.0f;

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

void SunDirection(double sun[3])
{
    const double length = std::sqrt(Dot3(kSunDirection, kSunDirection));
    for (int i = 0; i < 3; ++i) sun[i] = kSunDirection[i] / length;
}

float FogShare(double depth) { return static_cast<float>(1.0 - std::exp(-depth / kFogDistanceUu)); }

Vector Lerp(Vector a, Vector b, double t)
{
    return Vector{static_cast<float>(a.X + (b.X - a.X) * t), static_cast<float>(a.Y + (b.Y - a.Y) * t),
                  static_cast<float>(a.Z + (b.Z - a.Z) * t)};
}

// --- Background: sky and ground, pixel by pixel ---

// The colour seen along a ray whose vertical part is rayZ, for a view direction of
// length 1 and a ray that runs `b` of it up the screen: the ground (hazier the further
// the ray meets it) or the sky (bluer the higher the ray points).
Rgba SkyOrGround(double cameraHeight, double rayZ, double b)
{
    if (cameraHeight > 0.0 && rayZ < 0.0) return Mix(kTurf, kHaze, FogShare(cameraHeight / -rayZ));
    return Mix(kSkyHorizon, kSkyZenith, static_cast<float>(rayZ / std::sqrt(1.0 + b * b)));
}

void DrawSkyAndGround(Picture& picture, const ViewCamera& view)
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

// A world segment, cut where it comes nearer the camera than the near
// distance, drawn faded with the haze of its depth.
void DrawWorldSegment(Picture& picture, const ViewCamera& view, Vector p, Vector q, float width, Rgba colour)
{
    const double near = kNearDepthUu * 1.001;
    const double dp = DepthOf(view, p), dq = DepthOf(view, q);
    if (dp <= near && dq <= near) return;
    if (dp <= near) p = Lerp(p, q, (near - dp) / (dq - dp));
    if (dq <= near) q = Lerp(q, p, (near - dq) / (dp - dq));
    Point2 a, b;
    if (!ProjectPoint(view, p, a) || !ProjectPoint(view, q, b)) return;
    const float fog = FogShare((DepthOf(view, p) + DepthOf(view, q)) * 0.5);
    DrawLine(picture, a.x, a.y, b.x, b.y, width, WithAlpha(colour, 1.0f - fog));
}

// A long world line in grid-sized pieces, so that each fades with its own depth.
void DrawWorldLine(Picture& picture, const ViewCamera& view, Vector from, Vector to, float width, Rgba colour)
{
    const float length = std::sqrt((to.X - from.X) * (to.X - from.X) + (to.Y - from.Y) * (to.Y - from.Y) +
                                   (to.Z - from.Z) * (to.Z - from.Z));
    const int pieces = std::max(1, static_cast<int>(std::ceil(length / kGridSpacingUu)));
    for (int i = 0; i < pieces; ++i) {
        DrawWorldSegment(picture, view, Lerp(from, to, double(i) / pieces), Lerp(from, to, double(i + 1) / pieces),
                         width, colour);
    }
}

void DrawFieldGrid(Picture& picture, const ViewCamera& view)
{
    if (view.location.Z <= 0.0f) return;  // seen from below the ground there is no field
    auto line = [&](Vector from, Vector to, float width, Rgba colour) {
        DrawWorldLine(picture, view, from, to, width, colour);
    };
    for (float x = -kFieldHalfWidthUu; x <= kFieldHalfWidthUu; x += kGridSpacingUu) {
        const bool edge = std::fabs(x) == kFieldHalfWidthUu;
        line(Vector{x, -kFieldHalfLengthUu, 0.0f}, Vector{x, kFieldHalfLengthUu, 0.0f},
             edge ? kFieldLineWidthPixels : kGridLineWidthPixels, edge ? kFieldLine : kGridLine);
    }
    for (float y = -kFieldHalfLengthUu; y <= kFieldHalfLengthUu; y += kGridSpacingUu) {
        const bool marked = std::fabs(y) == kFieldHalfLengthUu || y == 0.0f;  // the ends and the halfway line
        line(Vector{-kFieldHalfWidthUu, y, 0.0f}, Vector{kFieldHalfWidthUu, y, 0.0f},
             marked ? kFieldLineWidthPixels : kGridLineWidthPixels, marked ? kFieldLine : kGridLine);
    }
}

// --- Objects ---

bool ProjectAll(const ViewCamera& view, const Vector* points, int count, std::vector<Point2>& screen)
{
    screen.resize(count);
    for (int i = 0; i < count; ++i) {
        if (!ProjectPoint(view, points[i], screen[i])) return false;
    }
    return true;
}

void DrawGroundShadow(Picture& picture, const ViewCamera& view, const Vector* outline, int count, float height)
{
    std::vector<Point2> screen;
    if (!ProjectAll(view, outline, count, screen)) return;
    FillConvexPolygon(picture, screen, WithAlpha(kShadow, 1.0f - std::clamp(height / kShadowFadeHeightUu, 0.0f, 1.0f)));
}

void DrawBallShadow(Picture& picture, const ViewCamera& view, Vector ball)
{
    Vector outline[kShadowSegments];
    for (int i = 0; i < kShadowSegments; ++i) {
        const double angle = 2.0 * kPi * i / kShadowSegments;
        outline[i] = Vector{static_cast<float>(ball.X + kBallRadiusUu * std::cos(angle)),
                            static_cast<float>(ball.Y + kBallRadiusUu * std::sin(angle)), 0.0f};
    }
    DrawGroundShadow(picture, view, outline, kShadowSegments, ball.Z - kBallRadiusUu);
}

float Cross2(Vector o, Vector a, Vector b) { return (a.X - o.X) * (b.Y - o.Y) - (a.Y - o.Y) * (b.X - o.X); }

// The outline of what the car covers on the ground: the hull of its corners seen from
// straight above (a turned box's shadow is not its bottom face).
void DrawCarShadow(Picture& picture, const ViewCamera& view, const CarBox& box)
{
    Vector corners[8];
    CarBoxCorners(box, corners);
    float lowest = corners[0].Z;
    for (Vector& c : corners) {
        lowest = std::min(lowest, c.Z);
        c.Z = 0.0f;
    }
    std::sort(std::begin(corners), std::end(corners),
              [](Vector a, Vector b) { return a.X < b.X || (a.X == b.X && a.Y < b.Y); });
    Vector hull[16];
    int count = 0;
    for (int pass = 0; pass < 2; ++pass) {  // the lower chain, then the upper (monotone chain)
        const int start = count;
        for (int k = 0; k < 8; ++k) {
            const Vector& p = corners[pass == 0 ? k : 7 - k];
            while (count >= start + 2 && Cross2(hull[count - 2], hull[count - 1], p) <= 0.0f) --count;
            hull[count++] = p;
        }
        --count;  // the last point starts the other chain
    }
    if (count >= 3) DrawGroundShadow(picture, view, hull, count, lowest);
}

void DrawBall(Picture& picture, const ViewCamera& view, Vector ball)
{
    const double depth = DepthOf(view, ball);
    Point2 centre;
    if (depth <= kNearDepthUu + kBallRadiusUu || !ProjectPoint(view, ball, centre)) return;
    const float radius = static_cast<float>(view.focal * kBallRadiusUu / depth);
    // The sun in the camera's axes: x right, y down the screen, z towards the viewer.
    double sun[3];
    SunDirection(sun);
    const float lx = static_cast<float>(Dot3(sun, view.right)), ly = static_cast<float>(-Dot3(sun, view.up)),
                lz = static_cast<float>(-Dot3(sun, view.forward));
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

void DrawCar(Picture& picture, const ViewCamera& view, const CarBox& box, Rgba colour)
{
    static const int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                     {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    Vector corners[8];
    CarBoxCorners(box, corners);
    std::vector<Point2> screen;
    if (!ProjectAll(view, corners, 8, screen)) return;  // too near the camera, or behind it
    double sun[3];
    SunDirection(sun);
    const Rgba edge = Shade(colour, 0.45f);
    for (const auto& face : kFaces) {
        const Vector& a = corners[face[0]];
        const Vector& b = corners[face[1]];
        const Vector& c = corners[face[2]];
        const double u[3] = {double(b.X) - a.X, double(b.Y) - a.Y, double(b.Z) - a.Z};
        const double v[3] = {double(c.X) - a.X, double(c.Y) - a.Y, double(c.Z) - a.Z};
        double normal[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
        double middle[3] = {0, 0, 0};
        for (int i : face) {
            middle[0] += corners[i].X / 4.0;
            middle[1] += corners[i].Y / 4.0;
            middle[2] += corners[i].Z / 4.0;
        }
        const double outward[3] = {middle[0] - box.center.X, middle[1] - box.center.Y, middle[2] - box.center.Z};
        if (Dot3(normal, outward) < 0.0) {
            for (double& n : normal) n = -n;
        }
        const double toFace[3] = {middle[0] - view.location.X, middle[1] - view.location.Y,
                                  middle[2] - view.location.Z};
        if (Dot3(normal, toFace) >= 0.0) continue;  // turned away from the camera
        const double length = std::sqrt(Dot3(normal, normal));
        const float diffuse = length > 0.0 ? static_cast<float>(std::max(0.0, Dot3(normal, sun) / length)) : 0.0f;
        std::vector<Point2> outline;
        for (int i : face) outline.push_back(screen[i]);
        FillConvexPolygon(picture, outline, Shade(colour, kAmbientShare + (1.0f - kAmbientShare) * diffuse));
        for (int i = 0; i < 4; ++i) {
            const Point2& p = outline[i];
            const Point2& q = outline[(i + 1) % 4];
            DrawLine(picture, p.x, p.y, q.x, q.y, kGridLineWidthPixels, edge);
        }
    }
}

} // namespace

void CarBoxCorners(const CarBox& box, Vector corners[8])
{
    static const float kSigns[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    const world::Axes axes = world::AxesOf(box.rotation);
    for (int level = 0; level < 2; ++level) {
        const float z = level == 0 ? -box.halfExtents.Z : box.halfExtents.Z;
        for (int i = 0; i < 4; ++i) {
            const float x = kSigns[i][0] * box.halfExtents.X, y = kSigns[i][1] * box.halfExtents.Y;
            corners[level * 4 + i] = Vector{box.center.X + axes.forward.X * x + axes.right.X * y + axes.up.X * z,
                                            box.center.Y + axes.forward.Y * x + axes.right.Y * y + axes.up.Y * z,
                                            box.center.Z + axes.forward.Z * x + axes.right.Z * y + axes.up.Z * z};
        }
    }
}

bool ProjectPoint(const ViewCamera& view, Vector point, Point2& screen)
{
    Vector2F onCanvas;
    if (!ProjectToCanvas(view, point, kNearDepthUu, onCanvas)) return false;
    screen = Point2{onCanvas.X, onCanvas.Y};
    return IsValidPoint(screen);
}

FrameScene SceneOf(const Host& host)
{
    FrameScene scene;
    scene.canvasSize = host.CanvasSize();
    scene.view = ViewOf(host);
    scene.arena = world::ArenaOutline();
    scene.hasBall = host.Ball() != 0;
    if (scene.hasBall) scene.ball = host.Location(host.Ball());
    for (ObjectAddress car : host.Cars()) {
        CarBox box;
        box.center = host.Location(car);
        box.rotation = host.Rotation(car);
        scene.cars.push_back(box);
    }
    scene.calls = host.CanvasCalls();
    return scene;
}

void DrawScene(Picture& picture, const FrameScene& scene)
{
    const ViewCamera& view = scene.view;
    if (!IsValidView(view)) {  // no camera, or one nothing can be seen through
        FillRect(picture, 0.0f, 0.0f, static_cast<float>(picture.Width()), static_cast<float>(picture.Height()),
                 kNoCameraBackground);
        return;
    }
    DrawSkyAndGround(picture, view);
    DrawFieldGrid(picture, view);
    for (const world::ArenaEdge& edge : scene.arena)
        DrawWorldLine(picture, view, edge.fromUu, edge.toUu, kArenaLineWidthPixels, kArenaLine);

    struct Thing {
        double depth;
        bool ball;
        CarBox box;  // a car's; a ball's location is its centre
        Rgba colour;
    };
    std::vector<Thing> things;
    if (scene.hasBall) {
        CarBox ball;
        ball.center = scene.ball;
        things.push_back(Thing{DepthOf(view, ball.center), true, ball, kBallColour});
    }
    for (std::size_t i = 0; i < scene.cars.size(); ++i) {
        const CarBox& box = scene.cars[i];
        things.push_back(Thing{DepthOf(view, box.center), false, box, kCarColours[i % std::size(kCarColours)]});
    }
    // Shadows lie on the ground, under everything; then the far things before the near.
    for (const Thing& thing : things) {
        if (thing.ball) {
            DrawBallShadow(picture, view, thing.box.center);
        } else {
            DrawCarShadow(picture, view, thing.box);
        }
    }
    std::stable_sort(things.begin(), things.end(), [](const Thing& a, const Thing& b) { return a.depth > b.depth; });
    for (const Thing& thing : things) {
        if (thing.ball) {
            DrawBall(picture, view, thing.box.center);
        } else {
            DrawCar(picture, view, thing.box, thing.colour);
        }
    }
}

void DrawScene(Picture& picture, const Host& host) { DrawScene(picture, SceneOf(host)); }

} // namespace standin

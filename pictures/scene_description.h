#pragma once

#include <cmath>
#include <vector>

#include "host/types.h"
#include "pictures/picture.h"
#include "standin/camera.h"
#include "standin/standin_host.h"
#include "world/arena.h"
#include "world/world.h"

// What a frame shows, said once: the camera, the floor's markings, the arena's walls and
// goals, the ball, the cars with their rotation and colours, the shadows on the ground,
// the shot's trail and the plugin's canvas calls. Plain data, taken from the host when
// the frame is drawn; two back ends draw it: the CPU picture (pictures/scene_picture.h,
// exact and the same on every machine) and the playground's OpenGL one (playground/
// gl_scene.h). The look both give it (colours, light, haze) is named here once.
namespace pictures {

// --- The look ---

constexpr double kNearDepthUu = 10.0;  // nothing nearer the camera is drawn

// The field's markings: its half width along X, half length along Y, the grid's spacing.
constexpr float kFieldHalfWidthUu = world::kArenaHalfWidthUu;
constexpr float kFieldHalfLengthUu = world::kArenaHalfLengthUu;
constexpr float kGridSpacingUu = 512.0f;
constexpr float kGridLineWidthPixels = 1.5f;
constexpr float kFieldLineWidthPixels = 3.0f;
constexpr float kTrailWidthPixels = 3.0f;

constexpr Rgba kNoCameraBackground{28, 32, 40, 255};
constexpr Rgba kSkyHorizon{178, 200, 222, 255};
constexpr Rgba kSkyZenith{70, 118, 184, 255};
constexpr Rgba kTurf{58, 120, 62, 255};
constexpr Rgba kHaze{150, 172, 160, 255};
constexpr Rgba kGridLine{120, 176, 118, 255};
constexpr Rgba kFieldLine{226, 236, 226, 255};
constexpr Rgba kWallColour{96, 112, 150, 255};  // never grey: a grey ball stands out against it
constexpr Rgba kBallColour{222, 222, 228, 255};
constexpr Rgba kCarColours[] = {{34, 96, 224, 255}, {236, 124, 24, 255}};
constexpr Rgba kShadow{0, 0, 0, 110};
constexpr Rgba kTrailColour{255, 214, 64, 230};
constexpr float kCarEdgeLight = 0.45f;  // a car's edges: its colour this dark
// A wheel: a prism of this many sides round its axle, this wide, in this colour.
constexpr int kWheelSides = 10;
constexpr float kWheelHalfWidthUu = 5.0f;
constexpr Rgba kWheelColour{44, 44, 48, 255};
// The boost's flame: a cone from the middle of the car's back along its -forward, this
// long and this wide at the car, its sides orange and yellow in turn, unlit (it glows).
constexpr int kFlameSides = 8;
constexpr float kFlameLengthUu = 70.0f;
constexpr float kFlameRadiusUu = 14.0f;
constexpr Rgba kFlameColours[] = {{255, 140, 30, 255}, {255, 214, 64, 255}};
// A goal's frame: two posts and a crossbar round its mouth, this thick, standing on the
// field's side of the back wall, in its team's colour (blue at -Y, orange at +Y).
constexpr float kGoalPostThicknessUu = 32.0f;
constexpr Rgba kGoalFrameColours[] = {{34, 96, 224, 255}, {236, 124, 24, 255}};
// Its net: strands this wide (a pixel across from 2500 UU away on a 640-pixel-wide
// picture) and this far apart over the goal box's sides and back, this far in front of
// them (so that a depth buffer keeps them over the wall).
constexpr float kNetStrandUu = 8.0f;
constexpr float kNetMeshUu = 96.0f;
constexpr float kNetInsetUu = 4.0f;
constexpr Rgba kNetColour{226, 228, 234, 255};

constexpr double kFogDistanceUu = 14000.0;     // haze reaches 63 % at this depth
constexpr float kShadowFadeHeightUu = 2000.0f;  // a shadow fades out as its object rises to here
constexpr int kShadowSegments = 32;             // points round the ball's shadow
// Light: where the sun is, seen from the world (not normalised), and the light that
// reaches faces turned away from it.
constexpr double kSunDirection[3] = {0.35, -0.25, 1.0};
constexpr float kAmbientShare = 0.45f;
constexpr float kSpecularShare = 0.35f;
constexpr float kSpecularPower = 24.0f;

inline void SunDirection(double sun[3])
{
    const double length = std::sqrt(world::Dot3(kSunDirection, kSunDirection));
    for (int i = 0; i < 3; ++i) sun[i] = kSunDirection[i] / length;
}
// How much haze lies over a thing this deep in front of the camera (0..1).
inline float FogShare(double depth) { return static_cast<float>(1.0 - std::exp(-depth / kFogDistanceUu)); }
// The background along a ray whose vertical part is rayZ, for a view direction of length
// 1 and a ray that runs `b` of it up the screen. The sky: how far from the horizon's
// colour to the zenith's (0..1 once clamped), bluer the higher the ray points.
inline float SkyShare(double rayZ, double b) { return static_cast<float>(rayZ / std::sqrt(1.0 + b * b)); }
// The ground, seen from cameraHeight above it: how much haze lies over the turf where the
// ray meets it; all haze for a level ray (the limit as it nears the horizon).
inline float GroundHazeShare(double cameraHeight, double rayZ)
{
    return rayZ < 0.0 ? FogShare(cameraHeight / -rayZ) : 1.0f;
}
// The light on a face turned `sunDot` towards the sun (the cosine): ambient plus diffuse.
inline float FaceLight(double sunDot)
{
    return kAmbientShare + (1.0f - kAmbientShare) * static_cast<float>(sunDot > 0.0 ? sunDot : 0.0);
}

// --- The description ---

// A car as the back ends draw it: a box turned by the car's rotation, in its colour, on
// its wheels as the world has them, with a flame behind while it boosts.
struct CarBox {
    Vector center;
    Vector halfExtents = world::kCarHalfExtentsUu;
    Rotator rotation;
    Rgba colour = kCarColours[0];
    bool hasWheels = false;
    world::WheelPose wheels[world::kWheelCount];
    bool boosting = false;
};
// The box's eight corners: the four below the car's middle first (along its up axis),
// then the four above, each four going round the box.
void CarBoxCorners(const CarBox& box, Vector corners[8]);

// A flat face of a box: its corners going round it and its outward normal (length 1).
struct BoxFace {
    Vector corners[4];
    Vector normal;
};
void CarFaces(const CarBox& box, BoxFace faces[6]);
void ArenaBoxFaces(const world::ArenaBox& box, BoxFace faces[6]);

// A straight marking on the floor, as wide in pixels wherever it is seen.
struct FloorLine {
    Vector from, to;
    float widthPixels;
    Rgba colour;
};

// A shadow on the ground (Z = 0): a convex outline, its colour faded with its object's height.
struct GroundShadow {
    std::vector<Vector> outline;
    Rgba colour;
};

struct FrameScene {
    Vector2 canvasSize;
    standin::ViewCamera view;
    std::vector<FloorLine> floorLines;   // the grid and the field's markings
    std::vector<world::ArenaBox> walls;  // the walls and goals, cut to the floor and the wall tops
    std::vector<world::Goal> goals;      // the goals whose frame and net are drawn
    bool hasBall = false;
    Vector ball;
    std::vector<CarBox> cars;
    std::vector<GroundShadow> shadows;  // under the ball and the cars
    std::vector<Vector> trail;          // the shot's coming flight; empty for none
    std::vector<standin::CanvasCall> calls;      // the plugin's canvas calls: its texts
};
// The host's world as its last frame left it, seen through its camera; no trail.
FrameScene SceneOf(const standin::Host& host);

inline Vector Lerp(Vector a, Vector b, double t)
{
    return Vector{static_cast<float>(a.X + (b.X - a.X) * t), static_cast<float>(a.Y + (b.Y - a.Y) * t),
                  static_cast<float>(a.Z + (b.Z - a.Z) * t)};
}

// The picture point of a world point further in front of the camera than the near
// distance; false for any other point, and for a point whose place is not a number.
bool ProjectPoint(const standin::ViewCamera& view, Vector point, Point2& screen);

// Every point of an outline on the picture; false when one is not (too near the camera,
// or behind it), and then the outline is not drawn.
bool ProjectOutline(const standin::ViewCamera& view, const Vector* points, std::size_t count, std::vector<Point2>& screen);

// A line as both back ends draw it: between two picture points, a width in pixels.
struct ScreenSegment {
    Point2 from, to;
    float widthPixels;
    Rgba colour;
};
// A floor line in grid-sized pieces, each cut where it comes nearer the camera than the
// near distance and faded with the haze of its depth; appended to `segments`, but for
// the pieces wholly off the picture.
void ProjectFloorLine(const standin::ViewCamera& view, const FloorLine& line, std::vector<ScreenSegment>& segments);
// The trail's pieces whose both ends are in front of the camera; appended to `segments`.
void ProjectTrail(const standin::ViewCamera& view, const std::vector<Vector>& trail, std::vector<ScreenSegment>& segments);

// A shadow on the picture: its outline's points, in order round it.
struct ScreenPolygon {
    std::vector<Point2> points;
    Rgba colour;
};

// The scene's flat parts projected onto the picture once, for both back ends to
// rasterise as they are: the floor's markings (none seen from below the ground), the
// shadows whose outlines are all in front of the camera, the trail. The solids (walls,
// cars, ball) each back end draws with its own depth.
struct ProjectedFlats {
    std::vector<ScreenSegment> floorLines;
    std::vector<ScreenPolygon> shadows;
    std::vector<ScreenSegment> trail;
};
// For a scene whose view can be seen through (standin::IsValidView).
void ProjectFlats(const FrameScene& scene, ProjectedFlats& flats);

} // namespace pictures

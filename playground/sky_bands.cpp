#include "playground/sky_bands.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "pictures/scene_description.h"

namespace playground {
namespace {

using pictures::Rgba;

constexpr double kMaxBandPixels = 64.0;    // the deepest band, however evenly its colours change
constexpr double kMinBandPixels = 1.0 / 16.0;  // near the horizon the haze thickens within a row
constexpr int kRolledPieces = 16;          // pieces along each band when the camera is rolled
constexpr double kCheckedShares[] = {0.25, 0.5, 0.75};  // where across a band its colours are checked
constexpr double kFlatGradient = 1e-12;    // a ray's height changing less than this per pixel: the same everywhere
constexpr double kBeyondPixels = 1e9;      // a horizon no window reaches

struct Colour {
    float r, g, b;
};

// Pictures' Mix before rounding: from + (to - from) * share, the share clamped to 0..1.
Colour MixColour(Rgba from, Rgba to, float share)
{
    if (!std::isfinite(share)) share = 0.0f;
    share = std::clamp(share, 0.0f, 1.0f);
    auto channel = [share](std::uint8_t a, std::uint8_t b) { return static_cast<float>(a) + (static_cast<float>(b) - a) * share; };
    return Colour{channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

// The window seen in the bands' own axes: u along the bands, v across them towards the
// ground (where rays point lower), both in pixels from the window's middle.
struct BandAxes {
    double middleX, middleY;
    double alongX, alongY;    // u's direction in the window
    double acrossX, acrossY;  // v's
    double uHalf, vHalf;      // half the window's extent along each
    double horizonV;          // where rays are level
    int pieces;               // along each band
};

BandAxes AxesFor(const standin::ViewCamera& view, int width, int height)
{
    BandAxes axes{};
    axes.middleX = width * 0.5;
    axes.middleY = height * 0.5;
    // A ray's height changes across the window (pixels right, pixels down) by:
    const double perX = view.right[2] / view.focal, perY = -view.up[2] / view.focal;
    const double gradient = std::sqrt(perX * perX + perY * perY);
    const double a = (axes.middleX - view.centerX) / view.focal, b = (view.centerY - axes.middleY) / view.focal;
    const double middleZ = view.forward[2] + a * view.right[2] + b * view.up[2];
    if (gradient > kFlatGradient) {
        axes.acrossX = -perX / gradient;
        axes.acrossY = -perY / gradient;
        axes.horizonV = middleZ / gradient;
    } else {  // looking straight up or down: one colour everywhere, any bands will do
        axes.acrossX = 0.0;
        axes.acrossY = 1.0;
        axes.horizonV = middleZ >= 0.0 ? kBeyondPixels : -kBeyondPixels;
    }
    axes.alongX = axes.acrossY;
    axes.alongY = -axes.acrossX;
    axes.uHalf = std::fabs(axes.alongX) * axes.middleX + std::fabs(axes.alongY) * axes.middleY;
    axes.vHalf = std::fabs(axes.acrossX) * axes.middleX + std::fabs(axes.acrossY) * axes.middleY;
    // Without roll the bands are rows, each one colour: one piece spans the window.
    axes.pieces = axes.acrossX == 0.0 ? 1 : kRolledPieces;
    return axes;
}

struct WindowPoint {
    double x, y;
};

WindowPoint PointAt(const BandAxes& axes, double u, double v)
{
    return WindowPoint{axes.middleX + u * axes.alongX + v * axes.acrossX,
                       axes.middleY + u * axes.alongY + v * axes.acrossY};
}

double PieceU(const BandAxes& axes, int k) { return -axes.uHalf + 2.0 * axes.uHalf * k / axes.pieces; }

// The formula at a window point, on the sky's side of the horizon or the ground's.
Colour ColourAt(const standin::ViewCamera& view, WindowPoint p, bool ground)
{
    const double a = (p.x - view.centerX) / view.focal, b = (view.centerY - p.y) / view.focal;
    const double rayZ = view.forward[2] + a * view.right[2] + b * view.up[2];
    if (ground) return MixColour(pictures::kTurf, pictures::kHaze, pictures::GroundHazeShare(view.location.Z, rayZ));
    return MixColour(pictures::kSkyHorizon, pictures::kSkyZenith, pictures::SkyShare(rayZ, b));
}

// A band's edge: where across, and the colour at each piece's ends along it.
struct BandEdge {
    double v;
    std::array<Colour, kRolledPieces + 1> colours;
};

struct Side {
    const standin::ViewCamera& view;
    const BandAxes& axes;
    bool ground;
};

BandEdge EdgeAt(const Side& side, double v)
{
    BandEdge edge{v, {}};
    for (int k = 0; k <= side.axes.pieces; ++k)
        edge.colours[k] = ColourAt(side.view, PointAt(side.axes, PieceU(side.axes, k), v), side.ground);
    return edge;
}

// Whether the colours between two edges, interpolated, stay near the formula.
bool CloseEnough(const Side& side, const BandEdge& from, const BandEdge& to)
{
    for (double t : kCheckedShares) {
        const double v = from.v + (to.v - from.v) * t;
        for (int k = 0; k <= side.axes.pieces; ++k) {
            const Colour exact = ColourAt(side.view, PointAt(side.axes, PieceU(side.axes, k), v), side.ground);
            const Colour& a = from.colours[k];
            const Colour& b = to.colours[k];
            const float s = static_cast<float>(t);
            if (std::fabs(a.r + (b.r - a.r) * s - exact.r) > kBandToleranceLevels ||
                std::fabs(a.g + (b.g - a.g) * s - exact.g) > kBandToleranceLevels ||
                std::fabs(a.b + (b.b - a.b) * s - exact.b) > kBandToleranceLevels)
                return false;
        }
    }
    return true;
}

void AddBand(const Side& side, const BandEdge& from, const BandEdge& to, std::vector<BackgroundVertex>& triangles)
{
    auto vertex = [&](int k, const BandEdge& edge) {
        const WindowPoint p = PointAt(side.axes, PieceU(side.axes, k), edge.v);
        const Colour& c = edge.colours[k];
        return BackgroundVertex{static_cast<float>(p.x), static_cast<float>(p.y), c.r, c.g, c.b};
    };
    for (int k = 0; k < side.axes.pieces; ++k) {
        const BackgroundVertex corners[4] = {vertex(k, from), vertex(k + 1, from), vertex(k + 1, to), vertex(k, to)};
        for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(corners[i]);
    }
}

// The band between two edges, halved until its colours follow the formula.
void AddRefined(const Side& side, const BandEdge& from, const BandEdge& to, std::vector<BackgroundVertex>& triangles)
{
    if (to.v - from.v <= kMinBandPixels || CloseEnough(side, from, to)) {
        AddBand(side, from, to, triangles);
        return;
    }
    const BandEdge middle = EdgeAt(side, (from.v + to.v) * 0.5);
    AddRefined(side, from, middle, triangles);
    AddRefined(side, middle, to, triangles);
}

// One side of the horizon, from v = top to v = bottom.
void AddSide(const Side& side, double top, double bottom, std::vector<BackgroundVertex>& triangles)
{
    if (!(bottom > top)) return;
    const int bands = static_cast<int>(std::ceil((bottom - top) / kMaxBandPixels));
    BandEdge from = EdgeAt(side, top);
    for (int i = 1; i <= bands; ++i) {
        const BandEdge to = EdgeAt(side, i == bands ? bottom : top + (bottom - top) * i / bands);
        AddRefined(side, from, to, triangles);
        from = to;
    }
}

} // namespace

void AddSkyAndGround(const standin::ViewCamera& view, int width, int height, std::vector<BackgroundVertex>& triangles)
{
    if (width <= 0 || height <= 0 || !(view.focal > 0.0)) return;
    const BandAxes axes = AxesFor(view, width, height);
    const double horizon = std::clamp(axes.horizonV, -axes.vHalf, axes.vHalf);
    // Seen from below the ground there is no field: the sky's formula on both sides.
    AddSide(Side{view, axes, false}, -axes.vHalf, horizon, triangles);
    AddSide(Side{view, axes, view.location.Z > 0.0f}, horizon, axes.vHalf, triangles);
}

} // namespace playground

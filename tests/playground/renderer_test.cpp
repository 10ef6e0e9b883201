// The GPU back end's choices that need no window: multisampling, and the sky and ground bands against the CPU picture.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/scene_picture.h"
#include "playground/platform.h"
#include "playground/sky_bands.h"
#include "standin/camera.h"

// Multisampling where the renderer is a graphics card; none on Mesa's software renderers,
// named as GL_RENDERER names them, nor when there is no renderer to ask.
TEST(Renderer, MultisamplesOnlyOnAGraphicsCard)
{
    const struct {
        const char* renderer;
        int samples;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
        {"softpipe", 0},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", 4},
        {nullptr, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(playground::MultisamplesFor(c.renderer), c.samples) << (c.renderer ? c.renderer : "none");
}

namespace {

// The bands' colour at each pixel centre of a width x height window, as a renderer
// interpolates it across their triangles (all at one depth: linear on the window);
// a negative red for a pixel no triangle covers.
std::vector<playground::BackgroundVertex> RasteriseBands(const std::vector<playground::BackgroundVertex>& triangles,
                                                         int width, int height)
{
    std::vector<playground::BackgroundVertex> pixels(static_cast<std::size_t>(width) * height,
                                                     playground::BackgroundVertex{0, 0, -1, 0, 0});
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const playground::BackgroundVertex& a = triangles[t];
        const playground::BackgroundVertex& b = triangles[t + 1];
        const playground::BackgroundVertex& c = triangles[t + 2];
        const double area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (area == 0.0) continue;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(width, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(height, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const double px = x + 0.5, py = y + 0.5;
                const double wa = ((b.x - px) * (c.y - py) - (c.x - px) * (b.y - py)) / area;
                const double wb = ((c.x - px) * (a.y - py) - (a.x - px) * (c.y - py)) / area;
                const double wc = 1.0 - wa - wb;
                if (wa < -1e-9 || wb < -1e-9 || wc < -1e-9) continue;
                auto mix = [&](float playground::BackgroundVertex::*channel) {
                    return static_cast<float>(wa * (a.*channel) + wb * (b.*channel) + wc * (c.*channel));
                };
                pixels[static_cast<std::size_t>(y) * width + x] =
                    playground::BackgroundVertex{0, 0, mix(&playground::BackgroundVertex::r),
                                                 mix(&playground::BackgroundVertex::g), mix(&playground::BackgroundVertex::b)};
            }
        }
    }
    return pixels;
}

} // namespace

// The sky and ground as bands coloured at their corners cover the whole window and, at
// every pixel, stay within a level of the CPU picture's per-pixel sky and ground (its
// rounding included), for cameras level, pitched, rolled, below the ground and looking
// straight down; a level camera's bands are whole rows, a few dozen of them.
TEST(SkyBands, CoverTheWindowWithThePicturesColours)
{
    constexpr int kWidth = 320, kHeight = 180;
    constexpr float kAllowedLevels = 1.0f + 0.05f;  // the bands' tolerance and the picture's rounding, and a float's slack
    const struct {
        const char* name;
        Vector location;
        Rotator rotation;
    } cases[] = {
        {"level, 300 UU up", {0, -3000, 300}, {0, 16384, 0}},
        {"pitched down", {0, -3000, 300}, {-3641, 16384, 0}},
        {"pitched up, the horizon low", {0, -3000, 300}, {5461, 16384, 0}},
        {"near the ground, the haze steep", {0, -3000, 20}, {0, 16384, 0}},
        {"rolled 30 degrees", {0, -3000, 300}, {-1820, 16384, 5461}},
        {"rolled 90 degrees", {0, -3000, 300}, {-1820, 0, 16384}},
        {"below the ground", {0, -3000, -200}, {1820, 16384, 0}},
        {"straight down", {0, 0, 1500}, {-16384, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pictures::FrameScene scene;
        scene.view = standin::MakeView(c.location, c.rotation, 90.0f, Vector2{kWidth, kHeight});
        pictures::Picture picture(kWidth, kHeight);
        pictures::DrawScene(picture, scene);
        std::vector<playground::BackgroundVertex> triangles;
        playground::AddSkyAndGround(scene.view, kWidth, kHeight, triangles);
        const std::vector<playground::BackgroundVertex> bands = RasteriseBands(triangles, kWidth, kHeight);

        int uncovered = 0, strayed = 0;
        float worst = 0.0f;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const playground::BackgroundVertex& band = bands[static_cast<std::size_t>(y) * kWidth + x];
                if (band.r < 0.0f) {
                    ++uncovered;
                    continue;
                }
                const pictures::Rgba exact = picture.At(x, y);
                const float off = std::max({std::fabs(band.r - exact.r), std::fabs(band.g - exact.g), std::fabs(band.b - exact.b)});
                worst = std::max(worst, off);
                if (off > kAllowedLevels) ++strayed;
            }
        }
        EXPECT_EQ(uncovered, 0);
        EXPECT_EQ(strayed, 0) << "worst " << worst << " levels";
        if (c.rotation.Roll == 0 && c.rotation.Pitch != -16384) {
            EXPECT_LE(triangles.size(), 3u * 2u * 64u) << "a level camera's bands are rows, most of them deep";
            for (const playground::BackgroundVertex& v : triangles) EXPECT_TRUE(v.x == 0.0f || v.x == kWidth);
        }
    }
}

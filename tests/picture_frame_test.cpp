#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/frame_picture.h"
#include "standin/physics.h"
#include "standin/standin_host.h"
#include "tests/plugin_fixture.h"

namespace {

using standin::CanvasCall;
using standin::Picture;
using standin::Rgba;

constexpr Rgba kBannerGreen{0, 220, 60, 255};
constexpr const char* kBannerText = "Ball SF Activated! (200 KPH)";
constexpr int kYawAlongY = 16384;  // a quarter turn: looking along +Y

const standin::Font& TestFont()
{
    static const standin::Font font = [] {
        standin::Font loaded;
        EXPECT_TRUE(loaded.Load(standin::kDefaultFontPath)) << standin::kDefaultFontPath;
        return loaded;
    }();
    return font;
}

CanvasCall Colour(Rgba c)
{
    CanvasCall call;
    call.kind = CanvasCall::Kind::Color;
    call.red = c.r, call.green = c.g, call.blue = c.b, call.alpha = c.a;
    return call;
}

CanvasCall Position(int x, int y)
{
    CanvasCall call;
    call.kind = CanvasCall::Kind::Position;
    call.position = Vector2{x, y};
    return call;
}

CanvasCall Text(const std::string& text, float xScale, float yScale, bool dropShadow = false)
{
    CanvasCall call;
    call.kind = CanvasCall::Kind::Text;
    call.text = text;
    call.xScale = xScale, call.yScale = yScale;
    call.dropShadow = dropShadow, call.wrapText = true;
    return call;
}

bool Near(Rgba a, Rgba b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
    int Width() const { return std::max(0, x1 - x0); }
    int Height() const { return std::max(0, y1 - y0); }
};

// The smallest box holding every pixel that differs from the background; empty if none.
Box InkBox(const Picture& picture, Rgba background)
{
    Box box{picture.Width(), picture.Height(), 0, 0};
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x) {
            if (picture.At(x, y) == background) continue;
            box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
            box.x1 = std::max(box.x1, x + 1), box.y1 = std::max(box.y1, y + 1);
        }
    }
    return box;
}

int CountNear(const Picture& picture, Box box, Rgba colour, int tolerance)
{
    int count = 0;
    for (int y = std::max(box.y0, 0); y < std::min(box.y1, picture.Height()); ++y) {
        for (int x = std::max(box.x0, 0); x < std::min(box.x1, picture.Width()); ++x) {
            count += Near(picture.At(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// Where a text drawn at (x, y) with this scale lies: its advance wide, its line tall.
Box TextBox(int x, int y, const std::string& text, float scale)
{
    const float height = standin::kTextPixelsAtScale1 * scale;
    return Box{x, y, x + static_cast<int>(TestFont().Measure(text, height, 1.0f)), y + static_cast<int>(height)};
}

TEST(FrameFont, LoadsOnlyRealFonts)
{
    standin::Font font;
    EXPECT_FALSE(font.Load(::testing::TempDir() + "no-such-font.ttf"));
    const std::string junk = ::testing::TempDir() + "slamforge_not_a_font.ttf";
    std::ofstream(junk) << "this is no TrueType font, only some words long enough to be read as one";
    EXPECT_FALSE(font.Load(junk));
    std::remove(junk.c_str());
    EXPECT_FALSE(font.Loaded());
    EXPECT_TRUE(font.Load(standin::kDefaultFontPath));
    EXPECT_TRUE(font.Loaded());
    EXPECT_GT(font.Measure("Slamforge", 36.0f, 1.0f), 100.0f);
}

// The pictures place things where the host's own projection does, for cameras turned
// every way; points behind the camera are not placed at all.
TEST(FrameCamera, ProjectionAgreesWithTheHost)
{
    struct Camera {
        Vector location;
        Rotator rotation;
        float fov;
    };
    const Camera cameras[] = {
        {{0, -1400, 350}, {-1200, kYawAlongY, 0}, 90.0f},
        {{500, 200, 1000}, {-8000, 3000, 0}, 110.0f},
        {{-300, 0, 100}, {2000, -20000, 4000}, 60.0f},  // rolled
    };
    const Vector points[] = {{0, 0, 92.75f}, {250, 800, 18}, {-4096, 5120, 0}, {1000, -1000, 642}, {0, 5200, 642}};
    for (const Camera& camera : cameras) {
        standin::Host host;
        host.SetCanvasSize(1280, 720);
        host.SetCamera(camera.location, camera.rotation, camera.fov);
        const standin::ViewCamera view = standin::ViewOf(host);
        ASSERT_TRUE(view.present);
        for (const Vector& point : points) {
            standin::Point2 screen;
            const bool placed = standin::ProjectPoint(view, point, screen);
            const Vector2F expected = host.ProjectF(host.Canvas(), point);
            if (standin::DepthOf(view, point) > 10.0) {
                ASSERT_TRUE(placed);
                EXPECT_NEAR(screen.x, expected.X, 0.01f) << point.X << "," << point.Y << "," << point.Z;
                EXPECT_NEAR(screen.y, expected.Y, 0.01f) << point.X << "," << point.Y << "," << point.Z;
            } else {
                EXPECT_FALSE(placed);
            }
        }
    }
    standin::Host noCamera;
    standin::Point2 screen;
    EXPECT_FALSE(standin::ProjectPoint(standin::ViewOf(noCamera), Vector{0, 100, 0}, screen));
}

TEST(FramePicture, HasTheCanvasSize)
{
    struct Case {
        int width, height;
        bool drawn;
    };
    const Case cases[] = {{1920, 1080, true}, {1280, 720, true}, {333, 111, true},
                          {0, 720, false},    {1280, -1, false}, {standin::kMaxPictureSidePixels + 1, 10, false}};
    for (const Case& c : cases) {
        standin::Host host;
        host.SetCanvasSize(c.width, c.height);
        host.SetCamera(Vector{0, -1000, 300}, Rotator{-1000, kYawAlongY, 0});
        const Picture picture = standin::RenderFramePicture(host, TestFont());
        EXPECT_EQ(picture.Width(), c.drawn ? c.width : 0) << c.width << "x" << c.height;
        EXPECT_EQ(picture.Height(), c.drawn ? c.height : 0) << c.width << "x" << c.height;
    }
}

TEST(FramePicture, PlainBackgroundWithoutACamera)
{
    standin::Host host;
    host.SetCanvasSize(320, 180);
    host.SetBall(Vector{0, 0, 92.75f}, Vector{});
    host.AddCar(Vector{0, -200, 18}, Vector{0, 500, 0});
    const Picture picture = standin::RenderFramePicture(host, TestFont());
    const Rgba corner = picture.At(0, 0);
    EXPECT_EQ(InkBox(picture, corner).Width(), 0) << "something was drawn on the plain background";
    // With a camera the same world is a scene: many colours.
    host.SetCamera(Vector{0, -1500, 300}, Rotator{-1200, kYawAlongY, 0});
    const Picture scene = standin::RenderFramePicture(host, TestFont());
    EXPECT_GT(InkBox(scene, corner).Width(), 300);
}

// The banner as the overlay draws it: green, at 46 % across and 56 % down, scale 1.4 with
// a drop shadow. The picture shows that green over the text's place, on a plain
// background and over a scene alike, and nowhere when the banner is not drawn.
TEST(FramePicture, ShowsTheBannerGreenWhereTheBannerGoes)
{
    for (bool withCamera : {false, true}) {
        for (bool banner : {true, false}) {
            standin::Host host;
            auto session = host.OpenSession();
            session->RegisterDrawable([&host, banner](standin::ObjectAddress canvas) {
                host.SetColor(canvas, 200, 200, 200, 200);
                host.SetPosition(canvas, Vector2{883, 64});
                host.DrawString(canvas, "Made by quorin.", 1.4f, 1.4f, true, true);
                if (!banner) return;
                host.SetColor(canvas, 0, 220, 60, 255);
                host.SetPosition(canvas, Vector2{883, 604});
                host.DrawString(canvas, kBannerText, 1.4f, 1.4f, true, true);
            });
            if (withCamera) host.SetCamera(Vector{0, -1500, 300}, Rotator{-1200, kYawAlongY, 0});
            host.SetBall(Vector{0, 0, 92.75f}, Vector{});
            host.DrawFrame();
            const Picture picture = standin::RenderFramePicture(host, TestFont());
            ASSERT_EQ(picture.Width(), 1920);
            ASSERT_EQ(picture.Height(), 1080);

            const Box text = TextBox(883, 604, kBannerText, 1.4f);
            const int green = CountNear(picture, text, kBannerGreen, 6);
            const Box whole{0, 0, picture.Width(), picture.Height()};
            if (banner) {
                // Glyph strokes cover a good part of the line's box.
                EXPECT_GT(green, text.Width() * text.Height() / 10) << (withCamera ? "scene" : "plain");
                EXPECT_EQ(CountNear(picture, whole, kBannerGreen, 6), green) << "banner green outside the banner";
            } else {
                EXPECT_EQ(CountNear(picture, whole, kBannerGreen, 6), 0) << (withCamera ? "scene" : "plain");
            }
            // The credit line is there either way, light grey over what is behind it.
            const Box credit = TextBox(883, 64, "Made by quorin.", 1.4f);
            Picture scene(picture.Width(), picture.Height());
            standin::DrawScene(scene, host);
            int changed = 0;
            for (int y = credit.y0; y < credit.y1; ++y) {
                for (int x = credit.x0; x < credit.x1; ++x) changed += picture.At(x, y) != scene.At(x, y) ? 1 : 0;
            }
            EXPECT_GT(changed, credit.Width() * credit.Height() / 10);
        }
    }
}

// The same through the plugin's own overlay: after a boost its frame shows the banner
// in green where its canvas calls put it.
class PluginFramePicture : public PluginTest {};

TEST_F(PluginFramePicture, TheBannerAfterABoostIsGreenWhereItsTextGoes)
{
    host.SetCamera(Vector{0, -1500, 300}, Rotator{-1200, kYawAlongY, 0});
    host.SetBall(Vector{0, 0, 93}, Vector{});
    const standin::ObjectAddress car = host.AddCar(Vector{0, -120, 180}, Vector{0, 600, -400});
    host.RaiseBallHit(car);
    ASSERT_TRUE(plugin->bannerActive);
    host.DrawFrame();

    // The banner's text: the one drawn while the colour is the banner's.
    Rgba colour;
    Vector2 position;
    const CanvasCall* banner = nullptr;
    for (const CanvasCall& call : host.CanvasCalls()) {
        if (call.kind == CanvasCall::Kind::Color) colour = Rgba{call.red, call.green, call.blue, call.alpha};
        if (call.kind == CanvasCall::Kind::Position) position = call.position;
        if (call.kind == CanvasCall::Kind::Text && colour == kBannerGreen) {
            banner = &call;
            break;
        }
    }
    ASSERT_NE(banner, nullptr);
    const Picture picture = standin::RenderFramePicture(host, TestFont());
    ASSERT_EQ(picture.Width(), 1920);
    ASSERT_EQ(picture.Height(), 1080);
    const Box text = TextBox(position.X, position.Y, banner->text, banner->yScale);
    EXPECT_GT(CountNear(picture, text, kBannerGreen, 6), text.Width() * text.Height() / 10);
}

TEST(FrameText, ColourAndAlphaBlendOverWhatIsBehind)
{
    struct Case {
        Rgba colour;
        Rgba expectedInk;  // a full-coverage pixel of the glyphs over black
    };
    const Case cases[] = {
        {{200, 100, 50, 255}, {200, 100, 50, 255}},
        {{200, 100, 50, 128}, {100, 50, 25, 255}},
        {{0, 150, 255, 200}, {0, 118, 200, 255}},
    };
    for (const Case& c : cases) {
        Picture picture(300, 80, Rgba{0, 0, 0, 255});
        standin::DrawCanvasCalls(picture, {Colour(c.colour), Position(10, 10), Text("HIHI", 1.5f, 1.5f)}, TestFont());
        // The thick upright strokes of H and I hold fully covered pixels: the brightest.
        Rgba brightest{0, 0, 0, 255};
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 300; ++x) {
                const Rgba p = picture.At(x, y);
                if (p.r + p.g + p.b > brightest.r + brightest.g + brightest.b) brightest = p;
            }
        }
        EXPECT_TRUE(Near(brightest, c.expectedInk, 2))
            << int(brightest.r) << "," << int(brightest.g) << "," << int(brightest.b);
    }
}

TEST(FrameText, ScaleAndPositionPlaceTheGlyphs)
{
    struct Case {
        float xScale, yScale;
        int x, y;
    };
    const Case cases[] = {{1.0f, 1.0f, 20, 30}, {2.0f, 2.0f, 20, 30}, {2.0f, 1.0f, 100, 5}, {0.5f, 0.5f, 0, 0}};
    const Rgba black{0, 0, 0, 255};
    Box unit;
    for (const Case& c : cases) {
        Picture picture(800, 200, black);
        standin::DrawCanvasCalls(picture, {Position(c.x, c.y), Text("Hxxxxl", c.xScale, c.yScale)}, TestFont());
        const Box ink = InkBox(picture, black);
        ASSERT_GT(ink.Width(), 0);
        const float height = standin::kTextPixelsAtScale1 * c.yScale;
        // The line's top-left corner is the position: ink starts just right of it and
        // stays within the line's height below it.
        EXPECT_GE(ink.x0, c.x);
        EXPECT_LE(ink.x0, c.x + 0.15f * height);
        EXPECT_GE(ink.y0, c.y);
        EXPECT_LE(ink.y1, c.y + height + 1.0f);
        if (c.xScale == 1.0f && c.yScale == 1.0f) {
            unit = ink;
        } else if (unit.Width() > 0) {
            EXPECT_NEAR(ink.Width(), unit.Width() * c.xScale, unit.Width() * c.xScale * 0.08f + 1.0f) << c.xScale;
            EXPECT_NEAR(ink.Height(), unit.Height() * c.yScale, unit.Height() * c.yScale * 0.08f + 1.0f) << c.yScale;
        }
    }
}

TEST(FrameText, DefaultsAndDropShadow)
{
    const Rgba white{255, 255, 255, 255};
    // Before any colour call text is white at (0, 0): invisible on white, unless shadowed.
    for (bool shadow : {false, true}) {
        Picture picture(300, 60, white);
        standin::DrawCanvasCalls(picture, {Text("Shadow", 1.0f, 1.0f, shadow)}, TestFont());
        const Box ink = InkBox(picture, white);
        if (!shadow) {
            EXPECT_EQ(ink.Width(), 0);
        } else {
            ASSERT_GT(ink.Width(), 0);
            EXPECT_LT(ink.x0, 10);
            EXPECT_LT(ink.y0, 20);
        }
    }
    // Sizes that cannot be drawn draw nothing.
    for (float scale : {0.0f, -1.0f, std::nanf("")}) {
        Picture picture(100, 40, Rgba{0, 0, 0, 255});
        standin::DrawCanvasCalls(picture, {Text("x", scale, scale, true)}, TestFont());
        EXPECT_EQ(InkBox(picture, Rgba{0, 0, 0, 255}).Width(), 0) << scale;
    }
}

bool Greyish(Rgba p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) <= 8 && p.r > 60; }
bool Bluish(Rgba p) { return p.b > p.r + 90 && p.b > p.g + 60; }  // the car, not the sky

// A camera at the ball's height looking straight at it from 1500 UU: the ball is a disc
// at its projected centre and size; a car between them hides the ball's middle.
TEST(FrameScene, BallAndCarAtTheirProjectedPlacesAndSizes)
{
    standin::Host host;
    host.SetCanvasSize(640, 360);
    host.SetCamera(Vector{0, -1500, 92.75f}, Rotator{0, kYawAlongY, 0});
    host.SetBall(Vector{0, 0, 92.75f}, Vector{});
    const Vector2F centre = host.ProjectF(host.Canvas(), Vector{0, 0, 92.75f});
    const Vector2F top = host.ProjectF(host.Canvas(), Vector{0, 0, 92.75f + standin::kBallRadiusUU});
    const float radius = centre.Y - top.Y;
    ASSERT_GT(radius, 15.0f);

    Picture picture(640, 360);
    standin::DrawScene(picture, host);
    const int cx = static_cast<int>(centre.X), cy = static_cast<int>(centre.Y);
    EXPECT_TRUE(Greyish(picture.At(cx, cy)));
    int across = 0;
    for (int x = 0; x < 640; ++x) across += Greyish(picture.At(x, cy)) ? 1 : 0;
    EXPECT_NEAR(across, 2.0f * radius, 3.0f);
    EXPECT_FALSE(Greyish(picture.At(cx, static_cast<int>(cy - 1.3f * radius))));
    EXPECT_FALSE(Greyish(picture.At(static_cast<int>(cx + 1.3f * radius), cy)));

    // A car drives across between the camera and the ball.
    const standin::ObjectAddress car = host.AddCar(Vector{0, -700, 92.75f}, Vector{1000, 0, 0});
    standin::DrawScene(picture, host);
    EXPECT_TRUE(Bluish(picture.At(cx, cy)));
    EXPECT_TRUE(Greyish(picture.At(cx, static_cast<int>(cy - 0.8f * radius))));  // the ball above the car's roof

    // Behind the camera, nothing of either is drawn: the picture is the empty world's.
    host.Place(car, Vector{0, -2000, 92.75f}, Vector{1000, 0, 0});
    host.Place(host.Ball(), Vector{0, -2500, 92.75f}, Vector{});
    standin::DrawScene(picture, host);
    standin::Host empty;
    empty.SetCanvasSize(640, 360);
    empty.SetCamera(Vector{0, -1500, 92.75f}, Rotator{0, kYawAlongY, 0});
    Picture nothing(640, 360);
    standin::DrawScene(nothing, empty);
    int differing = 0;
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) differing += picture.At(x, y) != nothing.At(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace

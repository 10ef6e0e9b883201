#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pictures/frame_picture.h"
#include "world/world.h"
#include "standin/standin_host.h"
#include "tests/pictures/picture_checks.h"
#include "tests/plugin_fixture.h"
#include "tests/vector_matchers.h"
#include "world/vector_math.h"

namespace {

using pictures::Picture;
using pictures::Rgba;

constexpr Rgba kBannerGreen{0, 220, 60, 255};
constexpr const char* kBannerText = "Ball SF Activated! (200 KPH)";
constexpr int kYawAlongY = 16384;  // a quarter turn: looking along +Y

// The pictures place things exactly where the host's own projection does, for cameras
// turned every way; points behind the camera, or nearer than the pictures draw, are not
// placed at all.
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
            pictures::Point2 screen;
            const bool placed = pictures::ProjectPoint(view, point, screen);
            const Vector2F expected = host.ProjectF(host.Canvas(), point);
            if (standin::DepthOf(view, point) > 10.0) {
                ASSERT_TRUE(placed);
                EXPECT_EQ(screen.x, expected.X) << point.X << "," << point.Y << "," << point.Z;
                EXPECT_EQ(screen.y, expected.Y) << point.X << "," << point.Y << "," << point.Z;
            } else {
                EXPECT_FALSE(placed);
            }
        }
    }
    standin::Host noCamera;
    pictures::Point2 screen;
    EXPECT_FALSE(pictures::ProjectPoint(standin::ViewOf(noCamera), Vector{0, 100, 0}, screen));
}

TEST(FramePicture, HasTheCanvasSize)
{
    struct Case {
        int width, height;
        bool drawn;
    };
    const Case cases[] = {{1920, 1080, true}, {1280, 720, true}, {333, 111, true},
                          {0, 720, false},    {1280, -1, false}, {pictures::kMaxPictureSidePixels + 1, 10, false}};
    for (const Case& c : cases) {
        standin::Host host;
        host.SetCanvasSize(c.width, c.height);
        host.SetCamera(Vector{0, -1000, 300}, Rotator{-1000, kYawAlongY, 0});
        const Picture picture = pictures::RenderFramePicture(host, TestFont());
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
    const Picture picture = pictures::RenderFramePicture(host, TestFont());
    const Rgba corner = picture.At(0, 0);
    EXPECT_EQ(InkBox(picture, corner).Width(), 0) << "something was drawn on the plain background";
    // With a camera the same world is a scene: many colours.
    host.SetCamera(Vector{0, -1500, 300}, Rotator{-1200, kYawAlongY, 0});
    const Picture scene = pictures::RenderFramePicture(host, TestFont());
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
            const Picture picture = pictures::RenderFramePicture(host, TestFont());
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
            pictures::DrawScene(scene, host);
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
    standin::Pen pen;
    const standin::CanvasCall* banner = nullptr;
    for (const standin::CanvasCall& call : host.CanvasCalls()) {
        if (standin::ApplyToPen(pen, call) && Rgba{pen.red, pen.green, pen.blue, pen.alpha} == kBannerGreen) {
            banner = &call;
            break;
        }
    }
    ASSERT_NE(banner, nullptr);
    const Picture picture = pictures::RenderFramePicture(host, TestFont());
    ASSERT_EQ(picture.Width(), 1920);
    ASSERT_EQ(picture.Height(), 1080);
    const Box text = TextBox(pen.position.X, pen.position.Y, banner->text, banner->yScale);
    EXPECT_GT(CountNear(picture, text, kBannerGreen, 6), text.Width() * text.Height() / 10);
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
    const Vector2F top = host.ProjectF(host.Canvas(), Vector{0, 0, 92.75f + world::kBallRadiusUu});
    const float radius = centre.Y - top.Y;
    ASSERT_GT(radius, 15.0f);

    Picture picture(640, 360);
    pictures::DrawScene(picture, host);
    const int cx = static_cast<int>(centre.X), cy = static_cast<int>(centre.Y);
    EXPECT_TRUE(Greyish(picture.At(cx, cy)));
    int across = 0;
    for (int x = 0; x < 640; ++x) across += Greyish(picture.At(x, cy)) ? 1 : 0;
    EXPECT_NEAR(across, 2.0f * radius, 3.0f);
    EXPECT_FALSE(Greyish(picture.At(cx, static_cast<int>(cy - 1.3f * radius))));
    EXPECT_FALSE(Greyish(picture.At(static_cast<int>(cx + 1.3f * radius), cy)));

    // A car drives across between the camera and the ball, its box (above its origin) at
    // the ball's height.
    const standin::ObjectAddress car =
        host.AddCar(Vector{0, -700, 92.75f - world::kCarBoxOffsetUu.Z}, Vector{1000, 0, 0});
    pictures::DrawScene(picture, host);
    EXPECT_TRUE(Bluish(picture.At(cx, cy)));
    EXPECT_TRUE(Greyish(picture.At(cx, static_cast<int>(cy - 0.8f * radius))));  // the ball above the car's roof

    // Behind the camera, nothing of either is drawn: the picture is the empty world's.
    host.Place(car, Vector{0, -2000, 92.75f}, Vector{1000, 0, 0});
    host.Place(host.Ball(), Vector{0, -2500, 92.75f}, Vector{});
    pictures::DrawScene(picture, host);
    standin::Host empty;
    empty.SetCanvasSize(640, 360);
    empty.SetCamera(Vector{0, -1500, 92.75f}, Rotator{0, kYawAlongY, 0});
    Picture nothing(640, 360);
    pictures::DrawScene(nothing, empty);
    int differing = 0;
    for (int y = 0; y < 360; ++y) {
        for (int x = 0; x < 640; ++x) differing += picture.At(x, y) != nothing.At(x, y) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
}

} // namespace

namespace {

// A car's box is drawn turned as the car lies in the world: its corners follow the
// rotation (yaw turns its length along Y, pitch stands it on its tail).
TEST(FrameScene, CarCornersFollowTheRotation)
{
    const Vector h = world::kCarHalfExtentsUu;
    const struct {
        const char* name;
        Rotator rotation;
        Vector extent;  // half the box's span along X, Y and Z
    } cases[] = {
        {"level, facing +X", Rotator{}, h},
        {"facing +Y", Rotator{0, kYawAlongY, 0}, Vector{h.Y, h.X, h.Z}},
        {"nose up", Rotator{kYawAlongY, 0, 0}, Vector{h.Z, h.Y, h.X}},
        {"on its side", Rotator{0, 0, kYawAlongY}, Vector{h.X, h.Z, h.Y}},
    };
    for (const auto& c : cases) {
        pictures::CarBox box;
        box.center = Vector{100, 200, 300};
        box.rotation = c.rotation;
        Vector corners[8];
        pictures::CarBoxCorners(box, corners);
        Vector low = corners[0], high = corners[0];
        for (const Vector& p : corners) {
            low = Vector{std::min(low.X, p.X), std::min(low.Y, p.Y), std::min(low.Z, p.Z)};
            high = Vector{std::max(high.X, p.X), std::max(high.Y, p.Y), std::max(high.Z, p.Z)};
        }
        EXPECT_THAT(world::Scale(world::Sub(high, low), 0.5f), VectorNear(c.extent, 1e-2f)) << c.name;
        EXPECT_NEAR((high.Z + low.Z) / 2, 300.0f, 1e-2f) << c.name;
    }
}

// A car is drawn where the world's collision box is, not at its origin: the box's centre
// sits 13.8757 forward and 20.755 up of the origin along the car's own axes, worked here
// by hand for a car facing +Y, one standing on its tail (nose up, its up along -X), and
// one on its roof.
TEST(FrameScene, TheCarsBoxIsDrawnWhereTheWorldsBoxIs)
{
    const float forward = 13.8757f, up = 20.755f;
    const Vector origin{100, 200, 500};
    const struct {
        const char* name;
        Rotator rotation;
        Vector center;
    } cases[] = {
        {"facing +Y", Rotator{0, kYawAlongY, 0}, Vector{origin.X, origin.Y + forward, origin.Z + up}},
        {"nose up", Rotator{kYawAlongY, 0, 0}, Vector{origin.X - up, origin.Y, origin.Z + forward}},
        {"on its roof", Rotator{0, 0, 2 * kYawAlongY}, Vector{origin.X + forward, origin.Y, origin.Z - up}},
    };
    for (const auto& c : cases) {
        standin::Host host;
        host.AddCar(origin, Vector{}, c.rotation);
        const pictures::FrameScene scene = pictures::SceneOf(host);
        ASSERT_EQ(scene.cars.size(), 1u) << c.name;
        EXPECT_THAT(scene.cars[0].center, VectorNear(c.center, 1e-2f)) << c.name;
        EXPECT_THAT(scene.cars[0].halfExtents, VectorNear(Vector{60.2535f, 43.3497f, 19.32955f}, 1e-4f)) << c.name;
    }
    // Standing on its wheels, the box's bottom is 1.43 UU above the origin: what is drawn
    // rests on the wheels' height, not sunk into the floor.
    standin::Host host;
    host.AddCar(Vector{0, 0, world::kCarRestHeightUu}, Vector{}, Rotator{});
    Vector corners[8];
    pictures::CarBoxCorners(pictures::SceneOf(host).cars[0], corners);
    EXPECT_NEAR(corners[0].Z, world::kCarRestHeightUu + up - 19.32955f, 1e-2f);
    EXPECT_NEAR(corners[0].X + corners[2].X, 2 * forward, 1e-2f) << "the box's middle ahead of the origin";
}

// The arena's walls and goals are solid in the scene: with them the back wall shows
// above the goal's crossbar, without them the same pixels are the sky's; the field in
// front of the camera is the same either way.
TEST(FrameScene, TheArenasWallsAreDrawnSolid)
{
    standin::Host host;
    host.SetCanvasSize(640, 360);
    host.SetCamera(Vector{0, 3000, 400}, Rotator{0, kYawAlongY, 0});
    pictures::FrameScene scene = pictures::SceneOf(host);
    ASSERT_FALSE(scene.walls.empty());
    Picture walled(640, 360);
    pictures::DrawScene(walled, scene);
    scene.walls.clear();
    Picture bare(640, 360);
    pictures::DrawScene(bare, scene);

    const Vector2F bar = host.ProjectF(host.Canvas(), Vector{0, world::kArenaHalfLengthUu, world::kGoalHeightUu + 100});
    const int x = static_cast<int>(bar.X), y = static_cast<int>(bar.Y);
    ASSERT_TRUE(x > 0 && x < 640 && y > 0 && y < 360) << bar.X << "," << bar.Y;
    EXPECT_NE(walled.At(x, y), bare.At(x, y)) << "the back wall above the goal";
    EXPECT_EQ(walled.At(320, 340), bare.At(320, 340)) << "the field in front of the camera";
}

} // namespace

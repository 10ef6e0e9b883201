#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "standin/physics.h"
#include "standin/standin_host.h"

namespace {

using standin::Body;
using standin::CarBox;
using standin::kBallRadiusUu;
using standin::kCarHalfExtentsUu;
using standin::kPhysicsStepSeconds;

constexpr float kPi = 3.14159265f;

TEST(PhysicsBall, DroppedBallBouncesLowerEachTimeAndComesToRest)
{
    // The drop is counted from kBallRadiusUu, because the resting ball's centre sits one radius
    // above the floor.
    Body ball{{0.0f, 0.0f, 1000.0f}, {}};
    std::vector<float> apexes;
    float previousVz = 0.0f;
    for (int step = 0; step < 20 * standin::kPhysicsStepsPerSecond; ++step) {
        ball = standin::StepBall(ball, kPhysicsStepSeconds);
        ASSERT_GE(ball.location.Z, kBallRadiusUu) << "step " << step;
        // An apex is the step where vertical speed turns from rising to not rising, so each bounce
        // contributes one sample.
        if (previousVz > 0.0f && ball.velocity.Z <= 0.0f) apexes.push_back(ball.location.Z);
        previousVz = ball.velocity.Z;
    }
    ASSERT_GE(apexes.size(), 3u);
    float drop = 1000.0f - kBallRadiusUu;
    for (float apex : apexes) {
        const float rise = apex - kBallRadiusUu;
        // Each bounce keeps restitution² of the height it fell from.
        EXPECT_NEAR(rise, drop * standin::kBallRestitution * standin::kBallRestitution, 0.05f * drop + 2.0f);
        EXPECT_LT(rise, drop);
        drop = rise;
    }
    // Exact equality after 20 s: small bounces must end in a true rest with Z clamped and vz
    // zeroed, not decay forever.
    EXPECT_EQ(ball.location.Z, kBallRadiusUu);
    EXPECT_EQ(ball.velocity.Z, 0.0f);
}

TEST(PhysicsBall, FallsWithGravityAndRollsWithoutLosingSpeed)
{
    Body ball{{0.0f, 0.0f, 5000.0f}, {300.0f, -200.0f, 0.0f}};
    for (int step = 0; step < standin::kPhysicsStepsPerSecond; ++step) ball = standin::StepBall(ball, kPhysicsStepSeconds);
    // After one second from vz = 0, vz is about -g and the fall is about g/2 (½·g·t² with t = 1),
    // within 1 %.
    EXPECT_NEAR(ball.velocity.Z, -standin::kGravityUps2, 0.05f);
    EXPECT_NEAR(5000.0f - ball.location.Z, 0.5f * standin::kGravityUps2, 0.01f * 0.5f * standin::kGravityUps2);
    EXPECT_NEAR(ball.location.X, 300.0f, 0.05f);
    EXPECT_NEAR(ball.location.Y, -200.0f, 0.05f);

    // On the floor, Z stays exactly at one radius and horizontal speed is kept exactly, so rolling
    // has no drag: 1000 UU/s for 1 s ends near X = 1000.
    Body rolling{{0.0f, 0.0f, kBallRadiusUu}, {1000.0f, 0.0f, 0.0f}};
    for (int step = 0; step < standin::kPhysicsStepsPerSecond; ++step) {
        rolling = standin::StepBall(rolling, kPhysicsStepSeconds);
        ASSERT_EQ(rolling.location.Z, kBallRadiusUu);
    }
    EXPECT_NEAR(rolling.location.X, 1000.0f, 0.1f);
    EXPECT_EQ(rolling.velocity.X, 1000.0f);
}

TEST(PhysicsCar, JumpsLandsWithoutBouncingAndKeepsRolling)
{
    Body car{{0.0f, 0.0f, kCarHalfExtentsUu.Z}, {500.0f, 0.0f, 600.0f}};
    float apex = 0.0f;
    for (int step = 0; step < 3 * standin::kPhysicsStepsPerSecond; ++step) {
        car = standin::StepCar(car, kPhysicsStepSeconds);
        ASSERT_GE(car.location.Z, kCarHalfExtentsUu.Z);
        apex = std::max(apex, car.location.Z);
    }
    // The apex rise should match v²/(2g) for the 600 UU/s launch.
    EXPECT_NEAR(apex - kCarHalfExtentsUu.Z, 600.0f * 600.0f / (2.0f * standin::kGravityUps2), 5.0f);
    EXPECT_EQ(car.location.Z, kCarHalfExtentsUu.Z);
    EXPECT_EQ(car.velocity.Z, 0.0f);
    EXPECT_EQ(car.velocity.X, 500.0f);
    // Horizontal speed is untouched by the jump: 500 UU/s for 3 s gives X about 1500.
    EXPECT_NEAR(car.location.X, 1500.0f, 0.5f);
}

TEST(PhysicsCar, BoxFacesItsHorizontalTravel)
{
    struct Case {
        Vector velocity;
        float yaw;
    };
    const Case cases[] = {
        {{100.0f, 0.0f, 0.0f}, 0.0f},         {{0.0f, 100.0f, -400.0f}, kPi / 2.0f},
        {{-100.0f, 0.0f, 0.0f}, kPi},         {{0.0f, 0.0f, -500.0f}, 0.0f},  // straight down: world X
        {{0.5f, 0.5f, 0.0f}, 0.0f},           // too slow to turn
    };
    for (const Case& c : cases) {
        // fabs lets -X travel match whichever of ±π atan2 returns.
        EXPECT_NEAR(std::fabs(standin::CarBoxAt(Vector{}, c.velocity).yawRadians), c.yaw, 1e-5f)
            << c.velocity.X << "," << c.velocity.Y;
    }
    // The corners lie the half-extents away along the turned axes.
    Vector corners[8];
    // A car at (10, 20, 30) moving +Y has yaw π/2. The offsets match corner 0 being the local (-X,
    // -Y, -Z) corner turned a quarter turn: world X gains +h.Y and world Y gains -h.X.
    standin::CarBoxCorners(standin::CarBoxAt(Vector{10.0f, 20.0f, 30.0f}, Vector{0.0f, 1000.0f, 0.0f}), corners);
    EXPECT_NEAR(corners[0].X, 10.0f + kCarHalfExtentsUu.Y, 1e-3f);   // length runs along Y now
    EXPECT_NEAR(corners[0].Y, 20.0f - kCarHalfExtentsUu.X, 1e-3f);
    EXPECT_NEAR(corners[0].Z, 30.0f - kCarHalfExtentsUu.Z, 1e-3f);
    EXPECT_NEAR(corners[6].Z, 30.0f + kCarHalfExtentsUu.Z, 1e-3f);
}

// One heading for the box, the playground's driver and its camera: along the travel, or
// whatever the caller had when the car barely moves.
TEST(PhysicsCar, HeadingAlongTravelOrKeptAtRest)
{
    // kKept is what CarHeading returns when the car is too slow. It differs from every travel
    // heading, so the fallback can be told apart.
    constexpr float kKept = 1.25f;
    struct Case {
        Vector velocity;
        float heading;
    };
    // Vertical speed is ignored, so (0, -100, 900) gives -π/2. (-3, 3) is fast enough to turn, but
    // (0.6, -0.6) is not. A speed exactly at kCarHeadingMinSpeedUps also keeps kKept, so the
    // threshold is strict.
    const Case cases[] = {
        {{100.0f, 0.0f, 0.0f}, 0.0f},     {{0.0f, -100.0f, 900.0f}, -kPi / 2.0f},
        {{-3.0f, 3.0f, 0.0f}, 0.75f * kPi}, {{0.0f, 0.0f, -500.0f}, kKept},  // straight down
        {{0.6f, -0.6f, 0.0f}, kKept},     {{standin::kCarHeadingMinSpeedUps, 0.0f, 0.0f}, kKept},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(standin::CarHeading(c.velocity, kKept), c.heading, 1e-5f) << c.velocity.X << "," << c.velocity.Y;
        // The box yaw is CarHeading with 0 kept, which is why a car that is falling straight down
        // or at rest faces world X.
        EXPECT_EQ(standin::CarBoxAt(Vector{}, c.velocity).yawRadians, standin::CarHeading(c.velocity, 0.0f));
    }
}

TEST(PhysicsContact, SphereAgainstTheTurnedBox)
{
    const float r = kBallRadiusUu;
    const Vector h = kCarHalfExtentsUu;
    // Moving r along the unit (1, 1, 1) direction shifts each axis by r/√3.
    const float diagonal = r / std::sqrt(3.0f);  // a corner reached along the (1, 1, 1) direction
    struct Case {
        const char* name;
        float yaw;
        Vector ball;
        bool touches;
    };
    // Each case sits 0.05 UU either side of the exact contact distance h + r. Sitting exactly at h
    // + r counts as touching.
    const Case cases[] = {
        {"on the roof", 0.0f, {0.0f, 0.0f, h.Z + r}, true},
        {"just above the roof", 0.0f, {0.0f, 0.0f, h.Z + r + 0.05f}, false},
        {"at the nose", 0.0f, {h.X + r, 0.0f, 0.0f}, true},
        {"past the nose", 0.0f, {h.X + r + 0.05f, 0.0f, 0.0f}, false},
        {"turned: nose now along Y", kPi / 2.0f, {0.0f, h.X + r - 0.05f, 0.0f}, true},
        {"turned: side now along X", kPi / 2.0f, {h.Y + r + 0.05f, 0.0f, 0.0f}, false},
        {"turned: side touching", kPi / 2.0f, {h.Y + r - 0.05f, 0.0f, 0.0f}, true},
        {"off the corner", 0.0f, {h.X + diagonal * 0.99f, h.Y + diagonal * 0.99f, h.Z + diagonal * 0.99f}, true},
        {"beyond the corner", 0.0f, {h.X + diagonal * 1.01f, h.Y + diagonal * 1.01f, h.Z + diagonal * 1.01f}, false},
        {"inside", 0.3f, {1.0f, 2.0f, 3.0f}, true},
    };
    for (const Case& c : cases) {
        CarBox box;
        // The centre is off the origin, so the ball offsets are checked relative to the box and
        // not to the world.
        box.center = Vector{100.0f, -50.0f, 200.0f};
        box.yawRadians = c.yaw;
        const Vector ball{box.center.X + c.ball.X, box.center.Y + c.ball.Y, box.center.Z + c.ball.Z};
        EXPECT_EQ(standin::SphereTouchesBox(ball, r, box), c.touches) << c.name;
    }
}

TEST(PhysicsContact, ReportedOnceWhenItBegins)
{
    // Begins is true only on a false-to-true change for the same car id. Car 8, never touching,
    // reports nothing and leaves car 7's state alone.
    const bool touching[] = {false, true, true, true, false, false, true, true};
    const bool begins[] = {false, true, false, false, false, false, true, false};
    standin::ContactTracker tracker;
    for (std::size_t i = 0; i < std::size(touching); ++i) {
        EXPECT_EQ(tracker.Begins(7, touching[i]), begins[i]) << "step " << i;
        EXPECT_FALSE(tracker.Begins(8, false)) << "another car, step " << i;
    }
}

TEST(PhysicsSteps, SecondsAndFramesInSteps)
{
    struct Case {
        float seconds;
        int steps;
    };
    // At 120 steps a second, 2.25 s is 270 steps. Zero, negative and NaN give 0, and just over
    // half a step counts as one.
    const Case cases[] = {{1.0f, 120}, {0.5f, 60}, {2.25f, 270}, {0.0f, 0}, {-1.0f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0}, {1.0f / 240.0f + 1e-6f, 1}};
    for (const Case& c : cases) EXPECT_EQ(standin::StepsFor(c.seconds), c.steps) << c.seconds;
    // A huge duration saturates at INT_MAX instead of overflowing.
    EXPECT_EQ(standin::StepsFor(1e30f), std::numeric_limits<int>::max());

    // At 30 frames a second, a frame is due after every fourth step.
    std::vector<int> framedSteps;
    for (int step = 1; step <= 12; ++step) {
        // With 120 steps a second at 30 frames a second, every four steps add one frame, so the
        // count rises at steps 4, 8 and 12.
        if (standin::FramesDueBy(step, 30) > standin::FramesDueBy(step - 1, 30)) framedSteps.push_back(step);
    }
    EXPECT_EQ(framedSteps, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(standin::FramesDueBy(120, 60), 60);
    EXPECT_EQ(standin::FramesDueBy(120, 0), 0);
}

// The host's world played forward, with a hook that records every ball hit as the game's
// event hands it out.
class HostPhysicsTest : public ::testing::Test {
protected:
    HostPhysicsTest()
    {
        // The touch test inside the hook uses the host's current locations, showing the event
        // fires after this step's positions are applied.
        session->HookEventWithCaller(standin::Host::kBallHitEvent,
                                     [this](standin::ObjectAddress car, void*, const std::string&) {
                                         hits.push_back(car);
                                         // What the hook sees is this step's world.
                                         touchingWhenHit.push_back(standin::SphereTouchesBox(
                                             host.Location(host.Ball()), kBallRadiusUu,
                                             standin::CarBoxAt(host.Location(car), host.Velocity(car))));
                                         // The handler keeps the ball's location but gives it 3000
                                         // UU/s upward. The next step must start from that
                                         // velocity.
                                         if (sendBallUp) host.Place(host.Ball(), host.Location(host.Ball()), {0, 0, 3000});
                                     });
    }

    void Run(float seconds)
    {
        for (int i = 0; i < standin::StepsFor(seconds); ++i) physics.Step();
    }

    standin::Host host;
    // host is declared before session and physics, so it is constructed before both use it.
    std::unique_ptr<standin::PluginSession> session = host.OpenSession();
    standin::HostPhysics physics{host};
    std::vector<standin::ObjectAddress> hits;
    std::vector<bool> touchingWhenHit;
    bool sendBallUp = false;
};

TEST_F(HostPhysicsTest, CarComingDownOnARollingBallHitsItOnce)
{
    host.SetBall(Vector{0.0f, 0.0f, kBallRadiusUu}, Vector{0.0f, 400.0f, 0.0f});
    const standin::ObjectAddress car = host.AddCar(Vector{0.0f, -150.0f, 400.0f}, Vector{0.0f, 600.0f, 0.0f});
    const standin::ObjectAddress farCar = host.AddCar(Vector{3000.0f, 0.0f, 18.0f}, Vector{0.0f, 1500.0f, 0.0f});
    Run(2.0f);
    // Exactly one hit: the far car never comes close, and the falling car is reported only once
    // while it stays in contact.
    ASSERT_EQ(hits, std::vector<standin::ObjectAddress>{car});
    EXPECT_EQ(touchingWhenHit, std::vector<bool>{true});
    // Everything moved: the far car drove on, the ball rolled on.
    EXPECT_NEAR(host.Location(farCar).Y, 3000.0f, 1.0f);
    // The ball still reaches 400 × 2 = 800 in Y, so the hit leaves its rolling speed unchanged;
    // the far car reaches 1500 × 2 = 3000.
    EXPECT_NEAR(host.Location(host.Ball()).Y, 800.0f, 1.0f);
}

TEST_F(HostPhysicsTest, CarsThatPassFarAwayRaiseNothing)
{
    host.SetBall(Vector{0.0f, 0.0f, 1000.0f}, Vector{});
    host.AddCar(Vector{0.0f, -2000.0f, 18.0f}, Vector{500.0f, 0.0f, 0.0f});
    host.AddCar(Vector{-1000.0f, 1000.0f, 18.0f}, Vector{1000.0f, 0.0f, 0.0f});  // drives by, 1000 UU off
    host.AddCar(Vector{400.0f, 400.0f, 18.0f}, Vector{0.0f, 0.0f, 0.0f});  // near, but never touching
    Run(3.0f);
    EXPECT_TRUE(hits.empty());
}

TEST_F(HostPhysicsTest, HandlersChangeToTheBallCarriesIntoTheNextStep)
{
    sendBallUp = true;
    host.SetBall(Vector{0.0f, 0.0f, kBallRadiusUu}, Vector{});
    const standin::ObjectAddress car = host.AddCar(Vector{0.0f, 0.0f, 400.0f}, Vector{});
    while (hits.empty() && host.Location(car).Z > kCarHalfExtentsUu.Z) physics.Step();
    ASSERT_EQ(hits.size(), 1u);
    const float zAtHit = host.Location(host.Ball()).Z;
    physics.Step();
    // One step later the ball has risen (3000 − g·dt)·dt. Gravity is applied to the velocity
    // before the position moves, so the handler's velocity is used in that same next step.
    EXPECT_NEAR(host.Location(host.Ball()).Z - zAtHit, (3000.0f - standin::kGravityUps2 * kPhysicsStepSeconds) *
                                                           kPhysicsStepSeconds, 0.01f);
    // The ball leaves the car behind; the car lands under where it was, with no second hit.
    Run(1.0f);
    EXPECT_EQ(hits.size(), 1u);
    // The car ends at rest on the floor, with no second hit even though the ball left and the car
    // fell on.
    EXPECT_EQ(host.Location(car).Z, kCarHalfExtentsUu.Z);
}

TEST_F(HostPhysicsTest, StepTellsTheContactsThatBeganAndKeepsThemUntilTheNextStep)
{
    host.SetBall(Vector{0.0f, 0.0f, kBallRadiusUu}, Vector{});
    const standin::ObjectAddress car = host.AddCar(Vector{-400.0f, 0.0f, 18.0f}, Vector{1000.0f, 0.0f, 0.0f});
    EXPECT_TRUE(physics.ContactsBegun().empty());
    int steps = 0;
    std::vector<standin::ObjectAddress> begun;
    // Limited to one second of steps. ContactsBegun must equal each Step's return, including the
    // empty ones before contact.
    while (begun.empty() && steps++ < standin::kPhysicsStepsPerSecond) {
        begun = physics.Step();
        EXPECT_EQ(physics.ContactsBegun(), begun) << "step " << steps;
    }
    EXPECT_EQ(begun, std::vector<standin::ObjectAddress>{car});
    EXPECT_EQ(hits, begun);  // the same cars the event was raised with
    // Continued overlap is not a new contact, so the next step reports nothing.
    EXPECT_TRUE(physics.Step().empty());  // still touching: no new contact
    EXPECT_TRUE(physics.ContactsBegun().empty());
}

TEST_F(HostPhysicsTest, EachNewContactIsReportedAgain)
{
    // The car drives through the resting ball, out, turns round and through it again.
    host.SetBall(Vector{0.0f, 0.0f, kBallRadiusUu}, Vector{});
    const standin::ObjectAddress car = host.AddCar(Vector{-400.0f, 0.0f, 18.0f}, Vector{1000.0f, 0.0f, 0.0f});
    Run(1.0f);
    EXPECT_EQ(hits.size(), 1u);
    // Reversing the car's X speed sends it back out and through the resting ball a second time,
    // which the tracker counts as a new contact.
    host.Place(car, host.Location(car), Vector{-1000.0f, 0.0f, 0.0f});
    Run(1.0f);
    EXPECT_EQ(hits.size(), 2u);
}

} // namespace

// The player's hands, as free play turns them into the car's held input, and the keys through the world.
#include <cmath>

#include <gtest/gtest.h>

#include "playground/drive.h"
#include "standin/standin_host.h"
#include "world/world.h"

namespace {

using playground::DriveInput;

// The player's hands as the car's held input: on the wheels the keys and triggers drive
// and steer; in the air the same keys, the sticks and the shoulders turn the car; the
// buttons go as they are.
TEST(Drive, TheHandsBecomeTheCarsHeldInputOnTheWheelsAndInTheAir)
{
    auto keys = [](const char* down) {
        DriveInput input;
        for (const char* c = down; *c != '\0'; ++c) {
            switch (*c) {
            case 'W': input.forward = true; break;
            case 'S': input.back = true; break;
            case 'A': input.left = true; break;
            case 'D': input.right = true; break;
            case 'Q': input.rollLeft = true; break;
            case 'E': input.rollRight = true; break;
            case ' ': input.jump = true; break;
            case '^': input.dive = true; break;
            }
        }
        return input;
    };
    auto pad = [](playground::PadAxes axes) {
        DriveInput input;
        input.pad = axes;
        return input;
    };
    const struct {
        const char* name;
        DriveInput hands;
        bool onWheels;
        world::CarInput held;  // throttle, steer, pitch, yaw, roll, jump, dive
    } cases[] = {
        {"hands off", {}, true, {}},
        {"W on the wheels: throttle", keys("W"), true, {1, 0, 0, 0, 0, false, false}},
        {"S on the wheels: brake, reversing past a standstill", keys("S"), true, {-1, 0, 0, 0, 0, false, false}},
        {"W and S together", keys("WS"), true, {}},
        {"A on the wheels: steer left", keys("A"), true, {0, -1, 0, 0, 0, false, false}},
        {"D and Q, E on the wheels: steer right, no roll", keys("DQE"), true, {0, 1, 0, 0, 0, false, false}},
        {"W in the air: the nose down, no throttle", keys("W"), false, {0, 0, -1, 0, 0, false, false}},
        {"S in the air: the nose up", keys("S"), false, {0, 0, 1, 0, 0, false, false}},
        {"A and D in the air: yaw", keys("D"), false, {0, 0, 0, 1, 0, false, false}},
        {"Q in the air: roll left", keys("AQ"), false, {0, 0, 0, -1, -1, false, false}},
        {"E in the air: roll right", keys("E"), false, {0, 0, 0, 0, 1, false, false}},
        {"jump on the wheels", keys(" W"), true, {1, 0, 0, 0, 0, true, false}},
        {"jump off the wheels (the world rights a car on its roof)", keys(" "), false, {0, 0, 0, 0, 0, true, false}},
        {"dive in the air, the nose held down", keys("^W"), false, {0, 0, -1, 0, 0, false, true}},
        {"triggers on the wheels", pad({0.8f, 0.3f}), true, {0.5f, 0, 0, 0, 0, false, false}},
        {"the right trigger in the air still throttles", pad({0.8f}), false, {0.8f, 0, 0, 0, 0, false, false}},
        {"left stick across on the wheels: steer", pad({0, 0, 0.6f, 0.9f}), true, {0, 0.6f, 0, 0, 0, false, false}},
        {"left stick in the air: forward lowers the nose", pad({0, 0, 0.6f, 0.9f}), false, {0, 0, -0.9f, 0.6f, 0, false, false}},
        {"right stick in the air", pad({0, 0, 0, 0, -0.5f, -0.7f}), false, {0, 0, 0.7f, -0.5f, 0, false, false}},
        {"both sticks add up to at most full", pad({0, 0, 0.9f, 0.9f, 0.9f, 0.9f}), false, {0, 0, -1, 1, 0, false, false}},
        {"sticks and triggers within the dead zone", pad({0.1f, 0.1f, 0.1f, -0.1f, 0.1f, 0.1f}), false, {}},
    };
    for (const auto& c : cases) {
        const world::CarInput held = playground::CarInputFor(c.hands, c.onWheels);
        EXPECT_FLOAT_EQ(held.throttle, c.held.throttle) << c.name;
        EXPECT_FLOAT_EQ(held.steer, c.held.steer) << c.name;
        EXPECT_FLOAT_EQ(held.pitch, c.held.pitch) << c.name;
        EXPECT_FLOAT_EQ(held.yaw, c.held.yaw) << c.name;
        EXPECT_FLOAT_EQ(held.roll, c.held.roll) << c.name;
        EXPECT_EQ(held.jump, c.held.jump) << c.name;
        EXPECT_EQ(held.dive, c.held.dive) << c.name;
        const bool handsOff = std::string(c.name) == "hands off" || std::string(c.name).find("dead zone") != std::string::npos;
        EXPECT_EQ(playground::HandsOff(c.hands), handsOff) << c.name;
    }
}

// The keys through the world, as free play sends them (CarInputFor with the car's
// wheels as the world last found them): A turns the car left on the wheels (facing +Y,
// towards +X, the game's axes putting +X on a car's left), and in the air W lowers the
// nose, D turns it right, E rolls it right.
TEST(Drive, TheKeysTurnTheCarAsTheyShould)
{
    const struct {
        const char* name;
        DriveInput keys;
        Vector location, velocity;
        std::int32_t Rotator::*turned;  // the rotation that changes, and which way
        int sign;
    } cases[] = {
        {"A on the wheels", [] { DriveInput k; k.forward = k.left = true; return k; }(), {0, 0, 18}, {0, 800, 0},
         &Rotator::Yaw, -1},
        {"W in the air", [] { DriveInput k; k.forward = true; return k; }(), {0, 0, 800}, {0, 1, 0}, &Rotator::Pitch, -1},
        {"D in the air", [] { DriveInput k; k.right = true; return k; }(), {0, 0, 800}, {0, 1, 0}, &Rotator::Yaw, 1},
        {"E in the air", [] { DriveInput k; k.rollRight = true; return k; }(), {0, 0, 800}, {0, 1, 0}, &Rotator::Roll, 1},
    };
    for (const auto& c : cases) {
        standin::Host host;
        const standin::ObjectAddress car = host.AddCar(c.location, c.velocity);
        const Rotator start = host.Rotation(car);
        for (int i = 0; i < world::kStepsPerSecond / 4; ++i) {
            host.SetCarInput(car, playground::CarInputFor(c.keys, host.CarOnWheels(car)));
            host.Step();
        }
        const int turned = host.Rotation(car).*c.turned - start.*c.turned;
        EXPECT_GT(turned * c.sign, 1000) << c.name;  // over 5 degrees the right way
        EXPECT_EQ(host.CarOnWheels(car), c.location.Z < 100.0f) << c.name << ": where it was meant to be";
    }
}

// A car lying on its roof is righted by the jump key, the world's rule reached through
// the same mapping free play uses (the car is not on its wheels).
TEST(Drive, TheJumpKeyRightsACarOnItsRoof)
{
    standin::Host host;
    const standin::ObjectAddress car = host.AddCar(Vector{0, 0, 18}, Vector{}, Rotator{0, 0, 32768});
    DriveInput none, space;
    space.jump = true;
    for (int i = 0; i < world::kStepsPerSecond / 2; ++i) host.Step();  // settled on its roof
    ASSERT_FALSE(host.CarOnWheels(car));
    for (int i = 0; i < 3 * world::kStepsPerSecond; ++i) {
        host.SetCarInput(car, playground::CarInputFor(i < 10 ? space : none, host.CarOnWheels(car)));
        host.Step();
    }
    EXPECT_TRUE(host.CarOnWheels(car));
    EXPECT_LT(std::abs(host.Rotation(car).Roll), 1000);
    EXPECT_NEAR(host.Location(car).Z, 18.0f, 3.0f);
}

} // namespace

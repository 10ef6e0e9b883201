// The player's hands, as free play turns them into the car's held input, and the keys through the world.
#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "playground/drive.h"
#include "standin/standin_host.h"
#include "world/world.h"

namespace {

using playground::Control;
using playground::DriveInput;


// The player's hands as the car's held input: on the wheels the keys and triggers drive
// and steer; in the air the same keys and the left stick turn the car, the handbrake
// turning the steer keys into roll; the buttons go as they are.
TEST(Drive, TheHandsBecomeTheCarsHeldInputOnTheWheelsAndInTheAir)
{
    auto keys = [](const char* down) {
        DriveInput input;
        for (const char* c = down; *c != '\0'; ++c) {
            switch (*c) {
            case 'W': input.Hold(Control::Throttle); break;
            case 'S': input.Hold(Control::Brake); break;
            case 'A': input.Hold(Control::Left); break;
            case 'D': input.Hold(Control::Right); break;
            case 'Q': input.Hold(Control::RollLeft); break;
            case 'E': input.Hold(Control::RollRight); break;
            case ' ': input.Hold(Control::Jump); break;
            case 'B': input.Hold(Control::Boost); break;
            case 'H': input.Hold(Control::Handbrake); break;
            }
        }
        return input;
    };
    auto pad = [](playground::PadAxes axes) {
        DriveInput input;
        input.pad = axes;
        return input;
    };
    auto withStick = [](DriveInput input, float x, float y) {
        input.pad.leftX = x;
        input.pad.leftY = y;
        return input;
    };
    // throttle, steer, pitch, yaw, roll, jump, dive, boost, handbrake
    const struct {
        const char* name;
        DriveInput hands;
        bool onWheels;
        world::CarInput held;
    } cases[] = {
        {"hands off", {}, true, {}},
        {"W on the wheels: throttle", keys("W"), true, {1, 0, 0, 0, 0, false, false, false, false}},
        {"S on the wheels: brake, reversing past a standstill", keys("S"), true, {-1, 0, 0, 0, 0, false, false, false, false}},
        {"W and S together", keys("WS"), true, {}},
        {"A on the wheels: steer left", keys("A"), true, {0, -1, 0, 0, 0, false, false, false, false}},
        {"D and Q, E on the wheels: steer right, no roll", keys("DQE"), true, {0, 1, 0, 0, 0, false, false, false, false}},
        {"boost and handbrake on the wheels", keys("BHD"), true, {0, 1, 0, 0, 0, false, false, true, true}},
        {"W in the air: the nose down, no throttle", keys("W"), false, {0, 0, -1, 0, 0, false, false, false, false}},
        {"S in the air: the nose up", keys("S"), false, {0, 0, 1, 0, 0, false, false, false, false}},
        {"A and D in the air: yaw", keys("D"), false, {0, 0, 0, 1, 0, false, false, false, false}},
        {"Q in the air: roll left", keys("AQ"), false, {0, 0, 0, -1, -1, false, false, false, false}},
        {"E in the air: roll right", keys("E"), false, {0, 0, 0, 0, 1, false, false, false, false}},
        {"the handbrake in the air: D rolls instead of yawing", keys("HD"), false, {0, 0, 0, 0, 1, false, false, false, true}},
        {"the handbrake with A and Q: a full roll left", keys("HAQ"), false, {0, 0, 0, 0, -1, false, false, false, true}},
        {"boost in the air", keys("B"), false, {0, 0, 0, 0, 0, false, false, true, false}},
        {"jump on the wheels", keys(" W"), true, {1, 0, 0, 0, 0, true, false, false, false}},
        {"jump off the wheels (the world rights a car on its roof)", keys(" "), false, {0, 0, 0, 0, 0, true, false, false, false}},
        {"jump in the air with W: a dodge forward, a dive", keys(" W"), false, {0, 0, -1, 0, 0, true, false, false, false}},
        {"triggers on the wheels", pad({0.8f, 0.3f}), true, {0.5f, 0, 0, 0, 0, false, false, false, false}},
        {"the right trigger in the air still throttles", pad({0.8f}), false, {0.8f, 0, 0, 0, 0, false, false, false, false}},
        {"left stick across on the wheels: steer", pad({0, 0, 0.6f, 0.9f}), true, {0, 0.6f, 0, 0, 0, false, false, false, false}},
        {"left stick in the air: forward lowers the nose", pad({0, 0, 0.6f, 0.9f}), false, {0, 0, -0.9f, 0.6f, 0, false, false, false, false}},
        {"the stick and the keys add up to at most full", withStick(keys("SD"), 0.9f, -0.9f), false,
         {0, 0, 1, 1, 0, false, false, false, false}},
        {"sticks and triggers within the dead zone", pad({0.1f, 0.1f, 0.1f, -0.1f}), false, {}},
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
        EXPECT_EQ(held.boost, c.held.boost) << c.name;
        EXPECT_EQ(held.handbrake, c.held.handbrake) << c.name;
        const bool handsOff = std::string(c.name) == "hands off" || std::string(c.name).find("dead zone") != std::string::npos;
        EXPECT_EQ(playground::HandsOff(c.hands), handsOff) << c.name;
    }
}

// The Controls table binds every control once, to something a hand can press, and no
// two controls share a key, a mouse button or a pad button; none takes the playground's
// own shortcuts (P pause, N step, T slow motion, R reset, Tab, F5, F6) or a view key
// (Space and the pad's Y ball camera, C camera, H windows), each bound once.
TEST(Drive, TheControlsTableBindsEachControlOnceAndNoKeyTwice)
{
    const auto& table = playground::Controls();
    ASSERT_EQ(table.size(), static_cast<std::size_t>(playground::kControlCount));
    std::set<int> controls, keys, mouse, pad;
    std::set<int> shortcuts = {GLFW_KEY_P, GLFW_KEY_N, GLFW_KEY_T, GLFW_KEY_R, GLFW_KEY_TAB, GLFW_KEY_F5, GLFW_KEY_F6};
    const auto& views = playground::ViewKeys();
    ASSERT_EQ(views.size(), static_cast<std::size_t>(playground::kViewKeyCount));
    std::set<int> viewsBound;
    for (const playground::ViewBinding& row : views) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(viewsBound.insert(static_cast<int>(row.view)).second) << "a view key bound twice";
        EXPECT_TRUE(shortcuts.insert(row.key).second) << "key " << row.key << " taken twice";
        if (row.padButton >= 0) {
            EXPECT_TRUE(pad.insert(row.padButton).second);
        }
    }
    const struct {
        playground::ViewKey view;
        int key, padButton;
    } gameViews[] = {{playground::ViewKey::BallCamera, GLFW_KEY_SPACE, GLFW_GAMEPAD_BUTTON_Y},
                     {playground::ViewKey::CameraMode, GLFW_KEY_C, -1},
                     {playground::ViewKey::HideWindows, GLFW_KEY_H, -1}};
    for (const auto& g : gameViews) {
        const playground::ViewBinding& row = views[static_cast<std::size_t>(g.view)];
        ASSERT_EQ(row.view, g.view);
        EXPECT_EQ(row.key, g.key) << row.name;
        EXPECT_EQ(row.padButton, g.padButton) << row.name;
    }
    for (const playground::ControlBinding& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(controls.insert(static_cast<int>(row.control)).second) << "a control bound twice";
        EXPECT_TRUE(row.keys[0] >= 0 || row.mouseButton >= 0) << "nothing on the keyboard or mouse gives it";
        const bool onPadAxes = row.control == Control::Throttle || row.control == Control::Brake ||
                               row.control == Control::Left || row.control == Control::Right;
        EXPECT_TRUE(row.padButton >= 0 || onPadAxes) << "nothing on the pad gives it";
        for (int key : row.keys) {
            if (key < 0) continue;
            EXPECT_TRUE(keys.insert(key).second) << "key " << key << " bound twice";
            EXPECT_EQ(shortcuts.count(key), 0u) << "key " << key << " is a playground shortcut";
        }
        if (row.mouseButton >= 0) EXPECT_TRUE(mouse.insert(row.mouseButton).second);
        if (row.padButton >= 0) EXPECT_TRUE(pad.insert(row.padButton).second);
        EXPECT_GT(std::string(row.keyNames).size(), 0u);
        EXPECT_GT(std::string(row.padNames).size(), 0u);
    }
    // The game's own: W throttle, S brake, A/D steer, right button jump, left button
    // boost, Left Shift handbrake, Q/E air roll; the pad's A jump, B boost, X handbrake.
    const struct {
        Control control;
        int key, mouseButton, padButton;
    } game[] = {
        {Control::Throttle, GLFW_KEY_W, -1, -1}, {Control::Brake, GLFW_KEY_S, -1, -1},
        {Control::Left, GLFW_KEY_A, -1, -1}, {Control::Right, GLFW_KEY_D, -1, -1},
        {Control::Jump, -1, GLFW_MOUSE_BUTTON_RIGHT, GLFW_GAMEPAD_BUTTON_A}, {Control::Boost, -1, GLFW_MOUSE_BUTTON_LEFT, GLFW_GAMEPAD_BUTTON_B},
        {Control::Handbrake, GLFW_KEY_LEFT_SHIFT, -1, GLFW_GAMEPAD_BUTTON_X}, {Control::RollLeft, GLFW_KEY_Q, -1, -1},
        {Control::RollRight, GLFW_KEY_E, -1, -1},
    };
    for (const auto& g : game) {
        const playground::ControlBinding& row = table[static_cast<std::size_t>(g.control)];
        ASSERT_EQ(row.control, g.control);
        if (g.key >= 0) EXPECT_EQ(row.keys[0], g.key) << row.name;
        if (g.mouseButton >= 0) EXPECT_EQ(row.mouseButton, g.mouseButton) << row.name;
        if (g.padButton >= 0) EXPECT_EQ(row.padButton, g.padButton) << row.name;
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
        {"A on the wheels", DriveInput{}.Hold(Control::Throttle).Hold(Control::Left), {0, 0, world::kCarRestHeightUu}, {0, 800, 0},
         &Rotator::Yaw, -1},
        {"W in the air", DriveInput{}.Hold(Control::Throttle), {0, 0, 800}, {0, 1, 0}, &Rotator::Pitch, -1},
        {"D in the air", DriveInput{}.Hold(Control::Right), {0, 0, 800}, {0, 1, 0}, &Rotator::Yaw, 1},
        {"E in the air", DriveInput{}.Hold(Control::RollRight), {0, 0, 800}, {0, 1, 0}, &Rotator::Roll, 1},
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
    // Upside down, the box (40 UU above the origin when upright) lies below the origin.
    const standin::ObjectAddress car = host.AddCar(Vector{0, 0, 45}, Vector{}, Rotator{0, 0, 32768});
    ASSERT_NE(car, 0u) << "placed";
    DriveInput none, space;
    space.Hold(Control::Jump);
    for (int i = 0; i < world::kStepsPerSecond / 2; ++i) host.Step();  // settled on its roof
    ASSERT_FALSE(host.CarOnWheels(car));
    for (int i = 0; i < 3 * world::kStepsPerSecond; ++i) {
        host.SetCarInput(car, playground::CarInputFor(i < 10 ? space : none, host.CarOnWheels(car)));
        host.Step();
    }
    EXPECT_TRUE(host.CarOnWheels(car));
    EXPECT_LT(std::abs(host.Rotation(car).Roll), 1000);
    EXPECT_NEAR(host.Location(car).Z, world::kCarRestHeightUu, 3.0f);
}

// A jump pressed again in the air with the direction held is the game's dodge, through
// the same mapping free play uses: W (the nose down) a forward one, a dive, adding the
// dodge's 500 UU/s along the car's forward in one step; with nothing held, a double jump
// adding the jump's 291.67 UU/s upwards.
TEST(Drive, TheJumpPressedAgainInTheAirDodgesTowardsTheKeysHeld)
{
    const struct {
        const char* name;
        DriveInput second;
        float forwardGain, upGain;  // UU/s, in the step of the press
    } cases[] = {
        {"W and the jump: a dive", DriveInput{}.Hold(Control::Throttle).Hold(Control::Jump), world::kDodgeUps, 0.0f},
        {"the jump alone: a double jump", DriveInput{}.Hold(Control::Jump), 0.0f, world::kJumpUps},
    };
    for (const auto& c : cases) {
        standin::Host host;
        const standin::ObjectAddress car =
            host.AddCar(Vector{0, 0, world::kCarRestHeightUu}, Vector{}, Rotator{0, 16384, 0});  // facing +Y
        auto play = [&](const DriveInput& hands, int steps) {
            for (int i = 0; i < steps; ++i) {
                host.SetCarInput(car, playground::CarInputFor(hands, host.CarOnWheels(car)));
                host.Step();
            }
        };
        play(DriveInput{}.Hold(Control::Jump), 24);  // the full jump
        play(DriveInput{}, 6);                        // let go, in the air
        ASSERT_FALSE(host.CarOnWheels(car)) << c.name;
        const Vector before = host.Velocity(car);
        play(c.second, 1);
        const Vector after = host.Velocity(car);
        // One step's gravity the same either way (no sticky force in the air).
        const float gravityStep = -world::kGravityUps2 / world::kStepsPerSecond;
        EXPECT_NEAR(after.Y - before.Y, c.forwardGain, 1.0f) << c.name;
        EXPECT_NEAR(after.Z - before.Z, c.upGain + gravityStep, 1.0f) << c.name;
    }
}

} // namespace

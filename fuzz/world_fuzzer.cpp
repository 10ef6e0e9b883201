// The world under arbitrary placements, velocities set and held inputs, a few cars at a
// time over a short play, so that an input is cheap and most of its bytes go into what
// happens during the play rather than into long stretches of it.
//
// The input is read front to back (bytes missing at the end read as zero):
//   cars                  1 byte: 0 to 3 (the byte modulo 4)
//   the ball, each car    see Body: location 3 bytes (a share of the arena's width,
//                         length and height), velocity and spin 4 bytes each (a
//                         direction and a share of the cap), rotation 3 int16 (cars only)
//   then events, each     1 byte: the low 3 bits what happens (see Event), the high 5
//                         the steps played after it (0 to 31); the event's own bytes
// The play ends after kMaxSteps steps or when the input runs out. After every step every
// body must be finite and inside the arena (a car's box), every car's state placeable
// again, and a ball at rest exactly still. Any breach aborts, which libFuzzer reports as
// a finding; the sanitizers catch the rest.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_reader.h"
#include "world/arena.h"
#include "world/vector_math.h"
#include "world/world.h"

namespace {

constexpr int kMaxCars = 3;
constexpr int kMaxSteps = world::kStepsPerSecond * 3 / 2;

void Require(bool ok, const char* what, long long step)
{
    if (ok) return;
    std::fprintf(stderr, "%s at step %lld\n", what, step);
    std::abort();
}

float Share(std::uint8_t byte) { return static_cast<float>(byte) / 255.0f; }
float Signed(std::uint8_t byte) { return 2.0f * Share(byte) - 1.0f; }

// A vector in a direction from three bytes, its length a share of `cap` from a fourth.
Vector Capped(FuzzReader& in, float cap)
{
    const Vector direction{Signed(in.Byte()), Signed(in.Byte()), Signed(in.Byte())};
    const float length = world::Length(direction);
    const float wanted = Share(in.Byte()) * cap;
    return length > 1e-3f ? world::Scale(direction, wanted / length) : Vector{};
}

Vector Location(FuzzReader& in)
{
    return {Signed(in.Byte()) * world::kArenaHalfWidthUu, Signed(in.Byte()) * (world::kArenaHalfLengthUu + 800.0f),
            Share(in.Byte()) * world::kArenaHeightUu};
}

world::BodyState Body(FuzzReader& in, float speedCap, float spinCap, bool rotated)
{
    world::BodyState s;
    s.location = Location(in);
    s.velocity = Capped(in, speedCap);
    s.angularVelocity = Capped(in, spinCap);
    if (rotated) s.rotation = Rotator{in.Raw<std::int16_t>(), in.Raw<std::int16_t>(), in.Raw<std::int16_t>()};
    return s;
}

world::CarInput Input(FuzzReader& in)
{
    world::CarInput input;
    input.throttle = Signed(in.Byte());
    input.steer = Signed(in.Byte());
    input.pitch = Signed(in.Byte());
    input.yaw = Signed(in.Byte());
    input.roll = Signed(in.Byte());
    const std::uint8_t buttons = in.Byte();
    input.jump = buttons & 1;
    input.dive = buttons & 2;
    input.boost = buttons & 4;
    input.handbrake = buttons & 8;
    return input;
}

// What an event does; its bytes follow its first byte.
enum Event : std::uint8_t {
    kHoldInput,       // car index 1 byte, input 6 bytes
    kPlaceBall,       // a body (no rotation)
    kLayBallAtRest,   // location 2 bytes: the ball laid still on the floor there
    kSetBallVelocity, // 4 bytes
    kPlaceCar,        // car index 1 byte, a body
    kSetCarVelocity,  // car index 1 byte, 4 bytes
    kRemoveBall,
    kJustStep,
};

world::CarId Pick(FuzzReader& in, const std::vector<world::CarId>& cars)
{
    const std::uint8_t index = in.Byte();
    return cars.empty() ? world::kNoCar : cars[index % cars.size()];
}

void Apply(world::World& w, Event event, FuzzReader& in, const std::vector<world::CarId>& cars)
{
    switch (event) {
    case kHoldInput: {
        const world::CarId car = Pick(in, cars);
        w.SetCarInput(car, Input(in));
        break;
    }
    case kPlaceBall: w.PlaceBall(Body(in, world::kMaxBallSpeedUps, world::kMaxBallSpinRadps, false)); break;
    case kLayBallAtRest: {
        world::BodyState ball;
        ball.location = {Signed(in.Byte()) * world::kArenaHalfWidthUu, Signed(in.Byte()) * world::kArenaHalfLengthUu,
                         world::kBallRestHeightUu};
        w.PlaceBall(ball);
        break;
    }
    case kSetBallVelocity: w.SetBallVelocity(Capped(in, world::kMaxBallSpeedUps)); break;
    case kPlaceCar: {
        const world::CarId car = Pick(in, cars);
        w.PlaceCar(car, Body(in, world::kMaxCarSpeedUps, world::kMaxCarSpinRadps, true));
        break;
    }
    case kSetCarVelocity: {
        const world::CarId car = Pick(in, cars);
        w.SetCarVelocity(car, Capped(in, world::kMaxCarSpeedUps));
        break;
    }
    case kRemoveBall: w.RemoveBall(); break;
    case kJustStep: break;
    }
}

bool Finite(const world::BodyState& s)
{
    return world::IsFinite(s.location) && world::IsFinite(s.velocity) && world::IsFinite(s.angularVelocity);
}

void Check(const world::World& w, const std::vector<world::CarId>& cars)
{
    const long long step = static_cast<long long>(w.StepCount());
    if (w.HasBall()) {
        const world::BodyState b = w.Ball();
        Require(Finite(b), "the ball is not finite", step);
        Require(world::InsideArena(b.location), "the ball left the arena", step);
        if (w.BallAtRest())
            Require(world::Length(b.velocity) == 0.0f && world::Length(b.angularVelocity) == 0.0f,
                    "a ball at rest moves", step);
    }
    for (world::CarId car : cars) {
        const world::BodyState c = w.Car(car);
        Require(Finite(c), "a car is not finite", step);
        Require(world::InsideArena(world::CarBoxCenter(c)), "a car left the arena", step);
        Require(world::CheckCarPlacement(c) != world::Placement::OutsideArena, "a car cannot be placed again", step);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReader in{data, size};
    world::World w;
    const int carCount = in.Byte() % (kMaxCars + 1);
    w.PlaceBall(Body(in, world::kMaxBallSpeedUps, world::kMaxBallSpinRadps, false));
    std::vector<world::CarId> cars;
    for (int i = 0; i < carCount; ++i) {
        const world::CarId car = w.AddCar(Body(in, world::kMaxCarSpeedUps, world::kMaxCarSpinRadps, true));
        if (car != world::kNoCar) cars.push_back(car);
    }
    while (!in.AtEnd() && w.StepCount() < kMaxSteps) {
        const std::uint8_t head = in.Byte();
        Apply(w, static_cast<Event>(head & 7), in, cars);
        for (int i = 0; i < (head >> 3) && w.StepCount() < kMaxSteps; ++i) {
            w.Step();
            Check(w, cars);
        }
    }
    return 0;
}

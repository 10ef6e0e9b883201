// The world under arbitrary placements and held inputs.
//
// The input is read front to back (bytes missing at the end read as zero):
//   cars                        1 byte: 0 to 8 (the byte modulo 9)
//   the ball, then each car     location 3 bytes (a share of the arena's width, length
//                               and height each), velocity 3 bytes and a byte for its
//                               share of the speed cap, spin the same against the spin
//                               cap, rotation 3 int16 (cars only)
//   then held inputs, for each half second and each car in turn: 5 axes (1 byte each,
//   -1 to 1) and 1 byte of buttons (jump, dive, boost, handbrake)
// A body placed inside a wall is refused and left out. Ten seconds are simulated; after
// every step every body must be finite and inside the arena (a car's box), and every
// car's state placeable again. Any breach aborts, which libFuzzer reports as a finding;
// the sanitizers catch the rest.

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

constexpr int kMaxCars = 8;
constexpr int kSeconds = 10;
constexpr int kStepsPerInput = world::kStepsPerSecond / 2;

void Require(bool ok, const char* what, int step)
{
    if (ok) return;
    std::fprintf(stderr, "%s at step %d\n", what, step);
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

world::BodyState Body(FuzzReader& in, float speedCap, float spinCap, bool rotated)
{
    world::BodyState s;
    s.location = {Signed(in.Byte()) * world::kArenaHalfWidthUu, Signed(in.Byte()) * (world::kArenaHalfLengthUu + 800.0f),
                  Share(in.Byte()) * world::kArenaHeightUu};
    s.velocity = Capped(in, speedCap);
    s.angularVelocity = Capped(in, spinCap);
    if (rotated) s.rotation = Rotator{in.Raw<std::int16_t>(), in.Raw<std::int16_t>(), in.Raw<std::int16_t>()};
    return s;
}

bool Finite(const world::BodyState& s)
{
    return world::IsFinite(s.location) && world::IsFinite(s.velocity) && world::IsFinite(s.angularVelocity);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReader in{data, size};
    world::World w;
    const int carCount = in.Byte() % (kMaxCars + 1);
    const world::BodyState ball = Body(in, world::kMaxBallSpeedUps, world::kMaxBallSpinRadps, false);
    w.PlaceBall(ball);
    std::vector<world::CarId> cars;
    for (int i = 0; i < carCount; ++i) {
        const world::CarId car = w.AddCar(Body(in, world::kMaxCarSpeedUps, world::kMaxCarSpinRadps, true));
        if (car != world::kNoCar) cars.push_back(car);
    }
    for (int step = 0; step < kSeconds * world::kStepsPerSecond; ++step) {
        if (step % kStepsPerInput == 0)
            for (world::CarId car : cars) {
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
                w.SetCarInput(car, input);
            }
        w.Step();
        if (w.HasBall()) {
            const world::BodyState b = w.Ball();
            Require(Finite(b), "the ball is not finite", step);
            Require(world::InsideArena(b.location), "the ball left the arena", step);
        }
        for (world::CarId car : cars) {
            const world::BodyState c = w.Car(car);
            Require(Finite(c), "a car is not finite", step);
            Require(world::InsideArena(world::CarBoxCenter(c)), "a car left the arena", step);
            Require(world::CheckCarPlacement(c) != world::Placement::OutsideArena, "a car cannot be placed again", step);
        }
    }
    return 0;
}

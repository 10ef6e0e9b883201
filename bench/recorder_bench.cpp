// The playground's recording of a session, per world step: the held inputs looked at
// before the step (a `hold` kept when they change) and the cars' wheels after it (whether
// a situation placed then makes the world anew whole). Read from a world of the ball and
// a car, as the playground reads its own. It allocates nothing once warmed up.
#include <cstdint>

#include <benchmark/benchmark.h>

#include "bench/allocation_counter.h"
#include "bench/bench_support.h"
#include "playground/recorder.h"
#include "world/world.h"

namespace {

struct RecordedWorld {
    world::World world;
    world::CarId car = world::kNoCar;
    playground::Recorder recorder;

    RecordedWorld()
    {
        world::BodyState ball;
        ball.location = Vector{0.0f, 0.0f, 92.75f};
        world.PlaceBall(ball);
        world::BodyState state;
        state.location = Vector{0.0f, -1500.0f, 18.0f};
        state.rotation = Rotator{0, 16384, 0};
        car = world.AddCar(state);
        recorder.Start();
    }

    playground::WorldSnapshot Snapshot() const
    {
        playground::WorldSnapshot snapshot;
        snapshot.hasCar[0] = true;
        snapshot.inputs[0] = world.CarInputOf(car);
        snapshot.onWheels[0] = world.CarOnWheels(car);
        return snapshot;
    }

    // What the playground records around one step, the step itself left out.
    void Record()
    {
        const bool hasCar[2] = {true, false};
        const world::CarInput inputs[2] = {world.CarInputOf(car), world::CarInput{}};
        recorder.BeforeStep(inputs, hasCar);
        recorder.AfterStep(Snapshot());
    }
};

// `changeEvery` steps the held input changes (0: never), as a player's hands do.
void RunRecording(benchmark::State& state, int changeEvery)
{
    RecordedWorld recorded;
    world::CarInput input;
    // Warmed up as a session half a minute old.
    for (int i = 0; i < (playground::kDefaultReplaySeconds + 1) * world::kStepsPerSecond; ++i) recorded.Record();
    std::uint64_t allocations = 0;
    long long step = 0;
    for (auto _ : state) {
        if (changeEvery > 0 && ++step % changeEvery == 0) {
            input.throttle = input.throttle == 0.0f ? 1.0f : 0.0f;
            recorded.world.SetCarInput(recorded.car, input);
        }
        const std::uint64_t before = bench::AllocationCount();
        recorded.Record();
        allocations += bench::AllocationCount() - before;
    }
    bench::ReportAllocations(state, allocations);
}

void BM_RecordStep(benchmark::State& state) { RunRecording(state, 0); }
BENCHMARK(BM_RecordStep)->Name("BM_RecordStep/hands_still");

// A change every 12 steps (10 a second): a player's busiest hands. The events it writes
// grow the recording, so a very long run allocates when their room doubles.
void BM_RecordStepChanging(benchmark::State& state) { RunRecording(state, 12); }
BENCHMARK(BM_RecordStepChanging)->Name("BM_RecordStep/input_changing_10_times_a_second");

} // namespace

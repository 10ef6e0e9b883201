// Plays the trace scene (trace_scene.h) for 60 simulated seconds and prints every
// body's state once a second with %.9g, and each touch as it happens; then a ball that
// comes to rest, is copied at rest and is driven into, in the copy.
//   world_trace                  prints the trace
//   world_trace --compare FILE   compares it byte for byte with FILE (exit 1 if not)
// The Linux suite and the Windows stage (MinGW build under wine) both compare it with
// world_trace.expected, which the Linux build wrote: the same bits on both.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "tests/world/trace_scene.h"

namespace {

std::string trace;

void AppendBody(const char* name, int index, const world::BodyState& s)
{
    char line[512];
    std::snprintf(line, sizeof line, "%s%d loc %.9g %.9g %.9g vel %.9g %.9g %.9g rot %d %d %d ang %.9g %.9g %.9g\n",
                  name, index, s.location.X, s.location.Y, s.location.Z, s.velocity.X, s.velocity.Y, s.velocity.Z,
                  static_cast<int>(s.rotation.Pitch), static_cast<int>(s.rotation.Yaw),
                  static_cast<int>(s.rotation.Roll), s.angularVelocity.X, s.angularVelocity.Y, s.angularVelocity.Z);
    trace += line;
}

void AppendTouch(world::World& w, world::CarId car, void*)
{
    const world::BodyState c = w.Car(car);
    char line[256];
    std::snprintf(line, sizeof line, "touch step %lld car %d car vel %.9g %.9g %.9g\n",
                  static_cast<long long>(w.StepCount()), car, c.velocity.X, c.velocity.Y, c.velocity.Z);
    trace += line;
}

void PlayScene()
{
    constexpr int kSeconds = 60;
    world::World w;
    const std::vector<world::CarId> cars = world_test::SetUpTraceScene(w);
    for (int second = 0;; ++second) {
        trace += "t " + std::to_string(second) + "\n";
        AppendBody("ball", 0, w.Ball());
        for (std::size_t i = 0; i < cars.size(); ++i) AppendBody("car", static_cast<int>(i), w.Car(cars[i]));
        if (second == kSeconds) break;
        for (int step = 0; step < world::kStepsPerSecond; ++step) world_test::StepTraceScene(w, cars, AppendTouch);
    }
}

// A ball dropped with a sideways push bounces, rolls and comes to rest; a car drives
// into it, in a copy of the world made while it rests. Once a second for twelve.
void PlayRestScene()
{
    auto w = std::make_unique<world::World>();
    world::BodyState ball;
    ball.location = {-1500.0f, 800.0f, 500.0f};
    ball.velocity = {60.0f, -20.0f, 0.0f};
    w->PlaceBall(ball);
    world::BodyState car;
    car.location = {-2600.0f, 0.0f, world::kCarRestHeightUu};
    const world::CarId id = w->AddCar(car);
    for (int second = 0; second <= 12; ++second) {
        trace += "rest t " + std::to_string(second) + (w->BallAtRest() ? " at rest\n" : "\n");
        AppendBody("ball", 0, w->Ball());
        AppendBody("car", 0, w->Car(id));
        if (second == 8) w = w->Copy();
        world::CarInput input;
        input.throttle = second >= 8 ? 1.0f : 0.0f;
        const Vector to = world::Sub(w->Ball().location, w->Car(id).location);
        const Vector forward = world::AxesOf(w->Car(id).rotation).forward;
        input.steer = (forward.X * to.Y - forward.Y * to.X) / (0.3f * world::Length(to));
        w->SetCarInput(id, input);
        for (int step = 0; step < world::kStepsPerSecond; ++step) w->Step(AppendTouch);
    }
}

// 0 when `path` holds exactly the trace; else tells the first line that differs.
int Compare(const char* path)
{
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::fprintf(stderr, "cannot read %s\n", path);
        return 2;
    }
    std::string expected;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) expected.append(buffer, n);
    std::fclose(file);
    if (expected == trace) {
        std::printf("the trace matches %s byte for byte (%zu bytes)\n", path, trace.size());
        return 0;
    }
    std::size_t at = 0, line = 1;
    while (at < trace.size() && at < expected.size() && trace[at] == expected[at]) {
        if (trace[at] == '\n') ++line;
        ++at;
    }
    const auto lineOf = [](const std::string& text, std::size_t pos) {
        const std::size_t start = text.rfind('\n', pos == 0 ? 0 : pos - 1);
        const std::size_t from = start == std::string::npos ? 0 : start + 1;
        return text.substr(from, text.find('\n', from) - from);
    };
    std::printf("the trace differs from %s at line %zu:\n  expected: %s\n  got:      %s\n", path, line,
                lineOf(expected, at).c_str(), lineOf(trace, at).c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    PlayScene();
    PlayRestScene();
    if (argc == 3 && std::strcmp(argv[1], "--compare") == 0) return Compare(argv[2]);
    if (argc != 1) {
        std::fprintf(stderr, "usage: world_trace [--compare FILE]\n");
        return 2;
    }
    std::fwrite(trace.data(), 1, trace.size(), stdout);
    return 0;
}

#include "playground/drills.h"

#include <cmath>
#include <iterator>

#include "script/grammar.h"
#include "world/arena.h"
#include "world/rotation.h"

namespace playground {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

// The ball at rest and the car on its wheels stand this high (their centre, its origin).
constexpr float kBallZ = world::kBallRestHeightUu;
constexpr float kCarZ = world::kCarRestHeightUu;

world::BodyState Still(double x, double y, float z)
{
    world::BodyState body;
    body.location = Vector{static_cast<float>(x), static_cast<float>(y), z};
    return body;
}

// A car at rest at (x, y) on its wheels, facing `yawRadians`.
world::BodyState CarFacing(double x, double y, double yawRadians)
{
    world::BodyState car = Still(x, y, kCarZ);
    car.rotation = Rotator{0, world::RotationUnitsOf(static_cast<float>(yawRadians)), 0};
    return car;
}

// The car `distance` back from `target` along the line from the attacked goal through
// it, facing the target give or take `turnDegrees`.
world::BodyState CarBehind(Vector target, double distance, double turnDegrees, world::Goal goal)
{
    const Vector centre = GoalCentre(goal);
    const double heading = std::atan2(centre.Y - target.Y, centre.X - target.X);
    return CarFacing(target.X - distance * std::cos(heading), target.Y - distance * std::sin(heading),
                     heading + turnDegrees * kRadiansPerDegree);
}

// A car set back along a line keeps this far from the side walls.
constexpr double kCarWallMarginUu = 250.0;

// How far back from `target`, away from the attacked goal, a car can stand before the
// side wall's margin (a ball wide and near the goal has its line run into the wall).
double RoomBehind(Vector target, world::Goal goal)
{
    const Vector centre = GoalCentre(goal);
    const double dx = target.X - centre.X, dy = target.Y - centre.Y;
    const double across = std::fabs(dx) / std::hypot(dx, dy);  // of each UU back, this much sideways
    const double room = world::kArenaHalfWidthUu - kCarWallMarginUu - std::fabs(target.X);
    return across > 0.0 ? room / across : 1e9;
}

// The ball at rest in the orange half; the car behind it on the line to the goal, 1200
// to 2200 UU back, as far as the side wall leaves room.
void RestingBall(DrillDraws& draws, DrillSetUp& setUp)
{
    setUp.ball = Still(draws.Uniform(-2500.0, 2500.0), draws.Uniform(1000.0, 3800.0), kBallZ);
    const double most = std::fmin(2200.0, RoomBehind(setUp.ball.location, setUp.attacks));
    const double distance = draws.Uniform(1200.0, most);
    setUp.car = CarBehind(setUp.ball.location, distance, draws.Uniform(-10.0, 10.0), setUp.attacks);
}

// How long the rolling ball takes to reach the point the car is set behind.
constexpr double kRollingMeetSeconds = 1.5;

// The ball rolling across the orange half from one side towards the other; the car
// behind the point the ball reaches in kRollingMeetSeconds, facing it.
void RollingBall(DrillDraws& draws, DrillSetUp& setUp)
{
    const double side = draws.Index(2) == 0 ? -1.0 : 1.0;
    setUp.ball = Still(side * draws.Uniform(1500.0, 2500.0), draws.Uniform(1500.0, 3500.0), kBallZ);
    const double speed = draws.Uniform(300.0, 900.0);
    setUp.ball.velocity.X = static_cast<float>(-side * speed);
    const Vector meet{static_cast<float>(setUp.ball.location.X - side * speed * kRollingMeetSeconds),
                      setUp.ball.location.Y, kBallZ};
    setUp.car = CarBehind(meet, draws.Uniform(1100.0, 1500.0), 0.0, setUp.attacks);
}

// The ball at rest against a side wall in the orange half; the car out in the field,
// facing it, turned from the wall's normal no further than the goal's side allows.
void Wall(DrillDraws& draws, DrillSetUp& setUp)
{
    const double side = draws.Index(2) == 0 ? -1.0 : 1.0;
    const double wallX = side * (world::kArenaHalfWidthUu - world::kBallRestHeightUu);
    setUp.ball = Still(wallX, draws.Uniform(1000.0, 3500.0), kBallZ);
    const double distance = draws.Uniform(800.0, 1600.0);
    const double away = draws.Uniform(-45.0, 15.0) * kRadiansPerDegree;  // negative: towards the own half
    const double x = wallX - side * distance * std::cos(away), y = setUp.ball.location.Y + distance * std::sin(away);
    setUp.car = CarFacing(x, y, std::atan2(setUp.ball.location.Y - y, wallX - x));
}

// The game's kickoff spots for the team defending blue, each facing the centre spot.
constexpr double kKickoffSpots[][2] = {{-2048.0, -2560.0}, {2048.0, -2560.0}, {-256.0, -3840.0},
                                       {256.0, -3840.0},   {0.0, -4608.0}};
void Kickoff(DrillDraws& draws, DrillSetUp& setUp)
{
    setUp.ball = Still(0.0, 0.0, kBallZ);
    const double* spot = kKickoffSpots[draws.Index(static_cast<int>(std::size(kKickoffSpots)))];
    setUp.car = CarFacing(spot[0], spot[1], std::atan2(-spot[1], -spot[0]));
}

} // namespace

DrillDraws::DrillDraws(std::uint32_t seed) : generator_(seed) {}

double DrillDraws::Uniform(double low, double high)
{
    return low + (high - low) * (static_cast<double>(generator_()) / 4294967296.0);
}

int DrillDraws::Index(int count)
{
    return static_cast<int>(static_cast<double>(generator_()) / 4294967296.0 * count);
}

const std::vector<Drill>& Drills()
{
    static const std::vector<Drill> registry = {
        {"Resting ball", RestingBall},
        {"Rolling ball", RollingBall},
        {"Wall", Wall},
        {"Kickoff", Kickoff},
    };
    return registry;
}

const Drill* FindDrill(const std::string& name)
{
    for (const Drill& drill : Drills())
        if (name == drill.name) return &drill;
    return nullptr;
}

std::string DrillNames()
{
    std::string names;
    for (const Drill& drill : Drills()) names += (names.empty() ? "" : ", ") + std::string(drill.name);
    return names;
}

DrillSetUp DrawSetUp(const Drill& drill, std::uint32_t seed)
{
    DrillDraws draws(seed);
    DrillSetUp setUp;
    drill.setUp(draws, setUp);
    return setUp;
}

std::vector<std::string> SetUpLines(const DrillSetUp& setUp)
{
    return {hostscript::FormatBallLine(setUp.ball),
            hostscript::FormatCarLine(hostscript::Body::Car, setUp.car, world::CarInput{})};
}

Vector GoalCentre(world::Goal goal)
{
    return Vector{0.0f, goal == world::Goal::Orange ? world::kArenaHalfLengthUu : -world::kArenaHalfLengthUu, 0.0f};
}

double DegreesOffGoal(Vector from, Vector direction, world::Goal goal)
{
    const Vector centre = GoalCentre(goal);
    const double toX = centre.X - from.X, toY = centre.Y - from.Y;
    if (direction.X == 0.0f && direction.Y == 0.0f) return 0.0;
    const double cross = toX * direction.Y - toY * direction.X, dot = toX * direction.X + toY * direction.Y;
    return std::fabs(std::atan2(cross, dot)) / kRadiansPerDegree;
}

} // namespace playground

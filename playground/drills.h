#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "world/world.h"

// The pinch drills: situations with ranges, each attempt's set-up drawn from a seed. The
// same drill and seed give the same set-up on every machine (the draws are the standard
// library's exactly specified generator, turned into numbers here, not by its
// distributions, whose results each library chooses).
namespace playground {

// One attempt's set-up: the ball and the player's car, and the goal the car attacks.
struct DrillSetUp {
    world::BodyState ball;
    world::BodyState car;
    world::Goal attacks = world::Goal::Orange;
};

// Draws numbers for one set-up: uniform in [low, high).
class DrillDraws {
public:
    explicit DrillDraws(std::uint32_t seed);
    double Uniform(double low, double high);
    int Index(int count);  // 0..count-1

private:
    std::mt19937 generator_;
};

struct Drill {
    const char* name;  // the Training window's choice, `--drill`'s name, the history's
    void (*setUp)(DrillDraws& draws, DrillSetUp& setUp);
};

// Every drill, in the Training window's order.
const std::vector<Drill>& Drills();
// The drill of that name; null for none.
const Drill* FindDrill(const std::string& name);
// "Resting ball, Rolling ball, ..." for messages.
std::string DrillNames();

// The set-up of the drill's attempt drawn from `seed`.
DrillSetUp DrawSetUp(const Drill& drill, std::uint32_t seed);
// The script lines that place it: the ball, then the car (at rest unless it moves).
std::vector<std::string> SetUpLines(const DrillSetUp& setUp);

// Where the attacked goal's centre is on the floor, and how far (degrees, 0..180) a
// horizontal direction from `from` turns away from it; 0 for a direction of no length.
Vector GoalCentre(world::Goal goal);
double DegreesOffGoal(Vector from, Vector direction, world::Goal goal);

} // namespace playground

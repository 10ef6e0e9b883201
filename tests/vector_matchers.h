// Matchers for the host's Vector, component by component, and how a Vector prints in a
// failure: EXPECT_THAT(velocity, VectorEq(expected)) instead of three lines for X, Y, Z.
#pragma once

#include <cmath>
#include <ostream>

#include <gmock/gmock.h>

#include "host/types.h"

inline void PrintTo(const Vector& v, std::ostream* out) { *out << "(" << v.X << ", " << v.Y << ", " << v.Z << ")"; }

// Each component == the expected one's (0 and -0 are equal), as EXPECT_EQ.
MATCHER_P(VectorEq, expected, "is " + ::testing::PrintToString(Vector(expected)))
{
    const Vector want = expected;
    return arg.X == want.X && arg.Y == want.Y && arg.Z == want.Z;
}

// Each component within four ulps of the expected one's, as EXPECT_FLOAT_EQ.
MATCHER_P(VectorFloatEq, expected, "is about " + ::testing::PrintToString(Vector(expected)))
{
    const Vector want = expected;
    return ::testing::Value(arg.X, ::testing::FloatEq(want.X)) && ::testing::Value(arg.Y, ::testing::FloatEq(want.Y)) &&
           ::testing::Value(arg.Z, ::testing::FloatEq(want.Z));
}

// Each component within `tolerance` of the expected one's, as EXPECT_NEAR (worked out
// in double; not a number is near nothing).
MATCHER_P2(VectorNear, expected, tolerance,
           "is within " + ::testing::PrintToString(double(tolerance)) + " of " +
               ::testing::PrintToString(Vector(expected)) + " in each component")
{
    const Vector want = expected;
    const double limit = tolerance;
    return std::fabs(double(arg.X) - double(want.X)) <= limit && std::fabs(double(arg.Y) - double(want.Y)) <= limit &&
           std::fabs(double(arg.Z) - double(want.Z)) <= limit;
}

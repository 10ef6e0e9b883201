// The hit path with arbitrary numbers.
//
// The input is read as raw 32-bit floats, so that not-a-number, both infinities and
// subnormals come up as often as any other value, in this order (bytes missing at
// the end read as zero):
//   car location, car velocity, ball location, ball velocity   (4 x 3 floats)
//   target speed, lift, maximum ball height, direction blend   (4 floats)
//   one byte of switches: 1 plugin off, 2 no server game event, 4 null calling car
// The lift, height and blend are stored straight into the settings record: the boost
// takes whatever they hold. The target speed is typed on the console (`sf_setspeed`
// with the float's exact hexadecimal spelling, "nan" and "inf" included), the one way
// a player sets it: the boost relies on it lying within the console's range.
//
// One hit is raised, and then:
// - the ball's velocity was set at most once; with the plugin off no host call was made;
// - a velocity that was set is finite, and its length is the shot speed (target speed
//   x 250/9) within 1e-3 relative, or it is zero; the banner is armed at that moment;
// - without a set velocity the ball is untouched and the banner not armed;
// - every wrapper handle made was released.
// Any breach aborts, which libFuzzer reports as a finding.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/attached_plugin.h"
#include "fuzz/fuzz_reader.h"
#include "host/units.h"
#include "plugin/steady_clock.h"

namespace {

constexpr std::int64_t kBoostTimeNs = 987654321;
// Below the normal range a float cannot hold a length closer than a few of its
// smallest steps, whatever the arithmetic.
const double kSubnormalSlack = 4.0 * static_cast<double>(std::numeric_limits<float>::denorm_min());

enum Switch : std::uint8_t { kPluginOff = 1, kNoServer = 2, kNullCar = 4 };

std::int64_t BoostTime() { return kBoostTimeNs; }

struct Scene {
    Vector carLoc, carVel, ballLoc, ballVel;
    float speed, lift, height, blend;
    std::uint8_t switches;
};

void Require(bool ok, const Scene& s, const char* what)
{
    if (ok) return;
    std::fprintf(stderr,
                 "car (%a %a %a) moving (%a %a %a), ball (%a %a %a) moving (%a %a %a), speed %a lift %a height %a "
                 "blend %a switches %u: %s\n",
                 s.carLoc.X, s.carLoc.Y, s.carLoc.Z, s.carVel.X, s.carVel.Y, s.carVel.Z, s.ballLoc.X, s.ballLoc.Y,
                 s.ballLoc.Z, s.ballVel.X, s.ballVel.Y, s.ballVel.Z, s.speed, s.lift, s.height, s.blend,
                 unsigned(s.switches), what);
    std::abort();
}

bool SameBits(const Vector& a, const Vector& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A host world with one car and the server's ball, made once.
struct World {
    AttachedPlugin attached;
    standin::ObjectAddress car = attached.host.AddCar({}, {});
    standin::ObjectAddress ball = attached.host.SetBall({}, {});

    World()
    {
        slamforge::SetClockSource(BoostTime);
        attached.host.SetCallLogging(true);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    standin::Host& host = world.attached.host;
    SlamforgePlugin& plugin = *world.attached.plugin;

    FuzzReader in{data, size};
    Scene s;
    s.carLoc = in.Vec();
    s.carVel = in.Vec();
    s.ballLoc = in.Vec();
    s.ballVel = in.Vec();
    s.speed = in.Float();
    s.lift = in.Float();
    s.height = in.Float();
    s.blend = in.Float();
    s.switches = in.Byte();

    char typed[64];
    std::snprintf(typed, sizeof typed, "sf_setspeed %a", static_cast<double>(s.speed));
    plugin.targetSpeedKph = 200.0f;
    host.Execute(typed);
    host.ClearConsole();
    plugin.liftUps = s.lift;
    plugin.maxBallHeight = s.height;
    plugin.directionBlend = s.blend;
    plugin.enabled = (s.switches & kPluginOff) == 0;
    plugin.bannerActive = false;
    plugin.bannerStart = 0;
    host.SetServer((s.switches & kNoServer) == 0);
    host.Place(world.car, s.carLoc, s.carVel);
    host.Place(world.ball, s.ballLoc, s.ballVel);

    host.ClearCalls();
    host.RaiseBallHit((s.switches & kNullCar) != 0 ? 0 : world.car);

    int velocitySets = 0;
    for (const standin::HostCall& call : host.Calls()) {
        if (std::strcmp(call.operation, "SetVelocity") == 0) {
            Require(call.object == world.ball, s, "a velocity was set on something other than the ball");
            ++velocitySets;
        }
    }
    Require(plugin.enabled || standin::HostOperations(host.Calls()).empty(), s,
            "the plugin switched off called the host");
    Require(velocitySets <= 1, s, "the ball's velocity was set more than once");
    Require(host.TotalLiveHandles() == 0 && host.UnbalancedReleases() == 0, s, "wrapper handles left unbalanced");

    if (velocitySets == 0) {
        Require(SameBits(host.Velocity(world.ball), s.ballVel), s, "the ball changed without a set velocity");
        Require(!plugin.bannerActive && plugin.bannerStart == 0, s, "the banner was armed without a boost");
        return 0;
    }

    const Vector v = host.Velocity(world.ball);
    Require(std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z), s, "a non-finite velocity was set");
    const double length = std::sqrt(double(v.X) * v.X + double(v.Y) * v.Y + double(v.Z) * v.Z);
    const double shotSpeed = double(plugin.targetSpeedKph * host::kUpsPerKph);
    Require(length == 0.0 || std::fabs(length - shotSpeed) <= 1e-3 * shotSpeed + kSubnormalSlack, s,
            "the set velocity is neither zero nor of the shot speed");
    Require(plugin.bannerActive && plugin.bannerStart == kBoostTimeNs, s, "a boost did not arm the banner");
    return 0;
}

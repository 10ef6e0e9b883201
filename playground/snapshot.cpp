#include "playground/snapshot.h"

namespace playground {

WorldSnapshot SnapshotOf(hostscript::ScriptRun& run)
{
    const standin::Host& host = run.Host();
    WorldSnapshot world;
    if (const standin::ObjectAddress ball = host.Ball(); ball != 0 && host.InWorld(ball)) {
        world.hasBall = true;
        world.ball.location = host.Location(ball);
        world.ball.velocity = host.Velocity(ball);
    }
    const standin::ObjectAddress cars[2] = {run.Car(), run.SecondCar()};
    for (int i = 0; i < 2; ++i) {
        if (cars[i] == 0 || !host.InWorld(cars[i])) continue;
        world.hasCar[i] = true;
        world.cars[i].location = host.Location(cars[i]);
        world.cars[i].velocity = host.Velocity(cars[i]);
        world.cars[i].rotation = host.Rotation(cars[i]);
        world.inputs[i] = host.CarInputOf(cars[i]);
    }
    return world;
}

void HeldInputs(hostscript::ScriptRun& run, world::CarInput inputs[2], bool hasCar[2])
{
    const standin::Host& host = run.Host();
    const standin::ObjectAddress cars[2] = {run.Car(), run.SecondCar()};
    for (int i = 0; i < 2; ++i) {
        hasCar[i] = cars[i] != 0 && host.InWorld(cars[i]);
        inputs[i] = hasCar[i] ? host.CarInputOf(cars[i]) : world::CarInput{};
    }
}

} // namespace playground

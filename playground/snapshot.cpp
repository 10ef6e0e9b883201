/*
 * Reads the run's world for the recorder: which of the two cars are present, their held inputs and
 * wheels, and whether a server and a plugin both exist.
 */
#include "playground/snapshot.h"

namespace playground {

WorldSnapshot SnapshotOf(hostscript::ScriptRun& run)
{
    const standin::Host& host = run.Host();
    WorldSnapshot world;
    HeldInputs(run, world.inputs, world.hasCar);
    const standin::ObjectAddress cars[2] = {run.Car(), run.SecondCar()};
    for (int i = 0; i < 2; ++i) world.onWheels[i] = world.hasCar[i] && host.CarOnWheels(cars[i]);
    world.served = host.Server() != 0 && run.Plugin() != nullptr;
    return world;
}

void HeldInputs(hostscript::ScriptRun& run, world::CarInput inputs[2], bool hasCar[2])
{
    const standin::Host& host = run.Host();
    const standin::ObjectAddress cars[2] = {run.Car(), run.SecondCar()};
    for (int i = 0; i < 2; ++i) {
        // A car counts only with a nonzero address that the host still finds in the world; an
        // absent car gets a default CarInput.
        hasCar[i] = cars[i] != 0 && host.InWorld(cars[i]);
        inputs[i] = hasCar[i] ? host.CarInputOf(cars[i]) : world::CarInput{};
    }
}

} // namespace playground

#include "plugin/SlamforgePlugin.h"

// Placeholder until the pinch tests and the shot land.
void SlamforgePlugin::HandleBallHit(CarWrapper) {}
void SlamforgePlugin::CheckPinchHit(CarWrapper, BallWrapper) {}
void SlamforgePlugin::ApplyPinchBoost(BallWrapper, CarWrapper) {}

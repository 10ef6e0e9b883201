#include "plugin/SlamforgePlugin.h"

#include "plugin/console_commands.h"
#include "plugin/module.h"

namespace {

const char kBallHitEvent[] = "Function TAGame.Car_TA.OnHitBall";
const char kLoadedLine[] = "Slamforge loaded. F2 -> Plugins -> Slamforge for settings.";

// Runs a host callback's work; nothing may propagate back into the host.
template <typename Work>
void Shielded(Work&& work) noexcept
{
    try {
        work();
    } catch (...) {
    }
}

} // namespace

void SlamforgePlugin::onLoad()
{
    sharedConsoleManager = consoleManager;

    for (const slamforge::ConsoleCommand& command : slamforge::kConsoleCommands) {
        auto run = command.run;
        consoleManager->registerNotifier(
            command.name,
            [this, run](std::vector<std::string> args) { Shielded([&] { run(*this, std::move(args)); }); },
            command.description, 0);
    }

    gameHandle->HookEventWithCaller<CarWrapper>(
        kBallHitEvent, [this](CarWrapper car, void*, std::string) { Shielded([&] { HandleBallHit(std::move(car)); }); });

    gameHandle->RegisterDrawable([this](CanvasWrapper canvas) { Shielded([&] { DrawOverlay(std::move(canvas)); }); });

    consoleManager->log(kLoadedLine);
}

// Leaves commands, hook and drawable to the host, and keeps the settings.
void SlamforgePlugin::onUnload() {}

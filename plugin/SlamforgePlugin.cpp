#include "plugin/SlamforgePlugin.h"

#include "host/shield.h"
#include "plugin/console_commands.h"
#include "plugin/module.h"

namespace {

const char kBallHitEvent[] = "Function TAGame.Car_TA.OnHitBall";
const char kLoadedLine[] = "Slamforge loaded. F2 -> Plugins -> Slamforge for settings.";

} // namespace

// Every call the host makes into the plugin runs shielded. When a registration fails
// (an allocation, or the host's own call), onLoad stops there: what it registered stays
// registered, as after any load, for the host to remove at unload.
void SlamforgePlugin::onLoad() noexcept
{
    host::Shielded([this] {
        sharedConsoleManager = consoleManager;

        for (const slamforge::ConsoleCommand& command : slamforge::kConsoleCommands) {
            auto run = command.run;
            consoleManager->registerNotifier(
                command.name,
                [this, run](std::vector<std::string> args) {
                    host::Shielded([&] { run(*this, std::move(args)); });
                },
                command.description, 0);
        }

        gameHandle->HookEventWithCaller<CarWrapper>(kBallHitEvent, [this](CarWrapper car, void*, std::string) {
            host::Shielded([&] { HandleBallHit(std::move(car)); });
        });

        gameHandle->RegisterDrawable(
            [this](CanvasWrapper canvas) { host::Shielded([&] { DrawOverlay(std::move(canvas)); }); });

        consoleManager->log(kLoadedLine);
    });
}

// Leaves commands, hook and drawable to the host, and keeps the settings.
void SlamforgePlugin::onUnload() noexcept {}

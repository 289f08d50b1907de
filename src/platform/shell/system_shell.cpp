#include "platform/shell/system_shell.h"

#include <SDL.h>

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"

namespace crestline {

SystemShell::SystemShell(Engine& engine, Links links)
    : engine_(engine), links_(links) {}

bool SystemShell::openUrl(const std::string& address) {
    if (address.empty()) {
        engine_.log().write("no address to open");
        return false;
    }
    if (links_ == Links::LogOnly) {
        engine_.log().write("open " + address);
        return true;
    }
    // SDL hands the address to the desktop's opener as a single argument of its own process.
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine_.log().write("no handler opened " + address + ": " + SDL_GetError());
        return false;
    }
    return true;
}

std::string SystemShell::platformName() const { return SDL_GetPlatform(); }

void SystemShell::quit() {
    if (lastWords_) lastWords_();
    quitRequested_ = true;
}

}  // namespace crestline

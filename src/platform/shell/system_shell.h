#pragma once
// Room platform/shell: what the game asks of the desktop around it.
//
// The parts of the operating system a game reaches outside its window: the system's address
// handler (a web page, the app store's own link scheme), which platform this is, and quitting.
//
// One per engine, provided by the game setup and found with SystemShell::of(engine). Headless
// launches and tests never hand an address to the system: they log it instead, so a test run
// cannot open a browser on the machine it runs on.

#include <functional>
#include <string>

#include "platform/engine/engine.h"

namespace crestline {

class SystemShell {
public:
    enum class Links { System, LogOnly };
    SystemShell(Engine& engine, Links links);
    SystemShell(const SystemShell&) = delete;
    SystemShell& operator=(const SystemShell&) = delete;

    static SystemShell* of(const Engine& engine) { return engine.find<SystemShell>(); }

    // Hands the address to the system's handler as one argument (no shell sees it). False,
    // with one line in the debug log, when no handler takes it.
    bool openUrl(const std::string& address);
    // The platform's name as the window system gives it ("Linux", "Android", ...).
    std::string platformName() const;
    bool android() const { return platformName() == "Android"; }

    // Runs the last words (the setup puts the store's flush there), then asks the main loop
    // to stop. The loop ends after the frame it is asked in.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    void setLastWords(std::function<void()> lastWords) { lastWords_ = std::move(lastWords); }

private:
    Engine& engine_;
    Links links_;
    bool quitRequested_ = false;
    std::function<void()> lastWords_;
};

}  // namespace crestline

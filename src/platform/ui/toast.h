#pragma once
// Short messages over the game ("You Don't have enough Coins to Continue..."): one line of
// text on the canvas that goes away by itself. The message is also written to the debug log
// as "toast: <message>", so a headless run's report shows it.
//
// The text sits on a canvas object named "Toast", made the first time it is needed under the
// root "Canvas" (at the root when the scene has none) and reused afterwards. A new toast
// replaces the one showing and starts its own clock. The clock counts unscaled time: a toast
// shown on the pause menu, with the time scale at 0, still goes away.

#include <string>

namespace crestline {

class Engine;
class GameObject;

enum class ToastPosition { Top, Bottom };

class Toast {
public:
    static constexpr const char* kObjectName = "Toast";
    // Canvas points (1280 x 720, y up) of the text's centre; the bottom one is under the
    // centred panels (560 points tall), between the pedals.
    static constexpr float kCentreX = 640, kTopY = 600, kBottomY = 44;

    static void show(Engine& engine, std::string message, float seconds,
                     ToastPosition position = ToastPosition::Bottom);
    // The toast's object as it stands (shown or not), or null before the first toast.
    static GameObject* find(const Engine& engine);
};

}  // namespace crestline

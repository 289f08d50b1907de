#pragma once
// Plays an input script the way a player's fingers and keys would: presses land on the
// named widget's place on screen. Where they go in is the sink's business: the engine's
// input queue headless, the window system's own event queue in a window.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "input_script.h"
#include "platform/engine/math.h"

namespace crestline {

class Engine;
class GameObject;
class Widget;

class InputSink {
public:
    virtual ~InputSink() = default;
    virtual void press(int finger, Vec2 canvasPoint) = 0;
    virtual void release(int finger, Vec2 canvasPoint) = 0;
    virtual void keyDown(const std::string& key) = 0;
    virtual void keyUp(const std::string& key) = 0;
    virtual void type(const std::string& text) = 0;
    // The mouse with its primary button: pressed, moved while held, let go; canvas points.
    virtual void mouseDown(Vec2 canvasPoint) = 0;
    virtual void mouseMove(Vec2 canvasPoint) = 0;
    virtual void mouseUp(Vec2 canvasPoint) = 0;
};

// Straight into the engine's input queue.
class EngineInputSink : public InputSink {
public:
    explicit EngineInputSink(Engine& engine) : engine_(engine) {}
    void press(int finger, Vec2 point) override;
    void release(int finger, Vec2 point) override;
    void keyDown(const std::string& key) override;
    void keyUp(const std::string& key) override;
    void type(const std::string& text) override;
    void mouseDown(Vec2 point) override;
    void mouseMove(Vec2 point) override;
    void mouseUp(Vec2 point) override;

private:
    Engine& engine_;
};

class ScriptedPlayer {
public:
    ScriptedPlayer(std::vector<ScriptedAction> actions, std::string fileName)
        : actions_(std::move(actions)), fileName_(std::move(fileName)) {}

    // Sends everything due by game time `now`, the releases of last frame's clicks, and where
    // a swipe under way has got to (the end and the release once its time is up).
    // Throws std::invalid_argument for a name that is unknown, ambiguous or not a widget (for
    // a slide: not a slider). A slide sets the value at once and lets go, calling the slider's listeners.
    void sendDue(double now, const Engine& engine, InputSink& sink);

    // Told of every slide, which sets a slider straight and so passes no input queue.
    std::function<void(const GameObject& slider, float value)> onSlide;

private:
    // The one widget the action names; throws as sendDue says.
    Widget& widgetFor(const ScriptedAction& action, const Engine& engine) const;
    int fingerFor(const std::string& target);

    std::vector<ScriptedAction> actions_;
    std::string fileName_;
    std::size_t next_ = 0;
    std::map<std::string, int> fingers_;
    std::vector<std::pair<int, Vec2>> pendingReleases_;
    const ScriptedAction* swipe_ = nullptr;  // the swipe under way
};

}  // namespace crestline

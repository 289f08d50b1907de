/*
 * Turns a list of timed actions into calls on a sink, one sendDue per frame. A call first lets go
 * what the previous call tapped, then moves the swipe under way, then sends the actions that have
 * come due. Widget names are looked up only when their action is due, so an object has to exist by
 * then and not when the script is read. What carries over between calls is the list position, the
 * releases owed, the swipe and the finger numbers.
 */
#include "scripted_player.h"

#include <stdexcept>

#include "object_paths.h"
#include "platform/engine/engine.h"
#include "platform/engine/input.h"
#include "platform/ui/widgets.h"

namespace crestline {

void EngineInputSink::press(int finger, Vec2 point) { engine_.input().pointerDown(finger, point); }
void EngineInputSink::release(int finger, Vec2 point) { engine_.input().pointerUp(finger, point); }
void EngineInputSink::keyDown(const std::string& key) { engine_.input().keyDown(key); }
void EngineInputSink::keyUp(const std::string& key) { engine_.input().keyUp(key); }
void EngineInputSink::type(const std::string& text) { engine_.input().typeText(text); }
void EngineInputSink::mouseDown(Vec2 point) { engine_.input().pointerDown(HeldPointer::kMouse, point); }
void EngineInputSink::mouseMove(Vec2 point) { engine_.input().pointerMove(HeldPointer::kMouse, point); }
void EngineInputSink::mouseUp(Vec2 point) { engine_.input().pointerUp(HeldPointer::kMouse, point); }

void ScriptedPlayer::sendDue(double now, const Engine& engine, InputSink& sink) {
    // Releases go out before any new press, so a second tap on the same widget finds its finger
    // free. The stored point is used, even if the widget has moved since.
    for (auto& [finger, point] : pendingReleases_) sink.release(finger, point);
    pendingReleases_.clear();
    using K = ScriptedAction::Kind;
    auto swipeGoesOn = [&] {
        if (!swipe_) return;
        const ScriptedAction& s = *swipe_;
        // A swipe that starts at 2.0 and lasts 0.5 has t = 0.5 at 2.25 and is sent to the
        // midpoint. The 1e-9 keeps rounding in the clock from putting the end off by a frame.
        double t = s.seconds > 0 ? (now - s.time) / s.seconds : 1;
        if (t + 1e-9 < 1) {
            sink.mouseMove(s.from + (s.to - s.from) * static_cast<float>(t));
            return;
        }
        sink.mouseMove(s.to);
        sink.mouseUp(s.to);
        swipe_ = nullptr;
    };
    swipeGoesOn();
    // Stops at the first action not yet due, so the list has to be in time order: an earlier time
    // placed behind a later one waits for it.
    for (; next_ < actions_.size() && actions_[next_].time <= now + 1e-9; ++next_) {
        const ScriptedAction& a = actions_[next_];
        if (a.kind == K::Swipe || a.kind == K::PointerDown || a.kind == K::PointerMove || a.kind == K::PointerUp) {
            // One mouse: a new action of it ends the swipe under way where that has got to.
            if (swipe_) sink.mouseUp(swipe_->to);
            swipe_ = nullptr;
            if (a.kind == K::Swipe || a.kind == K::PointerDown) sink.mouseDown(a.from);
            if (a.kind == K::PointerMove) sink.mouseMove(a.from);
            if (a.kind == K::PointerUp) sink.mouseUp(a.from);
            if (a.kind == K::Swipe) {
                // Points into actions_, whose elements must stay where they are while a swipe is
                // under way.
                swipe_ = &a;
                // A swipe of no length is pressed and let go in the same frame.
                if (a.seconds <= 0) swipeGoesOn();
            }
            continue;
        }
        if (a.kind == K::KeyDown) {
            sink.keyDown(a.target);
            continue;
        }
        if (a.kind == K::KeyUp) {
            sink.keyUp(a.target);
            continue;
        }
        if (a.kind == K::Slide) {
            auto* slider = widgetFor(a, engine).object().get<Slider>();
            if (!slider)
                throw std::invalid_argument(fileName_ + ":" + std::to_string(a.line) + ": " + quotedWord(a.target) +
                                            " is not a slider");
            slider->slideTo(a.value);
            if (onSlide) onSlide(slider->object(), a.value);
            continue;
        }
        Vec2 point = widgetFor(a, engine).center();
        int finger = fingerFor(a.target);
        if (a.kind == K::Down) sink.press(finger, point);
        else if (a.kind == K::Up) sink.release(finger, point);
        else {
            // Pressed in this frame, released in the next, as a quick tap.
            sink.press(finger, point);
            // Text takes this path too: the tap goes in before the text, and its release waits for
            // the next call.
            pendingReleases_.emplace_back(finger, point);
            if (a.kind == K::Text) sink.type(a.text);
        }
    }
}

Widget& ScriptedPlayer::widgetFor(const ScriptedAction& a, const Engine& engine) const {
    auto found = findObjectsByPath(engine, a.target);
    std::string where = fileName_ + ":" + std::to_string(a.line) + ": ";
    if (found.empty()) throw std::invalid_argument(where + "no object named " + quotedWord(a.target));
    if (found.size() > 1) {
        std::string paths;
        for (auto* o : found) paths += (paths.empty() ? "" : ", ") + o->path();
        throw std::invalid_argument(where + quotedWord(a.target) + " is ambiguous (" + paths + "); give a path");
    }
    auto* widget = found.front()->get<Widget>();
    if (!widget) throw std::invalid_argument(where + quotedWord(a.target) + " is not a widget");
    return *widget;
}

int ScriptedPlayer::fingerFor(const std::string& target) {
    // An existing entry is left alone, so Down and Up on the same target share a finger. A new
    // target gets the map's size before insertion: 0, then 1, then 2.
    auto [it, added] = fingers_.emplace(target, static_cast<int>(fingers_.size()));
    return it->second;
}

}  // namespace crestline

#pragma once
// Room platform/ui: widgets, the animation controller, tweens and toasts: what the canvas
// shows and takes presses on. Drawing them is the render room's job.
//
// On-screen widgets on the screen-space canvas. Their objects sit under a canvas root; a
// widget's place is its object's position (canvas points, see input.h) and its size. Their
// state is plain data the game and the headless report read; drawing is the renderer's.

#include <map>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/widget.h"

namespace crestline {

// A button. The pedals are hold-to-drive: onDown on press, onUp on release; onClick when a
// press is released over the button.
// A button given no size takes the size of its object's Image as it is created (the picture
// is what a player aims at, so the files write the size once, on the Image); with no Image,
// the usual widget size. An Image added in code must come before the button.
class Button : public ComponentOf<Button, Widget> {
public:
    static constexpr const char* kClassName = "Button";
    static ClassTable describe();
    Button() {
        interactable = true;
        size = {0, 0};  // none given yet
    }
    void onCreate() override;

    WidgetCalls onDown, onUp, onClick;
    bool held() const { return held_; }

    void press() override;
    void release(bool stillInside) override;

private:
    bool held_ = false;
};

class TextLabel : public ComponentOf<TextLabel, Widget> {
public:
    static constexpr const char* kClassName = "TextLabel";
    static ClassTable describe();

    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 32;
    bool drawn = true;  // the label's drawing switch; the object stays shown
};

// A bar from minValue (left end) to maxValue (right end). An interactable one follows a
// press and a drag along it, mouse or finger: onChanged on every change of the value,
// onReleased once when the pointer lets go (where a choice is stored).
class Slider : public ComponentOf<Slider, Widget> {
public:
    static constexpr const char* kClassName = "Slider";
    static ClassTable describe();

    float minValue = 0, maxValue = 1;
    float value = 0;
    WidgetCalls onChanged, onReleased;
    void setValue(float v);
    // A whole press, drag and release ending at `v`.
    void slideTo(float v);

    void pointerAt(Vec2 canvasPoint) override;
    void release(bool stillInside) override;
};

class Toggle : public ComponentOf<Toggle, Widget> {
public:
    static constexpr const char* kClassName = "Toggle";
    static ClassTable describe();
    Toggle() { interactable = true; }

    bool isOn = false;
    WidgetCalls onChanged;
    void release(bool stillInside) override;
};

// A picture on the canvas; `picture` names a drawn piece of art (or a snapshot).
class Image : public ComponentOf<Image, Widget> {
public:
    static constexpr const char* kClassName = "Image";
    static ClassTable describe();

    std::string picture;
    Color color{1, 1, 1, 1};
};

// A text input box: a press gives it the keyboard; typed text is appended.
class TextBox : public ComponentOf<TextBox, Widget> {
public:
    static constexpr const char* kClassName = "TextBox";
    static ClassTable describe();
    TextBox() { interactable = true; }
    bool takesText() const override { return true; }

    std::string text;
    std::size_t maxLength = 64;
    WidgetCalls onChanged;
    void receiveText(const std::string& typed) override;
};

}  // namespace crestline

#pragma once
// What the input phase presses: a thing on the screen-space canvas with a place and a size.
// The kinds of widget (buttons, sliders, labels...) are the ui room's.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace crestline {

// Anything on the canvas that takes a press: the engine hit-tests the topmost shown widget.
class Widget : public Component {
public:
    static constexpr Vec2 kUsualSize{100, 40};
    Vec2 size = kUsualSize;  // canvas points, before the object's scale
    bool interactable = false;

    bool contains(Vec2 canvasPoint) const;
    Vec2 center() const;

    // Called by the engine's input phase. pointerAt comes first with the place a press went
    // down at, then with every place the pointer moves to while it holds the widget, and with
    // the place it is let go at before release: a widget that follows the pointer (a slider)
    // listens there.
    virtual void pointerAt(Vec2 /*canvasPoint*/) {}
    virtual void press() {}
    virtual void release(bool /*stillInside*/) {}
    // A widget that takes typed text keeps the keyboard once pressed, until another one is.
    virtual bool takesText() const { return false; }
    virtual void receiveText(const std::string&) {}
};

}  // namespace crestline

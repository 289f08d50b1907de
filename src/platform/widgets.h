#pragma once
// On-screen widgets on the screen-space canvas. Their objects sit under a canvas root; a
// widget's place is its object's position (canvas points, see input.h) and its size. Their
// state is plain data the game and the headless report read; drawing is the renderer's.

#include <map>
#include <string>

#include "platform/component.h"

namespace crestline {

// Anything on the canvas that takes a press: the engine hit-tests the topmost shown widget.
class Widget : public Component {
public:
    Vec2 size{100, 40};  // canvas points, before the object's scale
    bool interactable = false;

    bool contains(Vec2 canvasPoint) const;
    Vec2 center() const;

    // Called by the engine's input phase.
    virtual void press() {}
    virtual void release(bool /*stillInside*/) {}
    virtual void receiveText(const std::string&) {}
};

// A button. The pedals are hold-to-drive: onDown on press, onUp on release; onClick when a
// press is released over the button.
class Button : public ComponentOf<Button, Widget> {
public:
    static constexpr const char* kClassName = "Button";
    static ClassTable describe();
    Button() { interactable = true; }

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

class Slider : public ComponentOf<Slider, Widget> {
public:
    static constexpr const char* kClassName = "Slider";
    static ClassTable describe();

    float minValue = 0, maxValue = 1;
    float value = 0;
    WidgetCalls onChanged;
    void setValue(float v);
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

    std::string text;
    std::size_t maxLength = 64;
    WidgetCalls onChanged;
    void receiveText(const std::string& typed) override;
};

// Widget animations: boolean parameters and named states with a cross-fade.
class Animator : public ComponentOf<Animator> {
public:
    static constexpr const char* kClassName = "Animator";
    static ClassTable describe();

    std::string state;
    float fadeSeconds = 0;
    void setBool(const std::string& name, bool value) { bools_[name] = value; }
    bool getBool(const std::string& name) const;
    void crossFade(std::string target, float seconds) { state = std::move(target); fadeSeconds = seconds; }
    const std::map<std::string, bool>& bools() const { return bools_; }

private:
    std::map<std::string, bool> bools_;
};

// A sound on an object. Headless (no audio device) everything but the sound itself happens.
class AudioSource : public ComponentOf<AudioSource> {
public:
    static constexpr const char* kClassName = "AudioSource";
    static ClassTable describe();

    std::string clip;
    float volume = 1, pitch = 1;
    bool loop = false;
    bool playOnCreate = false;

    void play() { playing_ = true; ++plays_; }
    void stop() { playing_ = false; }
    // The mixer says so when a clip that does not loop has played to its end.
    void finished() { playing_ = false; }
    bool playing() const { return playing_; }
    int plays() const { return plays_; }
    void onCreate() override { if (playOnCreate) play(); }

private:
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace crestline

#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"

namespace crestline {

namespace {
// The place and size every widget shares in the scene files.
template <class T>
void widgetFields(TableBuilder<T>& b) {
    b.field("size", &Widget::size).field("interactable", &Widget::interactable);
}
}  // namespace


void Button::onCreate() {
    if (size != Vec2{0, 0}) return;
    const Image* image = object().get<Image>();
    size = image ? image->size : kUsualSize;
}

void Button::press() {
    held_ = true;
    for (auto& call : onDown) call.invoke();
}

// onUp runs wherever the press ends, so a held pedal lets go even when the finger has slid off;
// onClick follows it only for a release inside.
void Button::release(bool stillInside) {
    held_ = false;
    for (auto& call : onUp) call.invoke();
    if (stillInside)
        for (auto& call : onClick) call.invoke();
}

ClassTable Button::describe() {
    return TableBuilder<Button>().with(widgetFields<Button>).field("onDown", &Button::onDown).field("onUp", &Button::onUp)
                         .field("onClick", &Button::onClick);
}

ClassTable TextLabel::describe() {
    return TableBuilder<TextLabel>().with(widgetFields<TextLabel>).field("text", &TextLabel::text).field("color", &TextLabel::color)
                         .field("fontSize", &TextLabel::fontSize).field("drawn", &TextLabel::drawn);
}

void Slider::setValue(float v) {
    // A NaN passes every comparison of the clamp and would be stored as a volume; no drag
    // ever gives one, so it is no change at all.
    if (std::isnan(v)) return;
    float next = clamp(v, minValue, maxValue);
    // Compared after the clamp: with a range of 0 to 1 and the value at 1, a drag to 1.4 becomes 1
    // and calls no listener.
    if (next == value) return;
    value = next;
    for (auto& call : onChanged) call.invoke();
}

void Slider::slideTo(float v) {
    setValue(v);
    release(true);
}

void Slider::pointerAt(Vec2 p) {
    // The bar spans the widget's width: the pointer's share of it, clamped to the ends, even
    // when a drag leaves the bar.
    const float width = size.x * std::abs(object().scale().x);
    if (!(width > 0)) return;
    const float left = center().x - width / 2;
    setValue(minValue + clamp((p.x - left) / width, 0.f, 1.f) * (maxValue - minValue));
}

void Slider::release(bool /*stillInside*/) {
    for (auto& call : onReleased) call.invoke();
}

ClassTable Slider::describe() {
    return TableBuilder<Slider>().with(widgetFields<Slider>).field("minValue", &Slider::minValue).field("maxValue", &Slider::maxValue)
                         .field("value", &Slider::value).field("onChanged", &Slider::onChanged)
                         .field("onReleased", &Slider::onReleased);
}

void Toggle::release(bool stillInside) {
    if (!stillInside) return;
    isOn = !isOn;
    for (auto& call : onChanged) call.invoke();
}

ClassTable Toggle::describe() {
    return TableBuilder<Toggle>().with(widgetFields<Toggle>).field("isOn", &Toggle::isOn).field("onChanged", &Toggle::onChanged);
}

ClassTable Image::describe() {
    return TableBuilder<Image>().with(widgetFields<Image>).field("picture", &Image::picture).field("color", &Image::color);
}

void TextBox::receiveText(const std::string& typed) {
    text += typed;
    // With 60 bytes held and a limit of 64, typing 10 more keeps the first 4. Listeners are called
    // even when nothing fitted.
    if (text.size() > maxLength) text.resize(maxLength);
    for (auto& call : onChanged) call.invoke();
}

ClassTable TextBox::describe() {
    return TableBuilder<TextBox>().with(widgetFields<TextBox>).field("text", &TextBox::text).field("onChanged", &TextBox::onChanged);
}

}  // namespace crestline

#include "platform/ui/toast.h"

#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/widgets.h"

namespace crestline {

namespace {

// Hides the toast once its time is up. It reads the unscaled clock every frame: per-frame
// work runs with the time scale at 0 too, timed waits do not.
class ToastClock : public ComponentOf<ToastClock> {
public:
    static constexpr const char* kClassName = "ToastClock";
    static ClassTable describe() { return TableBuilder<ToastClock>(); }

    double hideAt = 0;

    void onFrame() override {
        if (time().unscaledNow + 1e-9 >= hideAt) object().setShown(false);
    }
};

GameObject* rootCanvas(const Engine& engine) {
    for (GameObject* o : engine.objects())
        if (!o->parent() && o->name() == "Canvas") return o;
    return nullptr;
}

}  // namespace

GameObject* Toast::find(const Engine& engine) {
    GameObject* canvas = rootCanvas(engine);
    for (GameObject* o : engine.objects())
        if (o->name() == kObjectName && (o->parent() == nullptr || o->parent() == canvas)) return o;
    return nullptr;
}

void Toast::show(Engine& engine, std::string message, float seconds, ToastPosition position) {
    engine.log().write("toast: " + message);
    GameObject* toast = find(engine);
    if (!toast) toast = &engine.createObject(kObjectName, rootCanvas(engine));
    auto* label = toast->get<TextLabel>();
    if (!label) {
        label = &toast->add<TextLabel>();
        label->size = {1000, 56};
        label->fontSize = 30;
    }
    auto* clock = toast->get<ToastClock>();
    if (!clock) clock = &toast->add<ToastClock>();

    label->text = std::move(message);
    clock->hideAt = engine.time().unscaledNow + seconds;
    toast->setPosition({kCentreX, position == ToastPosition::Top ? kTopY : kBottomY, 0});
    // Drawn last among its siblings, so no panel covers it.
    toast->moveToLastSibling();
    toast->setShown(true);
}

}  // namespace crestline

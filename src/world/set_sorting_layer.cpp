#include "world/set_sorting_layer.h"

#include "platform/engine/game_object.h"

namespace crestline {

namespace {

// Drawable is a base with no class name of its own, so the table's builder cannot make this
// reference; the scene may name any drawable component on the object it points at.
Field drawableField() {
    Field f;
    f.name = "MyRenderer";
    f.kind = FieldKind::ComponentRef;
    f.componentClass = "Drawable";
    f.accepts = [](const Component* c) { return dynamic_cast<const Drawable*>(c) != nullptr; };
    f.set = [](Component& c, FieldValue&& v) {
        static_cast<SetSortingLayer&>(c).MyRenderer = dynamic_cast<Drawable*>(std::get<Component*>(v));
    };
    f.get = [](const Component& c) -> FieldValue {
        return static_cast<Component*>(static_cast<const SetSortingLayer&>(c).MyRenderer);
    };
    return f;
}

}  // namespace

ClassTable SetSortingLayer::describe() {
    ClassTable table = TableBuilder<SetSortingLayer>()
                           .field("MySortingLayer", &SetSortingLayer::MySortingLayer)
                           .field("MySortingOrderInLayer", &SetSortingLayer::MySortingOrderInLayer);
    table.fields.insert(table.fields.begin(), drawableField());
    return table;
}

void SetSortingLayer::onFirstFrame() {
    if (!MyRenderer) MyRenderer = object().get<Drawable>();
}

void SetSortingLayer::onFrame() {
    // The drawable may be added after this component started.
    if (!MyRenderer) MyRenderer = object().get<Drawable>();
    if (!MyRenderer) return;
    MyRenderer->sortingLayer = MySortingLayer;
    MyRenderer->orderInLayer = MySortingOrderInLayer;
}

}  // namespace crestline

#include "world/set_sorting_layer.h"

#include "platform/engine/game_object.h"

namespace crestline {

ClassTable SetSortingLayer::describe() {
    // MyRenderer may name any drawable on the object it points at.
    return TableBuilder<SetSortingLayer>()
        .field("MyRenderer", &SetSortingLayer::MyRenderer)
        .field("MySortingLayer", &SetSortingLayer::MySortingLayer)
        .field("MySortingOrderInLayer", &SetSortingLayer::MySortingOrderInLayer);
}

void SetSortingLayer::onFirstFrame() {
    if (!MyRenderer) MyRenderer = object().get<Drawable>();
}

void SetSortingLayer::onFrame() {
    // The drawable may be added after this component started.
    if (!MyRenderer) MyRenderer = object().get<Drawable>();
    if (!MyRenderer) return;
    // Most frames nothing changed: copying the layer's name again would cost more than
    // looking at it.
    if (MyRenderer->sortingLayer != MySortingLayer) MyRenderer->sortingLayer = MySortingLayer;
    MyRenderer->orderInLayer = MySortingOrderInLayer;
}

}  // namespace crestline

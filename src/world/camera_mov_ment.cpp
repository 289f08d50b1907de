#include "world/camera_mov_ment.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"

namespace crestline {

ClassTable cameraMovMent::describe() {
    return TableBuilder<cameraMovMent>()
        .field("BackgroundSize", &cameraMovMent::BackgroundSize)
        .field("layers", &cameraMovMent::layers)
        .field("Cameratransform", &cameraMovMent::Cameratransform)
        .field("ViewZone", &cameraMovMent::ViewZone)
        .field("LeftIndex", &cameraMovMent::LeftIndex)
        .field("RightIndex", &cameraMovMent::RightIndex)
        .field("scrolling", &cameraMovMent::scrolling);
}

void cameraMovMent::onFirstFrame() {
    if (Camera* main = Camera::main(engine())) Cameratransform = &main->object();
    layers = object().children();
    if (!layers.empty()) {
        LeftIndex = 0;
        RightIndex = static_cast<int>(layers.size()) - 1;
    }
}

bool cameraMovMent::valid(int index) const {
    return index >= 0 && index < static_cast<int>(layers.size()) && layers[index];
}

void cameraMovMent::onFrame() {
    // A scene whose camera comes later than its background still scrolls once it is there.
    if (!Cameratransform || Cameratransform->removed()) {
        Camera* main = Camera::main(engine());
        Cameratransform = main ? &main->object() : nullptr;
    }
    if (!scrolling || layers.empty() || !Cameratransform) return;
    if (!valid(LeftIndex) || !valid(RightIndex)) return;

    float cx = Cameratransform->position().x;
    if (cx < layers[LeftIndex]->position().x + ViewZone) ScrollLeft();
    // Checked against the pieces as they stand after a jump to the left.
    if (cx > layers[RightIndex]->position().x - ViewZone) ScrollRight();
}

void cameraMovMent::ScrollLeft() {
    int count = static_cast<int>(layers.size());
    int oldRight = RightIndex;
    layers[oldRight]->setPosition({layers[LeftIndex]->position().x - BackgroundSize, 0, 0});
    LeftIndex = oldRight;
    RightIndex = oldRight - 1;
    if (RightIndex < 0) RightIndex = count - 1;
}

void cameraMovMent::ScrollRight() {
    int count = static_cast<int>(layers.size());
    int oldLeft = LeftIndex;
    // A piece that lands on the right goes to depth 2, behind its neighbour where the two
    // overlap at the seam; one that lands on the left comes back to depth 0.
    layers[oldLeft]->setPosition({layers[RightIndex]->position().x + BackgroundSize, 0, 2});
    RightIndex = oldLeft;
    LeftIndex = oldLeft + 1;
    if (LeftIndex == count) LeftIndex = 0;
}

}  // namespace crestline

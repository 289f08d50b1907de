#pragma once
// Endless background: a row of equal pieces (the children of this object, left to right)
// that leapfrog each other as the camera travels, so a handful of pictures covers a level of
// any length. When the camera passes the rightmost piece the leftmost one jumps to its
// right, and the other way round.

#include <vector>

#include "platform/engine/component.h"

namespace crestline {

class cameraMovMent : public ComponentOf<cameraMovMent> {
public:
    static constexpr const char* kClassName = "cameraMovMent";
    static ClassTable describe();

    float BackgroundSize = 0;            // width of one piece, the step of a jump
    std::vector<GameObject*> layers;     // the children, in child order, taken at start
    GameObject* Cameratransform = nullptr;  // the main camera's object, taken at start
    float ViewZone = 0;                  // how far inside a piece's x the camera may go
    int LeftIndex = 0;
    int RightIndex = 0;
    bool scrolling = false;

    void onFirstFrame() override;
    void onFrame() override;

private:
    void ScrollLeft();
    void ScrollRight();
    bool valid(int index) const;
};

}  // namespace crestline

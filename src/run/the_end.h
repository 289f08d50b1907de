#pragma once
// A marker at the far end of a level: the player's car running into it writes "The End" to
// the debug log, which is how a test run tells that someone drove the whole level.

#include "platform/engine/component.h"

namespace crestline {

class TheEnd : public ComponentOf<TheEnd> {
public:
    static constexpr const char* kClassName = "TheEnd";
    static ClassTable describe();
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kLogLine = "The End";

    void onCollisionEnter(const Contact& contact) override;
};

}  // namespace crestline

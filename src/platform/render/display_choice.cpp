/*
 * Looks up the engine's choice on each call and copes with none; levels are stored unchecked, and
 * a new size replaces one still waiting.
 */
#include "platform/render/display_choice.h"

namespace crestline {

void DisplayChoice::setQuality(const Engine& engine, int level) {
    if (DisplayChoice* choice = of(engine)) choice->quality = level;
}

void DisplayChoice::requestSize(const Engine& engine, Size size) {
    if (DisplayChoice* choice = of(engine)) choice->requested = size;
}

int DisplayChoice::qualityOf(const Engine& engine) {
    const DisplayChoice* choice = of(engine);
    return choice ? choice->quality : kHigh;
}

}  // namespace crestline

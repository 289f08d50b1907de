/*
 * Setters record the player's wishes in the engine's DisplayChoice, if it has one; takeChosenSize
 * hands over a size once both a request and a choice exist.
 */
#include "platform/window/display_choice.h"

#include <utility>

namespace crestline {

void DisplayChoice::setQuality(const Engine& engine, int level) {
    if (DisplayChoice* choice = of(engine)) choice->quality = level;
}

void DisplayChoice::requestSize(const Engine& engine, Size size, bool chosenInAnEarlierLaunch) {
    DisplayChoice* choice = of(engine);
    if (!choice) return;
    choice->requested = size;
    // The exchange runs first, so the first request uses up this chance even when its flag is
    // false.
    if (!std::exchange(choice->askedBefore_, true) && chosenInAnEarlierLaunch) choice->sizeChosen_ = true;
}

void DisplayChoice::noteSizeChosen(const Engine& engine) {
    if (DisplayChoice* choice = of(engine)) choice->sizeChosen_ = true;
}

std::optional<DisplayChoice::Size> DisplayChoice::takeChosenSize() {
    std::optional<Size> size = std::exchange(requested, std::nullopt);
    // With no request the test stops before the exchange, so a choice already noted waits for the
    // next one.
    if (!size || !std::exchange(sizeChosen_, false)) return std::nullopt;
    return size;
}

int DisplayChoice::qualityOf(const Engine& engine) {
    const DisplayChoice* choice = of(engine);
    return choice ? choice->quality : kHigh;
}

}  // namespace crestline

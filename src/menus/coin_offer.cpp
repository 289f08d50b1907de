/*
 * Words and shows the window for a price the player cannot meet.
 */
#include "menus/coin_offer.h"

#include "platform/engine/game_object.h"
#include "core/coin_text.h"
#include "platform/ui/widgets.h"

namespace crestline {

ClassTable CoinOffer::describe() {
    return TableBuilder<CoinOffer>().field("missingText", &CoinOffer::missingText);
}

void CoinOffer::open(int missing) {
    if (missingText)
        missingText->text = missing == 1 ? "You need 1 more coin." : "You need " + coinText(missing) + " more coins.";
    object().setShown(true);
}

// Lets callers pass the window they were given unchecked: null does nothing, and an object with no
// CoinOffer is shown with its text untouched.
void openCoinOffer(GameObject* offer, int missing) {
    if (!offer) return;
    if (CoinOffer* words = offer->get<CoinOffer>()) words->open(missing);
    else offer->setShown(true);
}

}  // namespace crestline

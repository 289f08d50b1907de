#include "menus/coin_balance.h"

#include "core/saved_keys.h"
#include "core/coin_text.h"
#include "platform/engine/game_object.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {

ClassTable CoinBalance::describe() { return TableBuilder<CoinBalance>(); }

void CoinBalance::onLateFrame() {
    TextLabel* label = object().get<TextLabel>();
    if (!label) return;
    // A balance is a handful of digits: the text stays in the string's own buffer.
    std::string coins = coinText(store().readInt(keys::Coins));
    if (label->text != coins) label->text = std::move(coins);
}

}  // namespace crestline

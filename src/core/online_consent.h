#pragma once
// What the player has allowed. Until the privacy prompt of the main menu is answered ("Agree"
// holds 1, whichever button answered it) the game asks for no ad and sends nothing off the
// machine; after that, the online check goes out only while the Online switch of the
// settings is on.

#include "platform/store/saved_progress.h"

namespace crestline {

bool privacyPromptAnswered(const SavedProgress& store);
// The prompt answered and the Online switch on (never switched off counts as on).
bool mayGoOnline(const SavedProgress& store);

}  // namespace crestline

/*
 * Both checks read the store afresh on each call, so a changed answer counts from the next one.
 */
#include "core/online_consent.h"

#include "core/saved_keys.h"

namespace crestline {

bool privacyPromptAnswered(const SavedProgress& store) { return store.readInt(keys::Agree) == 1; }

bool mayGoOnline(const SavedProgress& store) {
    return privacyPromptAnswered(store) && store.readInt(keys::Online, keys::kYes) == keys::kYes;
}

}  // namespace crestline

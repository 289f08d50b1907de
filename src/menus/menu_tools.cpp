/*
 * Sets up the main menu on its first frame and answers most of its buttons. Start-up settles the
 * policy prompt and the music, then the saved defaults and bonus, and last the coin label, which
 * reads what was just stored. The buttons work through the engine, the system shell or the ad
 * service, and log a line when the shell or the ad service is absent. The policy buttons share the
 * stored Agree value, which decides whether the prompt is shown again.
 */
#include "menus/menu_tools.h"

#include "core/ad_service.h"
#include "core/coin_text.h"
#include "core/coin_ledger.h"
#include "core/menu_settings.h"
#include "core/saved_keys.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"
#include "platform/shell/system_shell.h"

namespace crestline {

ClassTable MenuTools::describe() {
    return TableBuilder<MenuTools>()
        .field("startScore", &MenuTools::startScore)
        .field("CoinsTXT", &MenuTools::CoinsTXT)
        .field("manuMusic", &MenuTools::manuMusic)
        .field("policyPanel", &MenuTools::policyPanel)
        .field("readPolicyPanel", &MenuTools::readPolicyPanel)
        .field("background_layer", &MenuTools::background_layer)
        .op("OpenGooglePlay", &MenuTools::OpenGooglePlay)
        .op("RateAPP", &MenuTools::RateAPP)
        .op("SetTrue", &MenuTools::SetTrue)
        .op("SetFalse", &MenuTools::SetFalse)
        .op("ToggleObject", &MenuTools::ToggleObject)
        .op("LoadLevel", &MenuTools::LoadLevel)
        .op("LoadLevelAsync", &MenuTools::LoadLevelAsync)
        .op("OpenURL", &MenuTools::OpenURL)
        .op("Exit", &MenuTools::Exit)
        .op("AgreePolicy", &MenuTools::AgreePolicy)
        .op("DisAgreePolicy", &MenuTools::DisAgreePolicy)
        .op("ReadPolicy", &MenuTools::ReadPolicy)
        .op("Ok", &MenuTools::Ok)
        .op("RewardAd", &MenuTools::RewardAd);
}

// Each block is guarded by its own flag, so a second call changes nothing. With startScore 500, an
// empty store gets 500 from each block, 1000 in all; a store that has only the FirstRun flag gets
// 500.
void grantFirstStart(SavedProgress& store, int startScore) {
    if (store.readText(keys::FirstRun) != keys::kTrue) {
        store.writeText(keys::FirstRun, std::string(keys::kTrue));
        addToCoins(store, startScore, "first start");
        store.writeInt(keys::Resolution, keys::firstStart::Resolution);
        store.writeFloat(keys::EngineVolume, keys::firstStart::EngineVolume);
        store.writeFloat(keys::MusicVolume, keys::firstStart::MusicVolume);
        store.writeInt(keys::ShowDistance, keys::firstStart::ShowDistance);
        store.writeInt(keys::CoinAudio, keys::firstStart::CoinAudio);
        // Car 0 and world 0 are marked as owned, so a new player has one of each before buying
        // anything.
        store.writeInt(keys::car(0), keys::kYes);
        store.writeInt(keys::level(0), keys::kYes);
    }
    // Apart from the block above: a player from before the bonus existed gets it too.
    if (store.readText(keys::Update) != keys::kTrue) {
        store.writeText(keys::Update, std::string(keys::kTrue));
        addToCoins(store, startScore, "update bonus");
    }
}

void MenuTools::onFirstFrame() {
    // Any stored value other than 1 counts as unanswered and brings the prompt up.
    if (policyPanel) policyPanel->setShown(store().readInt(keys::Agree) != 1);
    if (GameObject* levelMusic = engine().findByName(kLevelMusicCopy)) engine().remove(*levelMusic);
    // A copy that is already there is left alone, so coming back to the menu does not start a
    // second one over it.
    if (!engine().findByName(kMenuMusicCopy)) {
        // Found later by this name whatever the template's file is called.
        if (manuMusic) engine().instantiate(manuMusic, {0, 0, 0}, 0).setName(kMenuMusicCopy);
        else log().write("the menu has no music to play");
    }
    // Before the label is written, so that the coins granted here are in the first number shown.
    grantFirstStart(store(), startScore);
    showCoins();
}

void MenuTools::onFrame() {
    // Looked up each frame, ahead of both keys: with the setting off, neither can touch the store.
    if (!MenuSettingsSlot::settingsOf(engine()).developerKeys) return;
    if (engine().input().keyWentDown("h")) {
        // The first-start flags go as well, so the next first frame of the menu grants the
        // defaults and both sums again. If V goes down in the same frame, its coins are added
        // after the erase.
        store().eraseAll();
        if (CoinLedger* ledger = CoinLedger::of(store())) ledger->note(0, "developer erase");
        log().write("developer key: every saved key erased");
        showCoins();
    }
    if (engine().input().keyWentDown("v")) {
        addToCoins(store(), startScore, "developer coins");
        showCoins();
    }
}

void MenuTools::showCoins() {
    if (CoinsTXT) CoinsTXT->text = coinText(store().readInt(keys::Coins));
}

void MenuTools::OpenGooglePlay(std::string packageName) {
    SystemShell* shell = SystemShell::of(engine());
    const StoreLinks& links = MenuSettingsSlot::settingsOf(engine()).links;
    const std::string& package = packageName.empty() ? links.packageName : packageName;
    if (!shell) {
        log().write("no system handler for the store page of " + package);
        return;
    }
    // The shell tells whether this is Android, and the form of the store address depends on it.
    shell->openUrl(storePageAddress(links, package, shell->android()));
}

void MenuTools::RateAPP(std::string packageName) { OpenGooglePlay(std::move(packageName)); }

// Null is ignored here, in SetFalse and in ToggleObject. ReadPolicy and Ok rely on that for panels
// a scene leaves out.
void MenuTools::SetTrue(GameObject* o) {
    if (o) o->setShown(true);
}

void MenuTools::SetFalse(GameObject* o) {
    if (o) o->setShown(false);
}

void MenuTools::ToggleObject(GameObject* o) {
    if (o) o->setShown(!o->shownSelf());
}

void MenuTools::LoadLevel(std::string sceneName) { engine().loadScene(std::move(sceneName)); }

void MenuTools::LoadLevelAsync(std::string sceneName) { engine().loadSceneAsync(std::move(sceneName)); }

void MenuTools::OpenURL(std::string address) {
    if (SystemShell* shell = SystemShell::of(engine())) shell->openUrl(address);
    else log().write("no system handler for " + address);
}

void MenuTools::Exit() {
    if (SystemShell* shell = SystemShell::of(engine())) shell->quit();
    else log().write("nothing to quit to");
}

void MenuTools::AgreePolicy() {
    if (policyPanel) policyPanel->setShown(false);
    store().writeInt(keys::Agree, 1);
}

void MenuTools::DisAgreePolicy() {
    // "Agree" only says the prompt was answered: it must not come back either way.
    AgreePolicy();
    store().writeInt(keys::PolicyRefused, 1);
}

// Hides the prompt without storing an answer, so that Ok can tell it is still owed one.
void MenuTools::ReadPolicy() {
    if (policyPanel) policyPanel->setShown(false);
    SetTrue(readPolicyPanel);
    SetTrue(background_layer);
}

void MenuTools::Ok() {
    // The prompt returns only while unanswered; a player who reads the policy after answering goes
    // back to the menu without it.
    if (policyPanel && store().readInt(keys::Agree) != 1) policyPanel->setShown(true);
    SetFalse(readPolicyPanel);
    SetFalse(background_layer);
}

void MenuTools::RewardAd() {
    // The ad manager pays the coins (and refreshes the label) once the video has finished.
    if (AdService* ads = AdService::of(engine())) ads->ShowOrvexRewardedvideo();
    else log().write("no ad manager: no rewarded video to show");
}

}  // namespace crestline

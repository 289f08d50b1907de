/*
 * Carries out the main menu's smaller buttons and its title slide. Web links take their address
 * from the menu settings and go through one helper to the system shell. Scene buttons go through
 * loadBuildIndex, which checks the index against the engine's build order before it asks for a
 * load.
 */
#include "menus/menu_buttons.h"

#include "core/menu_settings.h"
#include "core/coin_text.h"
#include "core/saved_keys.h"
#include "platform/engine/debug_log.h"
#include "platform/engine/engine.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/tween.h"
#include "platform/ui/widgets.h"
#include "platform/shell/system_shell.h"

namespace crestline {

namespace {
// Without a shell the address goes to the log of the component that asked, so a press still leaves
// a trace.
void openAddress(Component& asking, const std::string& address) {
    if (SystemShell* shell = SystemShell::of(asking.engine())) shell->openUrl(address);
    else asking.log().write("no system handler for " + address);
}
}  // namespace

ClassTable ButtonsManagementScript::describe() {
    return TableBuilder<ButtonsManagementScript>()
        .field("totalCoins", &ButtonsManagementScript::totalCoins)
        .op("MoreGames", &ButtonsManagementScript::MoreGames)
        .op("RateUs", &ButtonsManagementScript::RateUs);
}

void ButtonsManagementScript::onFirstFrame() { showCoins(); }

// Reads the balance once, on the first frame and whenever it is called; it does not follow later
// changes by itself.
void ButtonsManagementScript::showCoins() {
    if (totalCoins) totalCoins->text = coinText(store().readInt(keys::Coins));
}

void ButtonsManagementScript::MoreGames() {
    openAddress(*this, MenuSettingsSlot::settingsOf(engine()).links.developerPage);
}

void ButtonsManagementScript::RateUs() {
    // Always the web page, on a phone too: the page works in any browser.
    const StoreLinks& links = MenuSettingsSlot::settingsOf(engine()).links;
    openAddress(*this, storePageAddress(links, links.packageName, /*android=*/false));
}

ClassTable ButtonsAnimation::describe() {
    return TableBuilder<ButtonsAnimation>()
        .field("title", &ButtonsAnimation::title)
        .field("title1", &ButtonsAnimation::title1);
}

void ButtonsAnimation::onFirstFrame() {
    if (!title || !title1) return;
    // The target is read once, here: if title1 moves during the slide, the title still goes to the
    // old place. Only x and y are handed on.
    Vec3 to = title1->position();
    Tween::moveTo(*title, {to.x, to.y}, Ease::Spring, kSlideSeconds, 0);
}

void loadBuildIndex(Component& asking, int buildIndex) {
    const auto& order = asking.engine().buildOrder();
    // With three scenes in the order, 0 to 2 load, while -1 and 3 are logged and leave the current
    // scene running.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(order.size())) {
        asking.log().write("no scene at build index " + std::to_string(buildIndex) + "; nothing loaded");
        return;
    }
    asking.engine().loadScene(buildIndex);
}

ClassTable BackHome::describe() { return TableBuilder<BackHome>().op("LoadHome", &BackHome::LoadHome); }

void BackHome::LoadHome() { loadBuildIndex(*this, 0); }

ClassTable IntroManager::describe() {
    return TableBuilder<IntroManager>()
        .op("LoadScene", &IntroManager::LoadScene)
        .op("OpenAssetStorePage", &IntroManager::OpenAssetStorePage);
}

void IntroManager::LoadScene(int buildIndex) { loadBuildIndex(*this, buildIndex); }

void IntroManager::OpenAssetStorePage() {
    openAddress(*this, MenuSettingsSlot::settingsOf(engine()).links.assetStorePage);
}

ClassTable DemoManager::describe() {
    return TableBuilder<DemoManager>().op("OnClickRestart", &DemoManager::OnClickRestart);
}

void DemoManager::OnClickRestart() {
    // A negative index means the running scene has no place in the build order, and loadBuildIndex
    // would refuse it.
    const int index = engine().activeSceneIndex();
    // A scene outside the build order (a test's own) is played again by its name.
    if (index < 0) engine().loadScene(engine().activeScene());
    else loadBuildIndex(*this, index);
}

}  // namespace crestline

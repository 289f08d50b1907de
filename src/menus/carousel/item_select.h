#pragma once
// The menu's carousels, one instance per list: the worlds (itemType Level) and the cars
// (itemType Car). Previous and next step through the items with the current picture in the
// middle and its neighbours beside it, a lock badge over an item not owned and its price
// below. Choosing an owned world stores it as "SelectedLevel" and opens the car carousel;
// choosing an owned car stores it as "SelectedCar", shows the loading screen and a second
// later loads "Level" + "SelectedLevel" asynchronously, the progress bar following the load.
//
// The same class carries the world buttons of a world panel (choose and buy each world by
// name) and the purchase of the current item. Every index it reads from the store or the
// scene is checked against its list: one out of range counts as 0, with one log line.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace crestline {

class AudioSource;
class Animator;
class CarFigures;
class Image;
class Slider;
class TextLabel;
class Upgrade;
struct SceneLoad;

enum class ItemType { Level = 0, Car = 1 };

class ItemSelect : public ComponentOf<ItemSelect> {
public:
    static constexpr const char* kClassName = "ItemSelect";
    static ClassTable describe();

    ItemType itemType = ItemType::Level;
    std::vector<std::string> itemIcons;  // a picture per item, in item order
    std::vector<std::string> itemNames;  // a name per item, shown on nameLabel
    TextLabel* nameLabel = nullptr;
    // A car's facts at its bought levels ("Top speed 37 km/h · climbs 42° · 541 m a tank"),
    // from the measured figures; the world carousel has neither.
    TextLabel* factsLabel = nullptr;
    CarFigures* figures = nullptr;
    std::vector<GameObject*> vehicle;    // the car previews, one per car (scene name "__vehicle")
    Image* currentItemImage = nullptr;
    Image* prevItemImage = nullptr;
    Image* nextItemImage = nullptr;
    Animator* currentAnimator = nullptr;  // states "Next" and "Prev"
    AudioSource* audioSource = nullptr;
    std::string okClip, errorClip;
    TextLabel* CurentValue = nullptr;  // the current item's price
    TextLabel* coinsTXT = nullptr;
    GameObject* shopOffer = nullptr;  // shown when coins fall short
    GameObject* lockIcon = nullptr;
    // What a current item shows only while it is locked (its price, the Buy button) and only
    // while it is owned (Select): an owned item is never offered again, a locked one never
    // offered for choosing.
    std::vector<GameObject*> whileLocked;
    std::vector<GameObject*> whileOwned;
    GameObject* nextMen = nullptr;
    GameObject* upgrade = nullptr;
    GameObject* upd = nullptr;
    GameObject* selectedVehicle = nullptr;
    GameObject* vehiclePanelHide = nullptr;
    GameObject* lodingScreen = nullptr;
    // Coins, by item. The world buttons take world n's price from index n in a world carousel
    // (as its Buy does) and from n-1 in a car carousel that carries them.
    std::vector<int> itemsPrice;
    Upgrade* upgradeItems = nullptr;  // the shop beside a car carousel, kept on the current car
    GameObject* NextButton = nullptr;
    GameObject* PrevButton = nullptr;
    GameObject* loadingPanel = nullptr;  // shown while a world button's choice settles
    Slider* slider = nullptr;            // the loading progress, 0..1
    std::vector<GameObject*> buttons;    // buy buttons of worlds 1 to 4
    std::vector<GameObject*> lockIcons;  // lock badges of worlds 1 to 4
    std::vector<GameObject*> priceTags;  // price labels of worlds 1 to 4, gone once bought

    // Browsing. Each refreshes the pictures, the badge, the price and the stored position.
    void NextCar();
    void PrevCar();
    // An owned world: stored as "SelectedLevel" at once, the car panel opens. An owned car:
    // stored as "SelectedCar", the loading screen shows and the world loads a second later.
    // Anything not owned plays the refusal sound.
    void SelectCurrent();
    // Buys the current item: coins short open the offer window and change nothing; an owned
    // item is not bought twice.
    void Buy();

    // The world buttons: choose world n when owned ("SelectedLevel" written at once, the car
    // panel a moment later), buy world n.
    void SelectDesert() { selectWorld(0); }
    void SelectCity() { selectWorld(1); }
    void SelectIce() { selectWorld(2); }
    void SelectNight() { selectWorld(3); }
    void SelectForest() { selectWorld(4); }
    void BuyCity() { buyWorld(1); }
    void BuyIce() { buyWorld(2); }
    void BuyNight() { buyWorld(3); }
    void BuyJungle() { buyWorld(4); }

    // Starts loading the named scene; each frame the bar shows the part loaded and a log line
    // says it. A scene that cannot load gives the carousel back with one log line.
    void LoadScene(std::string sceneName);

    // Scheduled a second after an owned car is chosen: loads "Level" + "SelectedLevel".
    void waitForLoading();
    // Hides the world buttons' loading overlay; for a scene to schedule.
    void hide();

    int currentIndex() const { return id_; }

    void onFirstFrame() override;
    // Coming back to the panel: what was bought or unlocked elsewhere meanwhile (the other
    // carousel, a cheat code, a prize) shows on its badges, prices and buttons.
    void onShow() override;
    void onFrame() override;

private:
    bool cars() const { return itemType == ItemType::Car; }
    int itemCount() const { return static_cast<int>(itemIcons.size()); }
    std::string ownershipKey(int index) const;
    bool owned(int index) const;
    // The index, or 0 with a log line when it is outside the items.
    int checkedIndex(int index, const char* what) const;
    void showPicture(Image* image, int index);
    void refreshLock();
    void refreshPrice();
    void refreshName();
    // The current picture slides in from the side it came from.
    void slideIn(int direction);
    void storePosition();
    void refreshWorldLocks();
    void showWorldRow(int world, bool open);
    void openOffer(int price, int coins);
    void showCoins();
    void play(const std::string& clip);
    void PlayAnim();
    void selectWorld(int world);
    Routine worldChosen(int world);
    void buyWorld(int world);
    Routine followLoad(std::shared_ptr<const SceneLoad> load);

    int id_ = 0;
    Vec3 currentHome_{};  // the current picture's place in its panel
    bool canAnim_ = false;
    bool animaState_ = false;
};

}  // namespace crestline

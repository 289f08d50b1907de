#pragma once
// The list-style world and car screens: a scrolling list whose centred entry (told by a
// CurrentSelected on each entry) is chosen with Select and whose entries are bought by index
// with Buy(num). LevelSelect works on worlds ("Level" + i, "SelectedLevel"), CarSelect on cars
// ("Car" + i, "SelectedCar"). Indices from buttons and entries are checked against the lists:
// one out of range buys and chooses nothing, with one log line.

#include <string>
#include <vector>

#include "platform/engine/component.h"

namespace crestline {

class TextLabel;

// What the two screens share; each fixes its keys.
class ListSelect : public Component {
public:
    int id = 0;  // the centred entry
    TextLabel* CoinsTXT = nullptr;
    std::vector<int> priceList;
    std::vector<GameObject*> levelTexts;  // price labels, by index
    std::vector<GameObject*> locks;       // lock badges, by index
    GameObject* shop = nullptr;           // shown when coins fall short
    GameObject* nextMenu = nullptr;
    GameObject* currentMenu = nullptr;

    // An owned centred entry is chosen: stored, the next menu shown, this one hidden.
    void Select();
    // With the centred entry owned: chooses it (or entry num, when that one is owned too).
    // Otherwise buys entry num unless it is owned already; coins short open the shop.
    void Buy(int num);

protected:
    virtual std::string ownershipKey(int index) const = 0;
    virtual std::string_view selectedKey() const = 0;
    bool owned(int index) const;
    void hideOwnedBadges();
    void choose(int index);
};

template <class T>
void listSelectTable(TableBuilder<T>& t) {
    t.field("id", &ListSelect::id)
        .field("CoinsTXT", &ListSelect::CoinsTXT)
        .field("priceList", &ListSelect::priceList)
        .field("levelTexts", &ListSelect::levelTexts)
        .field("locks", &ListSelect::locks)
        .field("shop", &ListSelect::shop)
        .field("nextMenu", &ListSelect::nextMenu)
        .field("currentMenu", &ListSelect::currentMenu)
        .op("Buy", &ListSelect::Buy)
        .op("Select", &ListSelect::Select);
}

class LevelSelect : public ComponentOf<LevelSelect, ListSelect> {
public:
    static constexpr const char* kClassName = "LevelSelect";
    static ClassTable describe();

    void SetLevelID(int num) { id = num; }
    // World 0 is owned whatever the store held; badges of owned worlds hide, prices show.
    void onFirstFrame() override;

protected:
    std::string ownershipKey(int index) const override;
    std::string_view selectedKey() const override;
};

class CarSelect : public ComponentOf<CarSelect, ListSelect> {
public:
    static constexpr const char* kClassName = "CarSelect";
    static ClassTable describe();

    void SetCarID(int num) { id = num; }
    // Badges of owned cars hide.
    void onFirstFrame() override;

protected:
    std::string ownershipKey(int index) const override;
    std::string_view selectedKey() const override;
};

// On each entry of a scrolling list: within 100 canvas points of the centre point the list's
// centred entry becomes this one.
class CurrentSelected : public ComponentOf<CurrentSelected> {
public:
    static constexpr const char* kClassName = "CurrentSelected";
    static ClassTable describe();

    int id = 0;
    GameObject* centerPoint = nullptr;
    CarSelect* carSelect = nullptr;
    LevelSelect* levelSelect = nullptr;

    void onFrame() override;

private:
    float Dist = 0;
};

}  // namespace crestline

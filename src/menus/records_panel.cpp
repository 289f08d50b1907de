/*
 * Fills the records table with a row for each world and car pair that has at least one run.
 * Refresh reads the records from the saved progress, writes them into the row objects from the top
 * and hides the rows left over. The ghost toggle sits on the same panel: Refresh sets it from the
 * store and SetShowGhost writes it back.
 */
#include "menus/records_panel.h"

#include <cmath>
#include <cstdio>

#include "core/run_statistics.h"
#include "core/coin_text.h"
#include "core/saved_keys.h"
#include "platform/engine/game_object.h"
#include "platform/store/saved_progress.h"
#include "platform/ui/widgets.h"

namespace crestline {

namespace {
constexpr int kWorlds = 5;

// An index past the end of the list still gets a label: with two world names, index 3 gives "World
// 3".
std::string nameOf(const std::vector<std::string>& names, int index, const char* kind) {
    if (index >= 0 && static_cast<std::size_t>(index) < names.size()) return names[static_cast<std::size_t>(index)];
    return std::string(kind) + " " + std::to_string(index);
}
}  // namespace

ClassTable RecordsPanel::describe() {
    return TableBuilder<RecordsPanel>()
        .field("rows", &RecordsPanel::rows)
        .field("worldNames", &RecordsPanel::worldNames)
        .field("carNames", &RecordsPanel::carNames)
        .field("emptyText", &RecordsPanel::emptyText)
        .field("ghostToggle", &RecordsPanel::ghostToggle)
        .op("Refresh", &RecordsPanel::Refresh)
        .op("SetShowGhost", &RecordsPanel::SetShowGhost);
}

std::string RecordsPanel::clockText(float seconds) {
    // Part seconds are dropped and negative times count as 0. For example 3725.9 becomes 3725 and
    // reads "1:02:05", while 59.9 reads "0:59".
    auto total = static_cast<long long>(std::floor(std::max(0.f, seconds)));
    char text[32];
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    else std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
    return text;
}

void RecordsPanel::Refresh() {
    std::size_t row = 0;
    for (int world = 0; world < kWorlds; ++world) {
        for (int car = 0; car < kRecordedCars; ++car) {
            CarRecords r = recordsOf(store(), world, car);
            if (r.runs <= 0) continue;
            // Once the rows are used up, further records are left out. The break ends only the car
            // loop, but later worlds stop at this same test.
            if (row >= rows.size()) break;
            GameObject* line = rows[row++];
            if (!line) continue;
            line->setShown(true);
            const std::string cells[] = {nameOf(worldNames, world, "World") + " \u00b7 " + nameOf(carNames, car, "Car"),
                                         std::to_string(r.bestDistance) + " m",
                                         std::to_string(r.runs),
                                         coinText(r.coins),
                                         std::to_string(r.crashes),
                                         std::to_string(r.fuelCans),
                                         clockText(r.seconds)};
            std::size_t cell = 0;
            // Cells go to the labels in child order, so the order of a row's children sets its
            // columns. Children without a TextLabel are skipped and use up no cell.
            for (GameObject* child : line->children())
                if (auto* label = child->get<TextLabel>(); label && cell < std::size(cells)) label->text = cells[cell++];
        }
    }
    for (std::size_t i = row; i < rows.size(); ++i)
        if (rows[i]) rows[i]->setShown(false);
    if (emptyText) emptyText->object().setShown(row == 0);
    // The store holds the opposite of the toggle: kYes means hidden, so the toggle is on for any
    // other value. SetShowGhost turns it round the same way.
    if (ghostToggle) ghostToggle->isOn = store().readInt(keys::HideGhost) != keys::kYes;
}

void RecordsPanel::SetShowGhost() {
    if (ghostToggle) store().writeInt(keys::HideGhost, ghostToggle->isOn ? 0 : keys::kYes);
}

}  // namespace crestline

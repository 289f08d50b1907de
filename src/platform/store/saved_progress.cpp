/*
 * Holds typed values by key in an ordered map, with a small table of recent lookups in front that
 * reads and writes share. A write marks its entry dirty, and takeChanges turns the dirty entries,
 * the forgotten keys and the erase flag into one batch while resetting them. The table keeps raw
 * pointers into the map, so code that adds or erases entries has to call forgetLookups. Even const
 * reads change the table, and nothing here locks, so calls from several threads need outside
 * synchronisation.
 */
#include "platform/store/saved_progress.h"

#include <utility>

namespace crestline {

const SavedProgress::Entries::value_type* SavedProgress::lookup(std::string_view key) const {
    // The length and the first and last letters keep the keys a frame asks after apart.
    const std::size_t hash = key.empty() ? 0 : key.size() + static_cast<unsigned char>(key.front()) + 2 * static_cast<unsigned char>(key.back());
    // "coins" gives 5 + 99 + 2 * 115 = 334, and 334 % 32 is slot 14. Another key landing there
    // takes the slot over; since the whole key is compared, a clash costs a map search, not a
    // wrong answer.
    RecentEntries::Slot& slot = recent_.slots[hash % recent_.slots.size()];
    if (slot.used && slot.key == key) return slot.entry;
    auto it = entries_.find(key);
    slot.used = true;
    slot.key.assign(key);
    slot.entry = it == entries_.end() ? nullptr : &*it;  // a map's entries stay put until erased
    return slot.entry;
}

void SavedProgress::forgetLookups() const {
    for (RecentEntries::Slot& s : recent_.slots) s.used = false;
}

int SavedProgress::readInt(std::string_view key, int fallback) const {
    const auto* found = lookup(key);
    if (!found) return fallback;
    // Types are not converted: a float 2.0 stored under the key gives the fallback here, not 2.
    if (auto* v = std::get_if<int>(&found->second.value)) return *v;
    return fallback;
}

float SavedProgress::readFloat(std::string_view key, float fallback) const {
    const auto* found = lookup(key);
    if (!found) return fallback;
    if (auto* v = std::get_if<float>(&found->second.value)) return *v;
    return fallback;
}

std::string SavedProgress::readText(std::string_view key) const {
    const auto* found = lookup(key);
    if (!found) return {};
    if (auto* v = std::get_if<std::string>(&found->second.value)) return *v;
    return {};
}

template <class V>
void SavedProgress::write(std::string_view key, V&& value) {
    const Entries::value_type* found = lookup(key);
    // The store's own entry, found through the lookup that reads share.
    if (!found) {
        entries_.emplace(std::string(key), Entry{});
        forgetLookups();  // one of them may remember the key as absent
        found = lookup(key);
    }
    Entry& e = const_cast<Entry&>(found->second);
    using Stored = std::conditional_t<std::is_same_v<std::decay_t<V>, std::string_view>, std::string, std::decay_t<V>>;
    // A text arrives as a string_view but is stored as std::string, hence Stored. When the key
    // held another type, the branch below replaces the value and its type.
    if (auto* same = std::get_if<Stored>(&e.value)) *same = value;  // reuses a text's buffer
    else e.value = Stored(value);
    // dirtyCount_ counts entries, not writes: three writes to one key between flushes add 1.
    if (!e.dirty) {
        e.dirty = true;
        ++dirtyCount_;
    }
    // Written again after it was forgotten: the write is what the file is to hold.
    if (!forgotten_.empty()) std::erase(forgotten_, key);
}

void SavedProgress::forget(std::string_view key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (it->second.dirty) --dirtyCount_;
    // The slots must be cleared before the erase, or one could go on pointing at the freed entry.
    forgetLookups();
    entries_.erase(it);
    forgotten_.emplace_back(key);
}

void SavedProgress::writeInt(std::string_view key, int value) { write(key, value); }
void SavedProgress::writeFloat(std::string_view key, float value) { write(key, value); }
void SavedProgress::writeText(std::string_view key, std::string_view value) { write(key, value); }

void SavedProgress::eraseAll() {
    forgetLookups();
    entries_.clear();
    dirtyCount_ = 0;
    // The erase flag covers keys forgotten earlier. A write after this is marked dirty as usual,
    // so the next batch says erase first, then write.
    forgotten_.clear();
    erasedAll_ = true;
}

SavedProgress::Changes SavedProgress::takeChanges() {
    Changes changes;
    changes.erasedAll = erasedAll_;
    erasedAll_ = false;
    changes.forgotten = std::exchange(forgotten_, {});
    // The erase flag and forgotten keys are taken before this return, as they can be all that
    // changed; it spares a walk over the whole map.
    if (dirtyCount_ == 0) return changes;
    changes.written.reserve(dirtyCount_);
    for (auto& [key, entry] : entries_) {
        if (!entry.dirty) continue;
        entry.dirty = false;
        // The value is copied because the entry stays readable. With the marks cleared, the batch
        // is the only record of what is still unsaved.
        changes.written.emplace_back(key, entry.value);
    }
    dirtyCount_ = 0;
    return changes;
}

void SavedProgress::load(std::vector<std::pair<std::string, StoredValue>> entries) {
    forgetLookups();
    // A repeated key keeps its last value. dirtyCount_ is not adjusted for replaced entries, so
    // this belongs before the first write.
    for (auto& [key, value] : entries) entries_[key] = Entry{std::move(value), false};
}

std::vector<std::pair<std::string, StoredValue>> SavedProgress::snapshot() const {
    std::vector<std::pair<std::string, StoredValue>> out;
    out.reserve(entries_.size());
    for (auto& [key, entry] : entries_) out.emplace_back(key, entry.value);
    return out;
}

}  // namespace crestline

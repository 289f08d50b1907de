#pragma once
// Room platform/store: the saved progress in memory (this header) and in its SQLite file
// (progress_file.h); the SQLite side is in detail/, private to the room.
//
// The saved-progress store in memory: case-sensitive text keys to a 32-bit signed integer, a
// 32-bit float or a text. Reads never fail: an absent key, or a key holding another type,
// reads as 0, 0.0 or the empty text (or the default given). Every write is visible to every
// later read at once; persisting it (progress_file.h) is deferred and happens off the frame.
//
// Writing an existing key does not allocate, so per-frame position writes stay cheap.

#include <array>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace crestline {

using StoredValue = std::variant<int, float, std::string>;

class SavedProgress {
public:
    int readInt(std::string_view key, int fallback = 0) const;
    void writeInt(std::string_view key, int value);
    float readFloat(std::string_view key, float fallback = 0.f) const;
    void writeFloat(std::string_view key, float value);
    std::string readText(std::string_view key) const;
    void writeText(std::string_view key, std::string_view value);
    void eraseAll();

    // ---- for persistence and the report
    // What changed since the last call: whether everything was erased first, the keys
    // forgotten since, then every key written since, with its value now.
    struct Changes {
        bool erasedAll = false;
        std::vector<std::string> forgotten;
        std::vector<std::pair<std::string, StoredValue>> written;
        bool empty() const { return !erasedAll && forgotten.empty() && written.empty(); }
    };
    Changes takeChanges();
    bool dirty() const { return erasedAll_ || dirtyCount_ > 0 || !forgotten_.empty(); }
    // Fills the store from disk at start; marks nothing dirty.
    void load(std::vector<std::pair<std::string, StoredValue>> entries);
    // Drops a key that was loaded with a value the game cannot use, so that it reads as
    // absent; the file drops it at the next flush. Not one of the game's operations.
    void forget(std::string_view key);
    // Every key and value, keys in byte order.
    std::vector<std::pair<std::string, StoredValue>> snapshot() const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        StoredValue value;
        bool dirty = false;
    };
    template <class V>
    void write(std::string_view key, V&& value);
    using Entries = std::map<std::string, Entry, std::less<>>;
    // The key's entry, or null: the car's position, the coins and the settings the frame
    // asks after are read and written every frame, and a key asked after lately (there or
    // absent) is answered again with one comparison.
    const Entries::value_type* lookup(std::string_view key) const;
    void forgetLookups() const;

    Entries entries_;
    // Keys asked after lately, each in the slot its key falls in, with their entries (null:
    // absent). A copy starts with none (they would point into the other store).
    struct RecentEntries {
        struct Slot {
            std::string key;
            const Entries::value_type* entry = nullptr;
            bool used = false;
        };
        std::array<Slot, 32> slots{};
        RecentEntries() = default;
        RecentEntries(const RecentEntries&) {}
        RecentEntries& operator=(const RecentEntries&) {
            for (Slot& s : slots) s.used = false;
            return *this;
        }
    };
    mutable RecentEntries recent_;
    std::size_t dirtyCount_ = 0;
    bool erasedAll_ = false;
    std::vector<std::string> forgotten_;
};

}  // namespace crestline

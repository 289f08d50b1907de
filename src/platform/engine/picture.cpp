/*
 * Stores pictures by name, each with a revision number that lets a reader notice a replaced
 * picture.
 */
#include "platform/engine/picture.h"

namespace crestline {

void PictureBank::put(const std::string& name, Picture picture) {
    Entry& e = entries_[name];
    e.picture = std::move(picture);
    // The counter is shared by all names, so a name removed and put again still gets a new
    // revision.
    e.revision = nextRevision_++;
}

void PictureBank::remove(std::string_view name) {
    if (auto it = entries_.find(name); it != entries_.end()) entries_.erase(it);
}

const Picture* PictureBank::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second.picture;
}

std::uint64_t PictureBank::revision(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? 0 : it->second.revision;
}

}  // namespace crestline

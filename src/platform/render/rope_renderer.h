#pragma once
// A rope drawn as one smooth line through its links: every child of the rope's object is a
// link, in sibling order, and the line bends through the links' centres as a curve, reaching
// half a link past the first and the last. The picture is laid along the line, repeating
// every `repeatLength` world units, and across its width. A rope of any length is a few
// triangles per link, drawn in one batch per piece.
//
// Split at a link, the line comes apart there: the link itself is no longer drawn, and the
// links on either side are drawn as separate pieces from then on. A hidden link is a gap in
// the line as well. Each piece is drawn from its own links alone, wherever the others went; a
// piece of one link is as long as a link of the whole rope was.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/drawables.h"

namespace crestline {

class RopeRenderer : public ComponentOf<RopeRenderer, Drawable> {
public:
    static constexpr const char* kClassName = "RopeRenderer";
    static ClassTable describe();

    std::string picture = "rope";  // along the rope left to right, across it top to bottom
    float width = 0.25f;           // world units
    float repeatLength = 0.5f;     // world units of rope one copy of the picture covers
    Color color{1, 1, 1, 1};
    int smoothing = 4;             // curve pieces between two neighbouring links where it bends

    // Splits the line at this link of the rope (a child of this object); false, and nothing
    // changes, for anything else. With a new material per piece, each piece's picture starts
    // afresh at its first link; without, it stays where it lay on the whole rope.
    bool split(const GameObject& link, bool newMaterialPerPiece);
    // The same for the link of that name among this rope's own links (so two ropes whose
    // links share names never split each other); the first such link when names repeat.
    bool split(std::string_view linkName, bool newMaterialPerPiece);
    // The pieces the line is drawn in now: runs of shown, unsplit links.
    std::size_t pieceCount() const;
    bool isSplitAt(const GameObject& link) const;

    void draw(WorldPainter& painter) const override;
    std::optional<WorldBox> drawnBox() const override;

private:
    struct Cut {
        std::uint64_t link;
        bool restartPicture;
    };
    const Cut* cutAt(const GameObject& link) const;
    // Calls piece(first, count, pictureStart) for each run of drawn links, in order.
    template <class F>
    void eachPiece(F&& piece) const;
    // How far apart neighbouring links are on the whole rope, world units: measured while it
    // is whole (the middle one of the distances, so one link pulled far before it broke does
    // not count), and kept from the first split on, when its pieces go their own ways.
    float spacing() const;
    float measuredSpacing() const;

    std::vector<Cut> cuts_;
    float splitSpacing_ = 0;
};

}  // namespace crestline

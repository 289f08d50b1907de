// Ropes and what hangs from them.
#include "art/art_parts.h"

namespace crestline::art {

using namespace paint;

Picture ropeStrip() {
    // Laid along the rope, repeating sideways: every strand leaves the right edge where the
    // next copy's enters on the left. Long, so that a crate's rope takes one or two copies:
    // the rope's drawing is cut where each copy ends.
    const int w = 512, h = 32;
    Sheet s(w, h, 4);
    Color hemp = hex(0xb88a4e);
    s.fill(Contour{{0, 0}, {w, 0}, {w, h}, {0, h}}, linear({0, 0}, tone(hemp, -0.35f), {0, h}, tone(hemp, -0.45f)));
    s.fill(Contour{{0, 3}, {w, 3}, {w, h - 4}, {0, h - 4}}, linear({0, 3}, tone(hemp, 0.25f), {0, h - 4}, tone(hemp, -0.2f)));
    // The twist: a strand every 16 pixels, leaning forwards.
    for (int x = -32; x <= w + 32; x += 16) {
        s.line({static_cast<float>(x), h - 2.f}, {x + 18.f, 2}, 3.5f, withAlpha(tone(hemp, -0.5f), 0.8f));
        s.line({x + 4.f, h - 6.f}, {x + 16.f, 7}, 2, withAlpha(tone(hemp, 0.45f), 0.55f));
    }
    return s.finish();
}

Picture crate() {
    const int size = 128;
    Sheet s(size, size, 4);
    Color wood = hex(0xb5763a), dark = hex(0x4a2a12);
    s.fill(roundRect(4, 4, 120, 120, 8), dark);
    s.fill(roundRect(10, 10, 108, 108, 5), linear({0, 10}, tone(wood, 0.15f), {0, 118}, tone(wood, -0.15f)));
    // Planks, then the frame and the brace across them.
    for (float y : {37.f, 64.f, 91.f}) s.line({12, y}, {116, y}, 2.5f, withAlpha(dark, 0.6f));
    s.line({22, 106}, {106, 22}, 14, dark);
    s.line({22, 106}, {106, 22}, 9, tone(wood, 0.05f));
    for (float y : {10.f, 104.f}) {
        s.fill(roundRect(10, y, 108, 14, 3), dark);
        s.fill(roundRect(12, y + 2, 104, 9, 2), tone(wood, 0.2f));
    }
    for (Vec2 nail : {Vec2{17, 17}, Vec2{111, 17}, Vec2{17, 111}, Vec2{111, 111}}) s.fill(circle(nail, 3.5f), hex(0x2b2b2b));
    // A gold stamp: there is a prize inside.
    s.fill(circle({64, 64}, 20), withAlpha(dark, 0.7f));
    s.fill(circle({64, 64}, 16), radial({58, 58}, 24, hex(0xffe27a), hex(0xe79a12)));
    return s.finish();
}

}  // namespace crestline::art

namespace crestline::art {

Picture swipeHint() {
    // A white hand, its index finger's tip at the top middle of the picture, with speed lines
    // trailing to its left: the finger that cuts the rope it crosses.
    const int size = 192;
    Sheet s(size, size, 4);
    const Color outline = hex(0x1b2233), skin = hex(0xffffff);
    for (float y : {70.f, 92.f, 114.f}) s.line({20, y}, {58, y}, 7, withAlpha(hex(0xffffff), 0.75f));
    auto hand = [&](float grow, Color c) {
        s.fill(roundRect(84 - grow, 8 - grow, 28 + 2 * grow, 100 + 2 * grow, 14 + grow), c);    // the index finger
        s.fill(roundRect(74 - grow, 84 - grow, 86 + 2 * grow, 80 + 2 * grow, 26 + grow), c);   // the palm
        for (float x : {121.f, 141.f}) s.fill(circle({x, 92}, 13 + grow), c);                  // the folded fingers
        s.fill(capsule({80, 128}, {58, 100}, 24 + 2 * grow), c);                                 // the thumb
        s.fill(roundRect(86 - grow, 156 - grow, 64 + 2 * grow, 30 + 2 * grow, 8 + grow), c);  // the wrist
    };
    hand(5, outline);
    hand(0, skin);
    s.line({98, 86}, {98, 100}, 2.5f, withAlpha(outline, 0.4f));
    s.fill(ellipse({98, 22}, 8, 6), withAlpha(hex(0xd9e4f5), 0.9f));
    return s.finish();
}

}  // namespace crestline::art

#include "Gamepads.h"

namespace {
// The root menu quits on its back key at once: no pad button leads there,
// so a pad player leaves through the menu's last option.
bool back_by_east(PadScreen s) { return s != PadScreen::root; }
bool back_by_start(PadScreen s) { return s == PadScreen::play; }
} // namespace

void steer_by_stick(PadState& pad, int x, int y) {
    constexpr int kDeadZone = 8192;
    pad.left |= x < -kDeadZone;
    pad.right |= x > kDeadZone;
    pad.up |= y < -kDeadZone;
    pad.down |= y > kDeadZone;
}

void PadKeys::enter(PadScreen shown) {
    if (shown == screen_) return;
    screen_ = shown;
    for (int n = 0; n < kPads; ++n) {
        stale_[n].south |= held_[n].south;
        stale_[n].east |= held_[n].east;
        stale_[n].start |= held_[n].start;
    }
}

void PadKeys::wanted(const PadState* pads, int count, bool* keys) {
    for (int k = 0; k < kKeys; ++k)
        keys[k] = false;
    if (count > kPads) count = kPads;
    for (int n = 0; n < kPads; ++n) {
        const PadState now = n < count ? pads[n] : PadState{};
        PadState& stale = stale_[n];
        stale.south &= now.south;
        stale.east &= now.east;
        stale.start &= now.start;
        held_[n] = now;
        if (n >= count) continue;
        // In play pad 1 steers boat 1 and pad 2 boat 2; a third steers none.
        const DirectionKeys* way = &controls_.menus;
        if (screen_ == PadScreen::play) way = n < 2 ? &controls_.players[n] : nullptr;
        if (way) {
            keys[way->up] |= now.up;
            keys[way->down] |= now.down;
            keys[way->right] |= now.right;
            keys[way->left] |= now.left;
        }
        keys[controls_.choose] |= now.south && !stale.south;
        keys[controls_.back] |= back_by_east(screen_) && now.east && !stale.east;
        keys[controls_.back] |= back_by_start(screen_) && now.start && !stale.start;
    }
}

void PadKeys::removed(int n) {
    for (; n >= 0 && n + 1 < kPads; ++n) {
        held_[n] = held_[n + 1];
        stale_[n] = stale_[n + 1];
    }
    held_[kPads - 1] = stale_[kPads - 1] = PadState{};
}

void KeyMerge::keyboard_event(int scancode) {
    const int code = scancode & 0x7f;
    if (code < kKeys) keyboard_[code] = (scancode & 0x80) == 0;
}

void KeyMerge::take_keys_as_held() {
    for (int k = 0; k < kKeys; ++k)
        keyboard_[k] = keys_[k] != 0;
}

void KeyMerge::apply(const bool* wanted) {
    for (int k = 0; k < kKeys; ++k) {
        // Set by us a pass ago and now clear: the library let the key go,
        // with or without a word (it does so when the window loses focus).
        if (pads_[k] && !keys_[k]) keyboard_[k] = false;
        if (wanted[k]) {
            if (!keys_[k]) keys_[k] = 1;
            pads_[k] = true;
        } else if (pads_[k]) {
            pads_[k] = false;
            if (!keyboard_[k]) keys_[k] = 0;
            // The driver may set a key a moment before telling us of it: a
            // clear that fell between the two is undone a pass later.
            recheck_[k] = true;
        } else if (recheck_[k]) {
            recheck_[k] = false;
            if (keyboard_[k] && !keys_[k]) keys_[k] = 1;
        }
    }
}

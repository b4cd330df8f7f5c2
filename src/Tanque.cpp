#include "Tanque.h"

// Turns on where it stands, not on crossing a limit.
void Tanque::Movimento() {
    if (y <= 20) {
        vy = static_cast<short>(-vy);
        sx = 31;
    }
    if (y > 469) {
        vy = static_cast<short>(-vy);
        sx = 0;
    }
    y = static_cast<short>(y + vy);
}

// The sprites the game mode hangs above actors by kind: carts, falcons, wargs, status
// marks, emotion and message bubbles.
#pragma once

#include <string>

struct SSpriteEffectKind {
    std::string sprite;
    std::string action;
    int effectKind; // sent with the owner (message 22)
    int actionIndex;
};

// The row of a kind; kinds without a row of their own (and any number outside 0..67)
// show the plain message sheet with effect kind 0 and action 0.
SSpriteEffectKind GetSpriteEffectKind(int kind);

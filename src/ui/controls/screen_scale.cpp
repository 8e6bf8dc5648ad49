/*
 * Multiplies before the integer division, so 15 on a 600-line screen gives 18.
 */
#include "ui/controls/screen_scale.h"

#include "app/mode.h"

int ScaleToScreenHeight(int pixels) { return pixels * ModeScreenHeight() / 480; }

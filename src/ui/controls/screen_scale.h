// Heights given for a 480-line screen, scaled to the current screen.
#pragma once

int ScaleToScreenHeight(int pixels);

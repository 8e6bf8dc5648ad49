// The HUD, chat, map, navigation and replay windows hand the window factory their classes.
#pragma once

// Called once at start-up, before the first window is made.
void RegisterHudWindowClasses();

// The item windows hand the window factory their classes.
#pragma once

// Called once at start-up, before the first window is made.
void RegisterItemWindowClasses();

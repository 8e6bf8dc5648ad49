// Registers the window classes of the framework and of every window family, as start-up does
// (the controls' classes stay with the tests that want them).
#pragma once

void RegisterGameWindowFamilies();

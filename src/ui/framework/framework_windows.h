// The window classes of the window framework itself, registered with the window factory.
#pragma once

// Called once at start-up, before the first window is made.
void RegisterFrameworkWindowClasses();

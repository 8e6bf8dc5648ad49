// The window classes of the controls that the window factory makes by window id.
#pragma once

void RegisterControlWindowClasses();

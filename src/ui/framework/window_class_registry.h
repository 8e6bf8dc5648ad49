// The window classes the factory can make, by class name. Each window subsystem
// registers its classes at start-up; a class that nobody registered is made as a
// placeholder frame window, so that every factory row makes a window.
#pragma once

#include <string>

class UIWindow;

// Makes a window of a class; `argument` is the row's constructor argument (0 when none).
using WindowClassMaker = UIWindow* (*)(int argument);

void RegisterWindowClass(const char* className, WindowClassMaker maker);
// A new window of the class: the registered one, else a placeholder.
UIWindow* MakeWindowOfClass(const char* className, int argument);
// Forgets every registration (tests).
void ClearWindowClasses();

// What makes the window of a class nobody registered: a UIPlaceholderWnd unless another
// maker is installed (tests install a recording one; null: back to the plain one).
using PlaceholderMaker = UIWindow* (*)(const std::string& className, int argument);
void SetPlaceholderMaker(PlaceholderMaker maker);

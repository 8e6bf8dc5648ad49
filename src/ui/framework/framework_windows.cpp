/*
 * Registers the framework's window class by name, with a maker that ignores its integer argument.
 */
#include "ui/framework/framework_windows.h"

#include "ui/framework/ui_render_target_wnd.h"
#include "ui/framework/window_class_registry.h"

namespace {

template <class T> UIWindow* Make(int) { return new T(); }

} // namespace

void RegisterFrameworkWindowClasses() { RegisterWindowClass("UIRenderTargetWnd", Make<UIRenderTargetWnd>); }

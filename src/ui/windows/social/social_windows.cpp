#include "ui/windows/social/social_windows.h"

#include "ui/framework/window_class_registry.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"

namespace {

template <class T> UIWindow* Make(int) { return new T(); }

} // namespace

void RegisterSocialWindowClasses() { RegisterWindowClass("UINewSelectCharWnd", Make<UINewSelectCharWnd>); }

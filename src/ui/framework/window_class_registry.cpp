/*
 * Keeps a map from class name to maker function and makes windows through it, falling back to a
 * placeholder for unknown names.
 */
#include "ui/framework/window_class_registry.h"

#include <map>

#include "ui/framework/ui_placeholder_wnd.h"

namespace {

PlaceholderMaker g_placeholderMaker = nullptr;

std::map<std::string, WindowClassMaker>& Classes() {
    // Built at the first call, so registration also works from static initialisers of other source
    // files.
    static std::map<std::string, WindowClassMaker> classes;
    return classes;
}

} // namespace

void RegisterWindowClass(const char* className, WindowClassMaker maker) {
    if (className != nullptr && maker != nullptr) {
        // Registering a name again replaces its earlier maker.
        Classes()[className] = maker;
    }
}

UIWindow* MakeWindowOfClass(const char* className, int argument) {
    const std::string name = className != nullptr ? className : "";
    auto found = Classes().find(name);
    if (found != Classes().end()) {
        return found->second(argument);
    }
    if (g_placeholderMaker != nullptr) {
        return g_placeholderMaker(name, argument);
    }
    return new UIPlaceholderWnd(name, argument);
}

void ClearWindowClasses() { Classes().clear(); }

void SetPlaceholderMaker(PlaceholderMaker maker) { g_placeholderMaker = maker; }

/*
 * Makes the window classes of five groups known by calling their registration functions in turn,
 * the framework's first, then the four game families.
 */
#include "support/window_families.h"

#include "ui/framework/framework_windows.h"
#include "ui/windows/general/general_windows.h"
#include "ui/windows/hud/hud_windows.h"
#include "ui/windows/items/item_windows.h"
#include "ui/windows/social/social_windows.h"

void RegisterGameWindowFamilies() {
    RegisterFrameworkWindowClasses();
    RegisterGeneralWindowClasses();
    RegisterHudWindowClasses();
    RegisterSocialWindowClasses();
    RegisterItemWindowClasses();
}

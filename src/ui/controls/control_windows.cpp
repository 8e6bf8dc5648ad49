/*
 * Registers makers for three control windows under their class names.
 */
#include "ui/controls/control_windows.h"

#include "ui/controls/ui_candidate_wnd.h"
#include "ui/controls/ui_composition_wnd.h"
#include "ui/controls/ui_key_stroke_wnd.h"
#include "ui/framework/window_class_registry.h"

namespace {

// One template serves all three classes; the int argument is ignored and each call makes a new
// object.
template <class T> UIWindow* Make(int) { return new T(); }

} // namespace

void RegisterControlWindowClasses() {
    RegisterWindowClass("UICandidateWnd", Make<UICandidateWnd>);
    RegisterWindowClass("UICompositionWnd", Make<UICompositionWnd>);
    RegisterWindowClass("UIKeyStrokeWnd", Make<UIKeyStrokeWnd>);
}

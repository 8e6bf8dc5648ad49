#include "ui/framework/windows/framework_windows.h"

#include "ui/framework/ui_render_target_wnd.h"
#include "ui/framework/window_class_registry.h"
#include "ui/framework/windows/small_frame_wnds.h"
#include "ui/framework/windows/ui_chat_room_wnd.h"
#include "ui/framework/windows/ui_mer_info_wnd.h"
#include "ui/framework/windows/ui_monster_info_wnd.h"

namespace {

template <class T> UIWindow* Make(int) { return new T(); }

} // namespace

void RegisterFrameworkWindowClasses() {
    RegisterWindowClass("UIChatRoomWnd", Make<UIChatRoomWnd>);
    RegisterWindowClass("UIEmotionWnd", Make<UIEmotionWnd>);
    RegisterWindowClass("UIMerInfoWnd", Make<UIMerInfoWnd>);
    RegisterWindowClass("UIMonsterInfoWnd", Make<UIMonsterInfoWnd>);
    RegisterWindowClass("UIMinimapZoomWnd", Make<UIMinimapZoomWnd>);
    RegisterWindowClass("UINotifyLevelUpWnd", Make<UINotifyLevelUpWnd>);
    RegisterWindowClass("UINotifyJobLevelUpWnd", Make<UINotifyJobLevelUpWnd>);
    RegisterWindowClass("UINotifyQuestWnd", Make<UINotifyQuestWnd>);
    RegisterWindowClass("UIRenderTargetWnd", Make<UIRenderTargetWnd>);
    RegisterWindowClass("UInCash_CallWnd", Make<UInCash_CallWnd>);
    RegisterWindowClass("UInQuest_CallWnd", Make<UInQuest_CallWnd>);
}

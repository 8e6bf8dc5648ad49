/*
 * Ties window class names to functions that build the windows, so that a window can be made from a
 * string where its C++ type is not known. Registration itself builds nothing: it hands over the
 * functions, and a constructor runs when one of them is called. Each of these functions takes one
 * int, which the recording window passes to its constructor and the template drops.
 * RegisterFrameworkWindowClasses has to run before these names can be looked up.
 */
#include "ui/framework/windows/framework_windows.h"

#include "ui/framework/ui_render_target_wnd.h"
#include "ui/framework/window_class_registry.h"
#include "ui/framework/windows/prompt_wnds.h"
#include "ui/framework/windows/small_frame_wnds.h"
#include "ui/framework/windows/ui_chat_room_wnd.h"
#include "ui/framework/windows/ui_homun_info_wnd.h"
#include "ui/framework/windows/ui_login_wnd.h"
#include "ui/framework/windows/ui_make_char_wnd.h"
#include "ui/framework/windows/ui_mer_info_wnd.h"
#include "ui/framework/windows/ui_monster_info_wnd.h"
#include "ui/framework/windows/ui_notice_wnd.h"
#include "ui/framework/windows/ui_pet_info_wnd.h"
#include "ui/framework/windows/ui_replay_control_wnd.h"
#include "ui/framework/windows/ui_replay_rec_control_wnd.h"
#include "ui/framework/windows/ui_select_replay_data_wnd.h"
#include "ui/framework/windows/ui_select_server_wnd.h"

namespace {

// T needs a default constructor and must derive from UIWindow, since the new object is returned as
// a pointer to that base. The caller gets a raw pointer; nothing here deletes it.
template <class T> UIWindow* Make(int) { return new T(); }

// The recording window starts in the mode the factory hands over (1 while recording).
UIWindow* MakeRecordingWindow(int mode) { return new UIReplayRECControlWnd(mode); }

} // namespace

void RegisterFrameworkWindowClasses() {
    // The compiler can't check a string against its type, so a misspelt name still builds; keep
    // both halves of a line alike.
    RegisterWindowClass("UIChatRoomWnd", Make<UIChatRoomWnd>);
    RegisterWindowClass("UIEmotionWnd", Make<UIEmotionWnd>);
    RegisterWindowClass("UIHomunInfoWnd", Make<UIHomunInfoWnd>);
    RegisterWindowClass("UIMerInfoWnd", Make<UIMerInfoWnd>);
    RegisterWindowClass("UIPetInfoWnd", Make<UIPetInfoWnd>);
    RegisterWindowClass("UIMonsterInfoWnd", Make<UIMonsterInfoWnd>);
    RegisterWindowClass("UIMinimapZoomWnd", Make<UIMinimapZoomWnd>);
    RegisterWindowClass("UINotifyLevelUpWnd", Make<UINotifyLevelUpWnd>);
    RegisterWindowClass("UINotifyJobLevelUpWnd", Make<UINotifyJobLevelUpWnd>);
    RegisterWindowClass("UINotifyQuestWnd", Make<UINotifyQuestWnd>);
    RegisterWindowClass("UIRenderTargetWnd", Make<UIRenderTargetWnd>);
    RegisterWindowClass("UInCash_CallWnd", Make<UInCash_CallWnd>);
    RegisterWindowClass("UInQuest_CallWnd", Make<UInQuest_CallWnd>);
    RegisterWindowClass("UILoginWnd", Make<UILoginWnd>);
    RegisterWindowClass("UISelectServerWnd", Make<UISelectServerWnd>);
    RegisterWindowClass("UIMakeCharWnd", Make<UIMakeCharWnd>);
    RegisterWindowClass("UINoticeWnd", Make<UINoticeWnd>);
    RegisterWindowClass("UITalkboxTrapInputWnd", Make<UITalkboxTrapInputWnd>);
    RegisterWindowClass("UIAllyGuildAcceptWnd", Make<UIAllyGuildAcceptWnd>);
    RegisterWindowClass("UISelectReplayDataWnd", Make<UISelectReplayDataWnd>);
    RegisterWindowClass("UIReplayControlWnd", Make<UIReplayControlWnd>);
    // Make would drop the int and lose the mode, hence the separate function.
    RegisterWindowClass("UIReplayRECControlWnd", MakeRecordingWindow);
}

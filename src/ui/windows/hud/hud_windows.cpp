/*
 * Gives the window factory a way to build the HUD windows by text name. RegisterHudWindowClasses
 * pairs a name with a function pointer in each RegisterWindowClass call. No window is built while
 * registering; a constructor runs only when a stored function is called. The creators share the
 * signature UIWindow*(int): Make ignores the number, while MakeRecordingWindow passes it on to the
 * constructor. Either way the caller receives a raw pointer from new.
 */
#include "ui/windows/hud/hud_windows.h"

#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"
#include "ui/windows/hud/ui_battle_msg_option_wnd.h"
#include "ui/windows/hud/ui_buttons_of_basic_wnd.h"
#include "ui/windows/hud/ui_change_name_wnd.h"
#include "ui/windows/hud/ui_collection_system_wnd.h"
#include "ui/windows/hud/ui_editctrl_wnd.h"
#include "ui/windows/hud/ui_esc_option_wnd.h"
#include "ui/windows/hud/ui_hot_key_wnd.h"
#include "ui/windows/hud/ui_job_list_wnd.h"
#include "ui/windows/hud/ui_memorial_dun_wnd.h"
#include "ui/windows/hud/ui_mini_map_wnd.h"
#include "ui/windows/hud/ui_navigation_help_wnd.h"
#include "ui/windows/hud/ui_navigation_ruide_wnd.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"
#include "ui/windows/hud/ui_navigationroadicon_wnd.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/hud/ui_party_booking_help_wnd.h"
#include "ui/windows/hud/ui_quik_slot_wnd.h"
#include "ui/windows/hud/ui_rebirth_wnd.h"
#include "ui/windows/hud/ui_replay_control_wnd.h"
#include "ui/windows/hud/ui_replay_rec_control_wnd.h"
#include "ui/windows/hud/ui_seek_party_list_wnd.h"
#include "ui/windows/hud/ui_seek_party_mb_wnd.h"
#include "ui/windows/hud/ui_seek_party_wnd.h"
#include "ui/windows/hud/ui_select_replay_data_wnd.h"
#include "ui/windows/hud/ui_serach_store_info_wnd.h"
#include "ui/windows/hud/ui_short_cut_wnd.h"
#include "ui/windows/hud/ui_sub_chat_his_wnd.h"
#include "ui/windows/hud/ui_sub_chat_mini_wnd.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"

namespace {

// Each instantiation is an ordinary function, so its address fits the same parameter as
// MakeRecordingWindow. T needs a default constructor and must derive from UIWindow, or the
// instantiation does not compile. A window that needs the number must have its own creator,
// because here it is dropped.
template <class T> UIWindow* Make(int) { return new T(); }

// The recording window starts in the mode the factory hands over (1 while recording).
UIWindow* MakeRecordingWindow(int mode) { return new UIReplayRECControlWnd(mode); }

} // namespace

// The keys repeat the class names letter for letter, unusual spellings included. The compiler does
// not compare a key with its template argument, so a mistyped key still builds and registers the
// class under the wrong name. Renaming a class therefore leaves its key as it was until the string
// is edited too.
void RegisterHudWindowClasses() {
    RegisterWindowClass("UISelectReplayDataWnd", Make<UISelectReplayDataWnd>);
    RegisterWindowClass("UIReplayControlWnd", Make<UIReplayControlWnd>);
    // This entry bypasses Make because the constructor takes the mode.
    RegisterWindowClass("UIReplayRECControlWnd", MakeRecordingWindow);
    RegisterWindowClass("UIHotKeyWnd", Make<UIHotKeyWnd>);
    RegisterWindowClass("UINewChatWnd", Make<UINewChatWnd>);
    RegisterWindowClass("UISubChatHisWnd", Make<UISubChatHisWnd>);
    RegisterWindowClass("UISubChatMiniWnd", Make<UISubChatMiniWnd>);
    RegisterWindowClass("UIBattleMsgOptionWnd", Make<UIBattleMsgOptionWnd>);
    RegisterWindowClass("UIShortCutWnd", Make<UIShortCutWnd>);
    RegisterWindowClass("UIQuikSlotWnd", Make<UIQuikSlotWnd>);
    RegisterWindowClass("UIBasicInfoWnd", Make<UIBasicInfoWnd>);
    RegisterWindowClass("UIButtonsOfBasicWnd", Make<UIButtonsOfBasicWnd>);
    RegisterWindowClass("UIEscOptionWnd", Make<UIEscOptionWnd>);
    RegisterWindowClass("UIRebirthWnd", Make<UIRebirthWnd>);
    RegisterWindowClass("UIChangeNameWnd", Make<UIChangeNameWnd>);
    RegisterWindowClass("UIMemorialDunWnd", Make<UIMemorialDunWnd>);
    RegisterWindowClass("CUICollectionSystemWnd", Make<CUICollectionSystemWnd>);
    RegisterWindowClass("UINavigationHelpWnd", Make<UINavigationHelpWnd>);
    RegisterWindowClass("UINavigationRuideWnd", Make<UINavigationRuideWnd>);
    RegisterWindowClass("UINavigationroadiconWnd", Make<UINavigationroadiconWnd>);
    RegisterWindowClass("UINavigationV4Wnd", Make<UINavigationV4Wnd>);
    RegisterWindowClass("UISeekPartyListWnd", Make<UISeekPartyListWnd>);
    RegisterWindowClass("UISeekPartyMBWnd", Make<UISeekPartyMBWnd>);
    RegisterWindowClass("UISeekPartyWnd", Make<UISeekPartyWnd>);
    RegisterWindowClass("UIJobListWnd", Make<UIJobListWnd>);
    RegisterWindowClass("UIPartyBookingHelpWnd", Make<UIPartyBookingHelpWnd>);
    RegisterWindowClass("UISerachStoreInfoWnd", Make<UISerachStoreInfoWnd>);
    RegisterWindowClass("UITsMapWnd", Make<UITsMapWnd>);
    RegisterWindowClass("UIMiniMapWnd", Make<UIMiniMapWnd>);
    RegisterWindowClass("UIEditctrlWnd", Make<UIEditctrlWnd>);
}

// Every window id through the factory at 640 x 480 and 1024 x 768: the class (or its
// placeholder), size and place of the id list, drawing inside the window's surface, a
// garbage saved rectangle changing nothing, and a delete leaving no pointer behind.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "gamedata/tip_of_the_day.h"
#include "graphics/dc_bitmap.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "support/fake_mode.h"
#include "ui/controls/snap_edges.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_candidate_wnd.h"
#include "ui/controls/ui_composition_wnd.h"
#include "ui/controls/ui_key_stroke_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_render_target_wnd.h"
#include "ui/framework/window_factory_rows.h"
#include "ui/windows/general/picture_wnds.h"
#include "ui/windows/general/prompt_wnds.h"
#include "ui/windows/social/merge_item_wnd.h"
#include "ui/windows/social/ui_check_attendance_wnd.h"
#include "ui/windows/social/ui_emotion_wnd.h"
#include "ui/windows/social/ui_menu_icon_wnd.h"
#include "ui/windows/social/ui_pet_evolution_wnd.h"
#include "ui/windows/general/ui_minimap_zoom_wnd.h"
#include "ui/windows/general/ui_item_identify_wnd.h"
#include "ui/windows/general/ui_ncash_call_wnd.h"
#include "ui/windows/general/ui_ncash_wnd.h"
#include "ui/windows/general/ui_notify_item_obtain_wnd.h"
#include "ui/windows/general/ui_notify_level_up_wnd.h"
#include "ui/windows/general/ui_notify_quest_wnd.h"
#include "ui/windows/general/ui_nquest_call_wnd.h"
#include "ui/windows/general/ui_auto_message_wnd.h"
#include "ui/windows/general/ui_book_wnd.h"
#include "ui/windows/general/ui_chat_room_wnd.h"
#include "ui/windows/general/ui_choose_wnd.h"
#include "ui/windows/general/ui_combo_box_wnd.h"
#include "ui/windows/general/ui_command_list_wnd.h"
#include "ui/windows/general/ui_detail_level_wnd.h"
#include "ui/windows/general/ui_email_address_wnd.h"
#include "ui/windows/general/ui_equip_wnd.h"
#include "ui/windows/general/ui_exchange_wnd.h"
#include "ui/windows/general/ui_graffi_strbox_wnd.h"
#include "ui/windows/general/ui_homun_info_wnd.h"
#include "ui/windows/general/ui_item_collection_wnd.h"
#include "ui/windows/general/ui_item_param_change_display_wnd.h"
#include "ui/windows/general/ui_loading_wnd.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/general/ui_mer_info_wnd.h"
#include "ui/windows/general/ui_monster_info_wnd.h"
#include "ui/windows/general/ui_notice_confirm_wnd.h"
#include "ui/windows/general/ui_notice_wnd.h"
#include "ui/windows/general/ui_npc_edit_dialog_wnd.h"
#include "ui/windows/general/ui_option_wnd.h"
#include "ui/windows/general/ui_pet_info_wnd.h"
#include "ui/windows/general/ui_pet_taming_deceive_wnd.h"
#include "ui/windows/general/ui_prohibit_list_wnd.h"
#include "ui/windows/general/ui_quest_detail_wnd.h"
#include "ui/windows/general/ui_quit_wnd.h"
#include "ui/windows/general/ui_restart_wnd.h"
#include "ui/windows/general/ui_say_dialog_wnd.h"
#include "ui/windows/general/ui_select_cart_wnd.h"
#include "ui/windows/general/ui_skill_describe_wnd.h"
#include "ui/windows/general/ui_skill_name_change_wnd.h"
#include "ui/windows/general/ui_status_wnd.h"
#include "ui/windows/general/ui_store_password_input_wnd.h"
#include "ui/windows/general/ui_tip_of_the_day_wnd.h"
#include "ui/windows/general/ui_tool_tip_wnd.h"
#include "ui/windows/general/ui_wait_wnd.h"
#include "ui/windows/general/ui_accept_boxes.h"
#include "ui/windows/general/ui_chat_room_make_wnd.h"
#include "ui/windows/general/ui_party_setting_wnd.h"
#include "ui/windows/general/ui_password_wnd.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"
#include "ui/windows/hud/ui_battle_msg_option_wnd.h"
#include "ui/windows/hud/ui_buttons_of_basic_wnd.h"
#include "ui/windows/hud/ui_change_name_wnd.h"
#include "ui/windows/hud/ui_collection_system_wnd.h"
#include "ui/windows/hud/ui_esc_option_wnd.h"
#include "ui/windows/hud/ui_hot_key_wnd.h"
#include "ui/windows/hud/ui_memorial_dun_wnd.h"
#include "ui/windows/hud/ui_navigation_help_wnd.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"
#include "ui/windows/hud/ui_job_list_wnd.h"
#include "ui/windows/hud/ui_navigation_ruide_wnd.h"
#include "ui/windows/hud/ui_navigationroadicon_wnd.h"
#include "ui/windows/hud/ui_party_booking_help_wnd.h"
#include "ui/windows/hud/ui_seek_party_list_wnd.h"
#include "ui/windows/hud/ui_seek_party_mb_wnd.h"
#include "ui/windows/hud/ui_seek_party_wnd.h"
#include "ui/windows/hud/ui_serach_store_info_wnd.h"
#include "ui/windows/hud/ui_new_chat_wnd.h"
#include "ui/windows/hud/ui_quik_slot_wnd.h"
#include "ui/windows/hud/ui_rebirth_wnd.h"
#include "ui/windows/hud/ui_replay_control_wnd.h"
#include "ui/windows/hud/ui_replay_rec_control_wnd.h"
#include "ui/windows/hud/ui_select_replay_data_wnd.h"
#include "ui/windows/hud/ui_short_cut_wnd.h"
#include "ui/windows/hud/ui_sub_chat_his_wnd.h"
#include "ui/windows/hud/ui_sub_chat_mini_wnd.h"
#include "ui/windows/hud/ui_editctrl_wnd.h"
#include "ui/windows/hud/ui_mini_map_wnd.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_purchase_wnd.h"
#include "ui/windows/items/ui_item_sell_wnd.h"
#include "ui/windows/items/ui_item_shop_wnd.h"
#include "ui/windows/items/ui_item_store_sub_wnd.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/items/ui_merchant_item_log_wnd.h"
#include "ui/windows/items/ui_merchant_item_my_shop_wnd.h"
#include "ui/windows/items/ui_merchant_item_purchase_wnd.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"
#include "ui/windows/items/ui_merchant_item_wnd.h"
#include "ui/windows/items/ui_merchant_mirror_item_wnd.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"
#include "ui/windows/items/ui_preview_equip_wnd.h"
#include "ui/windows/items/ui_quest_wnd.h"
#include "ui/windows/items/ui_skill_list_wnd.h"
#include "ui/windows/items/ui_para_item_shop_wnd.h"
#include "ui/windows/items/ui_para_result_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "ui/windows/items/ui_item_pick_list_wnd.h"
#include "ui/windows/items/ui_make_target_process_wnd.h"
#include "ui/windows/items/ui_refining_wnd.h"
#include "ui/windows/social/social_windows.h"
#include "ui/windows/social/ui_illust_wnd.h"
#include "ui/windows/social/ui_login_wnd.h"
#include "ui/windows/social/ui_make_char_wnd.h"
#include "ui/windows/social/ui_new_make_char_wnd.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"
#include "ui/windows/social/ui_new_skill_list_wnd.h"
#include "ui/windows/social/ui_note_wnd.h"
#include "ui/windows/social/ui_select_server_wnd.h"
#include "ui/windows/social/ui_trans_menu_wnd.h"
#include "ui/windows/social/ui_clan_wnd.h"
#include "ui/windows/social/ui_open_mail_box_wnd.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"
#include "ui/windows/social/ui_tsdex_contents_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"
#include "ui/windows/social/ui_entry_queue_help_wnd.h"
#include "ui/windows/social/ui_entry_queue_request_wnd.h"
#include "ui/windows/social/ui_entry_queue_stand_by_wnd.h"
#include "ui/windows/social/ui_entry_queue_wnd.h"
#include "ui/windows/social/ui_guild_banished_member_wnd.h"
#include "ui/windows/social/ui_guild_info_manage_wnd.h"
#include "ui/windows/social/ui_guild_leave_reason_desc_wnd.h"
#include "ui/windows/social/ui_guild_member_manage_wnd.h"
#include "ui/windows/social/ui_guild_notice_wnd.h"
#include "ui/windows/social/ui_guild_position_manage_wnd.h"
#include "ui/windows/social/ui_guild_skill_wnd.h"
#include "ui/windows/social/ui_guild_storage_log.h"
#include "ui/windows/social/ui_guild_total_info_wnd.h"
#include "ui/windows/social/ui_ach_tracing_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_emotion_list_wnd.h"
#include "ui/windows/social/ui_friend_option_wnd.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_quest_display.h"
#include "window_mgr_fixture.h"

namespace {

using windowtest::WindowMgrTest;

// The test parameter: one screen size. The layout helpers below turn a place written for 640 x 480
// into the place expected on this size, so a single row of expectations serves both screens.
struct Screen {
    int w, h;
};
// GoogleTest finds this overload through argument-dependent lookup, so it has to stay in the same
// namespace as Screen. With it a failing parameter prints as 1024x768 instead of as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.w << "x" << screen.h; }
using SizeFn = std::function<SIZE(const Screen&)>;
using PlaceFn = std::function<POINT(const Screen&, const SIZE&)>;

// Wraps a fixed size as a function of the screen and ignores the screen. Rows whose size follows
// the screen, such as ids 140 and 293, give their own lambda instead.
SizeFn Sz(int w, int h) {
    return [=](const Screen&) { return SIZE{w, h}; };
}
// The layouts of the id list, written again from the list.
PlaceFn At(int x, int y) {
    // The same coordinates on both screens: nothing is shifted or scaled.
    return [=](const Screen&, const SIZE&) { return POINT{x, y}; };
}
// Shifts x by half the width beyond 640, scales y by the height over 480 in integer arithmetic,
// and takes d off after the scaling, so d stays a plain pixel count. S(185, 300, 80) is (185, 220)
// at 640 x 480; at 1024 x 768 it is x = 185 + 192 = 377 and y = 300 * 768 / 480 - 80 = 400.
PlaceFn S(int x, int y, int d = 0) {
    return [=](const Screen& s, const SIZE&) { return POINT{x + (s.w - 640) / 2, y * s.h / 480 - d}; };
}
// Unlike S, this shifts both axes by half the extra room and scales neither. C(185, 180) stays as
// written at 640 x 480 and becomes (185 + 192, 180 + 144) = (377, 324) at 1024 x 768.
PlaceFn C(int x, int y) {
    return [=](const Screen& s, const SIZE&) { return POINT{x + (s.w - 640) / 2, y + (s.h - 480) / 2}; };
}
// Uses the expected size that CheckId passes in, so the row's size has to be right before its
// place can be. A 150 x 286 window lands at (437, 241) on 1024 x 768. The offset dy is in plain
// pixels: Centred(-70) for a height of 358 gives y = 61 - 70 = -9 on a 480-pixel screen, before
// any snapping in CheckId.
PlaceFn Centred(int dy = 0) {
    return [=](const Screen& s, const SIZE& z) { return POINT{(s.w - z.cx) / 2, (s.h - z.cy) / 2 + dy}; };
}
// Adapts a rule that needs only the screen to the two-argument PlaceFn. The function is captured
// by value because the row keeps it long after this call has returned.
PlaceFn P(std::function<POINT(const Screen&)> f) {
    return [f](const Screen& s, const SIZE&) { return f(s); };
}

// The inventory takes the id list's width; its height is its own, from its saved rectangle
// and its tab strip (the item window tests check that rule).
SizeFn InventorySize() {
    // Runs when CheckId asks for the size, which is after the window was made, so the lookup finds
    // the live inventory. The expected height is thus the window's own and only the width is fixed
    // here. The 120 merely keeps the lambda from reading through a null pointer.
    return [](const Screen&) {
        const UIWindow* inventory = g_windowMgr.GetWindow(WID_ITEMWND);
        return SIZE{280, inventory != nullptr ? inventory->GetHeight() : 120};
    };
}

// One row of the id list. There are three cases for an id: a row with a class name, which must
// make a window; a row with a null class name, which the factory knows but which must make none;
// and no row at all, which must make none either.
struct Expect {
    int id;
    // Compared with the name a placeholder reports, or looked up in IsOfRegisteredClass when the
    // window is a real class. Null means that MakeWindow must return null.
    const char* className;
    // Empty in the rows without a class. CheckId returns before calling it there; calling an empty
    // std::function would throw.
    SizeFn size;
    // May be empty for a row that does make a window: CheckId then skips the position. Id 115 uses
    // this because its place is random.
    PlaceFn place;
};

// The script-placed windows take the script's 280 x 34 at (512, 384) of 1024 x 768.
const PlaceFn kScripted = P([](const Screen& s) { return POINT{s.w * 512 / 1024, s.h * 384 / 768}; });
// The size is the same on both screens, while kScripted scales the place: on 640 x 480 the
// script's (512, 384) becomes (320, 240). These numbers have to agree with the script text given
// to UseScript in SetUp.
const SizeFn kScriptSize = Sz(280, 34);
// PrepareWorld puts the mouse here, and the row of id 274 expects its window at exactly this
// point. Both read the constants, so changing them keeps the row and the set-up in step.
constexpr int kMouseX = 33;
constexpr int kMouseY = 44;

// One row per id the factory knows, 201 in all, a number HasOneRowPerNamedIdAndNoneForTheOthers
// pins. A new window needs its row here, its row in the factory's table and the new count in that
// test, plus an entry in IsOfRegisteredClass once it has a real class.
const std::vector<Expect>& Expectations() {
    // A function-local static is built on the first call, which comes from a running test, so
    // kScripted and kScriptSize are already initialised when the rows copy them.
    static const std::vector<Expect> rows = {
        // The basic window opens in its full layout on an empty saved layout.
        {0, "UIBasicInfoWnd", Sz(220, 134), At(0, 0)},
        // The chat window takes the saved level (1) and place at once.
        // No saved place yet: the chat window starts at the bottom left.
        {1, "UINewChatWnd", Sz(600, 96), P([](const Screen& s) {
             // The 96 is the window's own height, so its lower edge meets the bottom of the
             // screen: y is 384 at 640 x 480 and 672 at 1024 x 768.
             return POINT{0, s.h - 96};
         })},
        {2, "UISelectServerWnd", Sz(280, 200), S(185, 300, 80)},
        {3, "UILoginWnd", Sz(280, 120), S(185, 300)},
        {4, "UIMakeCharWnd", Sz(150, 286), Centred()},
        {6, "UIWaitWnd", Sz(280, 120), S(185, 300)},
        {7, "UILoadingWnd", Sz(240, 15), P([](const Screen& s) {
             // Measured from the middle of the screen, but not centred: the offset is 100 while
             // the window is 240 wide. On 640 x 480 that is (220, 400), where a centred x would be
             // 200.
             return POINT{s.w / 2 - 100, s.h / 2 + 160};
         })},
        {8, "UIItemWnd", InventorySize(), At(0, 120)},
        {9, "UIToolTipWnd", Sz(200, 120), S(185, 300)},
        {10, "UIEquipWnd", Sz(280, 187), S(185, 300)},
        // The status window takes its saved place; a bad one is reset to (185, 300).
        {11, "UIStatusWnd", Sz(280, 120), At(185, 300)},
        {12, "UIItemCollectionWnd", Sz(280, 120), S(280, 126)},
        {13, "UIOptionWnd", Sz(250, 60), S(185, 300)},
        {14, "UIMinimapZoomWnd", Sz(128, 140), P([](const Screen& s) {
             // The window is 128 wide, so 17 pixels stay free at the right: on 640 it covers 495
             // to 623.
             return POINT{s.w - 145, 37};
         })},
        {15, "UIItemDropCntWnd", Sz(182, 46), S(200, 200)},
        {16, "UISayDialogWnd", Sz(280, 180), At(200, 100)},
        {17, "UIChooseWnd", Sz(280, 120), At(200, 300)},
        {18, "UIMenuWnd", Sz(4, 4), S(200, 300)},
        {19, "UIRestartWnd", Sz(280, 120), S(185, 300)},
        {20, "UINoticeConfirmWnd", Sz(280, 120), S(185, 300)},
        {21, "UINotifyLevelUpWnd", Sz(43, 43), P([](const Screen& s) {
             // Both offsets equal the window's 43-pixel sides, which puts it exactly into the
             // bottom right corner.
             return POINT{s.w - 43, s.h - 43};
         })},
        {22, "UIItemShopWnd", Sz(280, 312), At(0, 120)},
        {23, "UIItemPurchaseWnd", Sz(280, 152), At(280, 280)},
        {24, "UIItemSellWnd", Sz(280, 152), At(280, 280)},
        {25, "UIChooseSellBuyWnd", Sz(280, 120), S(185, 300)},
        {26, "UIComboBoxWnd", Sz(16, 16), S(200, 300)},
        {27, "UIChatRoomMakeWnd", Sz(280, 120), S(185, 300)},
        // The chat room and mercenary windows reset a saved place they cannot use to their own.
        {28, "UIChatRoomWnd", Sz(280, 120), At(500, 180)},
        {29, "UIPasswordWnd", Sz(176, 46), S(200, 200)},
        {30, "UIChatRoomChangeWnd", Sz(280, 120), S(185, 300)},
        {31, "UIExchangeWnd", Sz(560, 377), S(100, 100)},
        {32, "UIExchangeAcceptWnd", Sz(280, 120), At(200, 200)},
        {33, "UIItemStoreWnd", Sz(280, 330), At(360, 200)},
        // The list takes its saved place and trims its height to whole 34-pixel rows.
        {34, "UIMessengerGroupWnd", Sz(273, 296), At(300, 200)},
        {35, "UIJoinPartyAcceptWnd", Sz(280, 120), S(200, 200)},
        // The short-cut bar and the quick slots take their saved places (the defaults here).
        {36, "UIShortCutWnd", Sz(280, 34), At(185, 300)},
        {37, "UINewSkillListWnd", Sz(560, 400), S(50, 50)},
        {38, "UITipOfTheDayWnd", Sz(280, 180), S(200, 120)},
        {39, "UIChooseWarpWnd", Sz(280, 120), S(200, 300)},
        {40, "UIMerchantItemWnd", Sz(280, 120), At(200, 120)},
        {41, "UIMerchantShopMakeWnd", Sz(320, 260), S(185, 200)},
        {42, "UIMerchantMirrorItemWnd", Sz(280, 120), S(0, 120)},
        // Another player's shop and the selection show at least four rows; the buying store's
        // width snaps to the shop widths.
        {43, "UIMerchantItemShopWnd", Sz(280, 184), At(0, 200)},
        {44, "UIMerchantItemPurchaseWnd", Sz(280, 184), At(300, 200)},
        {45, "UIMerchantItemMyShopWnd", Sz(280, 120), At(0, 200)},
        {46, "UISkillDescribeWnd", Sz(280, 120), S(185, 300, 120)},
        {47, "UICardItemIllustWnd", Sz(300, 417), S(0, 0)},
        {48, "UIQuitWnd", Sz(280, 120), S(185, 300)},
        {49, "UINotifyJobLevelUpWnd", Sz(43, 43), P([](const Screen& s) {
             // The mirror image of id 21: the same 43-pixel window, but in the bottom left corner.
             return POINT{0, s.h - 43};
         })},
        {50, "UIItemParamChangeDisplayWnd", Sz(280, 34), S(280, 246)},
        {51, "UICandidateWnd", Sz(292, 34), P([](const Screen& s) {
             // The offsets repeat the window's size of 292 x 34, so it fills the bottom right
             // corner, from (348, 446) on 640 x 480. If the size in this row changes, the offsets
             // have to follow.
             return POINT{s.w - 292, s.h - 34};
         })},
        {52, "UICompositionWnd", Sz(34, 34), At(0, 0)},
        {53, "UIPartySettingWnd", Sz(280, 180), At(280, 246)},
        {55, "UISkillNameChangeWnd", Sz(280, 48), C(185, 180)},
        {56, "UINpcEditDialogWnd", Sz(176, 46), S(200, 200)},
        {57, "UIDetailLevelWnd", Sz(260, 200), S(200, 200)},
        {58, "UINotifyItemObtainWnd", Sz(180, 32), P([](const Screen& s) {
             // Only x follows the screen, by half the extra width; y stays 75 on both. Neither S,
             // which would scale y, nor C, which would shift it, gives that. The result is x = 400
             // - 180 = 220 on 640 and 412 on 1024.
             return POINT{220 + (s.w - 640) / 2, 75};
         })},
        // The guild window as a whole is its saved tab (0), placed by the guild entry's defaults.
        {59, "UIGuildInfoManageWnd", Sz(400, 317), At(0, 34)},
        // A page binds the guild entry, which a fresh run holds at its defaults.
        {60, "UIGuildInfoManageWnd", Sz(400, 317), At(0, 34)},
        {61, "UIGuildMemberManageWnd", Sz(400, 317), At(0, 34)},
        {62, "UIGuildPositionManageWnd", Sz(400, 317), At(0, 34)},
        {63, "UIGuildSkillWnd", Sz(400, 317), At(0, 34)},
        {64, "UIGuildBanishedMemberWnd", Sz(400, 317), At(0, 34)},
        {65, "UIGuildNoticeWnd", Sz(400, 317), At(0, 34)},
        {66, "UIGuildTotalInfoWnd", Sz(400, 317), At(0, 34)},
        {68, "UIFriendOptionWnd", Sz(280, 90), S(200, 120)},
        {69, nullptr, nullptr, nullptr},
        {70, "UIJoinGuildAcceptWnd", Sz(280, 120), S(200, 200)},
        {72, "UIAllyGuildAcceptWnd", Sz(280, 120), S(200, 200)},
        {73, "UIItemIdentifyWnd", Sz(200, 200), S(200, 200)},
        {74, "UIItemCompositionWnd", Sz(200, 200), S(200, 200)},
        {75, "UIGuildLeaveReasonDescWnd", Sz(280, 80), S(200, 120)},
        {76, "UIGuildBanReasonDescWnd", Sz(280, 80), S(200, 120)},
        {77, "UIMonsterInfoWnd", Sz(400, 200), At(0, 0)},
        {78, "UIIllustWnd", Sz(4, 4), S(200, 120)},
        {79, "UIMakeTargetListWnd", Sz(280, 150), S(185, 300, 60)},
        {80, "UIMakeTargetProcessWnd", Sz(280, 150), S(185, 300, 60)},
        {81, "UIMakeTargetResultWnd", Sz(280, 120), S(185, 300, 60)},
        {82, "UICombinedCardItemCollectionWnd", Sz(280, 120), S(280, 278)},
        {84, "UITalkboxTrapInputWnd", Sz(280, 120), S(185, 300, 60)},
        {85, "UIKeyStrokeWnd", Sz(60, 18), S(185, 300, 60)},
        {86, "UIEmotionWnd", Sz(375, 260), S(185, 300, 60)},
        {87, "UIEmotionListWnd", Sz(246, 330), S(185, 400, 60)},
        {88, "UIPetInfoWnd", Sz(280, 160), At(150, 100)},
        {90, "UIPetEggListWnd", Sz(200, 200), S(200, 200)},
        {91, "UIPetTamingDeceiveWnd", Sz(196, 256), P([](const Screen& s) {
             // Half of the 196 x 256 size is taken off the middle of the screen, which comes to
             // the same as Centred(): (222, 112) on 640 x 480 and (414, 256) on 1024 x 768.
             return POINT{s.w / 2 - 98, s.h / 2 - 128};
         })},
        {93, "UINoticeWnd", Sz(600, 400), C(33, 40)},
        {94, "UIMakingArrowListWnd", Sz(200, 200), S(200, 200)},
        {95, "UISelectCartWnd", Sz(385, 98), S(200, 200)},
        {99, "UISpellListWnd", Sz(200, 200), S(200, 200)},
        {100, "UINpcTextEditDialogWnd", Sz(346, 46), S(200, 200)},
        {101, "UIGraffiStrboxWnd", Sz(280, 120), S(185, 300, 60)},
        {103, "UIProhibitListWnd", Sz(500, 400), S(100, 100)},
        {104, "UICoupleAcceptWnd", Sz(280, 120), S(200, 200)},
        {105, "UIBabyAcceptWnd", Sz(280, 120), S(200, 200)},
        {106, "UIBookWnd", Sz(600, 420), S(0, 0)},
        {107, "UIItemRepairWnd", Sz(280, 150), S(185, 300, 60)},
        {109, "UIJoinFriendAcceptWnd", Sz(280, 120), S(200, 200)},
        {110, "UIBabyAcceptWnd2", Sz(280, 120), S(200, 200)},
        {111, "UIWeaponRefineWnd", Sz(280, 150), S(185, 300, 60)},
        {112, "UICommandListWnd", Sz(250, 200), S(400, 200)},
        {113, "UIHomunInfoWnd", Sz(280, 208), At(150, 100)},
        {114, "UISkillListWnd", Sz(280, 216), At(360, 200)},
        {115, "UIStorePasswordInputWnd", Sz(220, 170), nullptr}, // a random place, checked below
        {116, "UIAutoMessageWnd", Sz(280, 48), C(185, 180)},
        {119, "UIStarPlaceAcceptWnd", Sz(280, 120), S(200, 200)},
        {125, "UIMerInfoWnd", Sz(280, 180), At(150, 100)},
        {126, "UISkillListWnd", Sz(280, 216), At(360, 200)},
        {128, "UIChangeNameWnd", Sz(184, 105), C(260, 180)},
        {129, "UIRebirthWnd", Sz(280, 143), S(185, 300)},
        // The separate chat windows take their layout records.
        {130, "UISubChatHisWnd", Sz(300, 95), P([](const Screen& s) {
             // With a height of 95 the window ends 24 pixels above the bottom of the screen: on
             // 480 it covers 361 to 456.
             return POINT{0, s.h - 119};
         })},
        {131, "UISubChatHisWnd", Sz(300, 95), P([](const Screen& s) {
             // Starts at 300, the width of the window of id 130, so the two stand side by side
             // without a gap and at the same height.
             return POINT{300, s.h - 119};
         })},
        {132, "UIBattleMsgOptionWnd", Sz(280, 200), S(400, 200)},
        {133, "UISubChatMiniWnd", Sz(64, 32), At(0, 0)},
        {134, "UIQuestWnd", Sz(280, 206), At(0, 120)},
        {135, "UIQuestDetailWnd", Sz(350, 375), S(10, 50)},
        {137, "UIMemorialDunWnd", Sz(200, 150), At(0, 310)},
        {138, "UIYourItemWnd", Sz(280, 120), S(200, 200)},
        {139, "UIEquipWnd", Sz(280, 167), S(185, 300)},
        {140, "UITsMapWnd", [](const Screen& s) { return SIZE{s.w, s.h}; }, At(0, 0)},
        {143, "UINotifyQuestWnd", Sz(43, 43), P([](const Screen& s) {
             // The same corner and size as the window of id 21. Each id is checked alone after a
             // reset, so the shared place does not disturb either row.
             return POINT{s.w - 43, s.h - 43};
         })},
        {146, "UIItemStoreSubWnd", Sz(140, 145), At(210, 50)},
        {147, "UIItemStoreSubWnd", Sz(140, 145), At(60, 50)},
        {148, "UIItemStoreSubWnd", Sz(140, 145), At(210, 205)},
        {149, "UIItemStoreSubWnd", Sz(140, 145), At(60, 205)},
        {150, "UIItemStoreSubWnd", Sz(140, 145), At(210, 360)},
        {151, "UIItemStoreSubWnd", Sz(140, 145), At(60, 360)},
        {152, "UIItemStoreSubWnd", Sz(140, 145), At(360, 360)},
        {153, "UIItemStoreFindWnd", Sz(268, 273), At(510, 360)},
        {155, "UIEscOptionWnd", Sz(280, 162), S(185, 300)},
        {156, "UIHotKeyWnd", kScriptSize, kScripted},
        {157, "UIEntryQueueWnd", Sz(350, 350), At(350, 150)},
        {158, nullptr, nullptr, nullptr},
        {159, "UIQuikSlotWnd", kScriptSize, P([](const Screen& s) {
             // Width and height come from the script, the place does not. With 280 pixels from x =
             // s.w - 124 the window reaches past the right edge: on 640 it covers 516 to 796. The
             // row expects it to stay there.
             return POINT{s.w - 124, 0};
         })},
        {160, "UIItemShopWnd2", Sz(280, 312), At(0, 120)},
        {161, "UIItemSellWnd2", Sz(280, 152), At(280, 280)},
        {163, "UIMixAcceptWnd", Sz(280, 120), S(200, 200)},
        {164, "UISeekPartyWnd", Sz(152, 199), S(200, 200)},
        {165, nullptr, nullptr, nullptr},
        {166, nullptr, nullptr, nullptr},
        {167, nullptr, nullptr, nullptr},
        {168, "UISeekPartyMBWnd", Sz(360, 350), S(200, 200)},
        {169, "UISeekPartyListWnd", Sz(550, 350), S(200, 200)},
        {170, "UIJobListWnd", Sz(152, 199), S(200, 200)},
        {173, "UIPartyBookingHelpWnd", Sz(320, 199), S(200, 200)},
        {174, "UIMerchantShopMakeWnd", Sz(360, 289), S(185, 200)},
        {175, "UIMerchantMirrorItemWnd", Sz(280, 120), S(0, 120)},
        {176, "UIMerchantItemMyShopWnd", Sz(280, 120), At(0, 200)},
        {177, "UIMerchantItemShopWnd", Sz(344, 184), At(0, 200)},
        {178, "UIMerchantItemPurchaseWnd", Sz(280, 184), At(300, 200)},
        {179, "UIMerchantMirrorItemWnd", Sz(280, 120), At(300, 0)},
        {181, "UISerachStoreInfoWnd", kScriptSize, kScripted},
        {182, "UIButtonsOfBasicWnd", kScriptSize, kScripted},
        {183, nullptr, nullptr, nullptr},
        {184, "UInCashWnd", Sz(640, 512), S(0, 30)},
        {186, "UISelectReplayDataWnd", Sz(280, 311), C(180, 80)},
        {187, "UIReplayControlWnd", Sz(197, 138), P([](const Screen& s) {
             // The offsets are the window's own 197 x 138, so it stands flush in the bottom right
             // corner, at (443, 342) on 640 x 480.
             return POINT{s.w - 197, s.h - 138};
         })},
        {190, "UInCash_CallWnd", Sz(51, 51), P([](const Screen& s) {
             // Keeps a fixed distance from the right edge whatever the width: x is 433 on 640 and
             // 817 on 1024. The y of 16 does not change with the screen.
             return POINT{s.w - 207, 16};
         })},
        {191, nullptr, nullptr, nullptr},
        {196, "CUICollectionSystemWnd", Sz(196, 256), P([](const Screen& s) {
             // Centred by hand from the halves of 196 x 256, the same rule and the same numbers as
             // the row of id 91.
             return POINT{s.w / 2 - 98, s.h / 2 - 128};
         })},
        // The recording window binds its saved place; an empty one becomes (259, 230) as it is.
        {198, "UIReplayRECControlWnd", Sz(194, 34), At(259, 230)},
        {201, "UIMonsterDisplayWnd", Sz(100, 150), S(0, 0)},
        // The navigation window stands where its saved entry, brought inside the screen, says.
        {203, "UINavigationV4Wnd", Sz(272, 338), P([](const Screen&) {
             // Read after the window was made, so the record already holds what opening the window
             // left in it. The row therefore checks that window and record agree, also after
             // SpoilSavedPlaces, and fixes no absolute place.
             const UIWindowRect& saved = g_windowMgr.GetRectInfo()[RECT_NAVIGATION];
             return POINT{saved.x, saved.y};
         })},
        {204, "UIQuestDisplay", Sz(250, 400), P([](const Screen& s) {
             // Leaves 70 pixels between the 250-pixel window and the right edge: on 640 it covers
             // 320 to 570. The top stays at 150 on both screens.
             return POINT{s.w - 320, 150};
         })},
        // The quest window stands where its saved entry says; a spoiled entry is reset to (0, 120).
        {205, "UINewQuestWnd", Sz(600, 422), P([](const Screen&) {
             // Looks at the live record, as the navigation row does: a spoiled entry has already
             // been replaced by the time this runs, and the window has to stand where the
             // replacement says.
             const UIWindowRect& saved = g_windowMgr.GetRectInfo()[RECT_QUEST];
             return POINT{saved.x, saved.y};
         })},
        {206, "UInQuest_CallWnd", Sz(43, 43), P([](const Screen& s) {
             // Another fixed distance from the right edge: with a width of 43 the window covers
             // 453 to 496 on a 640-pixel screen.
             return POINT{s.w - 187, 59};
         })},
        {207, "UIPartySettingWnd", Sz(130, 220), At(280, 246)},
        {208, "UIPartyInvitationToWnd", Sz(150, 100), S(200, 120)},
        // The entry queue windows lay themselves out: the stand-by and ready windows right of centre.
        {209, "UIEntryQueueStandByWnd", Sz(280, 120), C(185, 180)},
        {210, "UIEntryQueueRequestWnd", Sz(300, 250), C(185, 180)},
        {211, "UIEntryQueueHelpWnd", Sz(280, 280), At(0, 0)},
        // Made 1 x 1, it snaps itself to five columns and three rows of cells.
        {227, "CMergeItemWnd", Sz(195, 155), P([](const Screen& s) {
             // The top left corner goes to the middle of the screen, not the middle of the window:
             // (320, 240) on 640 x 480.
             return POINT{s.w / 2, s.h / 2};
         })},
        {229, "UINavigationHelpWnd", Sz(310, 200), At(100, 100)},
        {237, "UIClanInfoManageWnd", Sz(400, 317), At(0, 147)},
        {253, "UIGuild_Storage_Log", Sz(400, 250), P([](const Screen& s) {
             // Offsets of 300 and 225 from the middle are larger than half of the 400 x 250 size,
             // so the window stands up and left of centre: (20, 15) on 640 x 480 and (212, 159) on
             // 1024 x 768.
             return POINT{int(s.w * 0.5 - 300), int(s.h * 0.5 - 225)};
         })},
        {254, "UIParaItemShopWnd", Sz(280, 312), At(0, 120)},
        {255, "UIParaItemPurchaseWnd", Sz(280, 152), At(280, 280)},
        {256, "UIParaResultWnd", Sz(280, 120), At(300, 200)},
        {257, "UIMerchantItemLogWnd", Sz(450, 152), At(0, 200)},
        {258, "UIMerchantItemLogWnd", Sz(450, 152), At(0, 200)},
        {260, "UIComboBoxIDWnd", Sz(16, 16), S(200, 300)},
        {261, "UIPetEvolutionWnd", Sz(290, 400), Centred()},
        {262, "UIOpenMailBoxWnd", Sz(43, 43), P([](const Screen& s) {
             // Like the other small windows along the top, this one follows the right edge only: x
             // is 402 on 640 and 786 on 1024, y stays 16.
             return POINT{s.w - 238, 16};
         })},
        {263, "UITsdexInboxWnd", Sz(309, 416), S(100, 100)},
        {264, "UITsdexComposeWnd", Sz(300, 400), S(120, 120)},
        {265, "UITsdexContentsWnd", Sz(300, 400), S(120, 120)},
        {270, "UIAchievementWnd", Sz(750, 468), Centred()},
        {271, "UIAchTracingWnd", Sz(300, 150), P([](const Screen& s) {
             // Leaves 50 pixels at the right of the 300-pixel window and centres it vertically:
             // (290, 165) on 640 x 480 and (674, 309) on 1024 x 768.
             return POINT{s.w - 350, (s.h - 150) / 2};
         })},
        // The minimap's record starts at (W - 536, 190), 516 x 559; a record that does not
        // fit the screen is reset to that place.
        {273, "UIMiniMapWnd", Sz(516, 559), P([](const Screen& s) {
             // Leaves 20 pixels at the right of the 516-pixel window. On 640 x 480 the expected
             // place is (104, 190) even though 190 + 559 = 749 lies below the screen; the row
             // holds the reset place, not a clamped one.
             return POINT{s.w - 536, 190};
         })},
        {274, "UIEditctrlWnd", Sz(250, 42), At(kMouseX, kMouseY)},
        {277, "UINewSelectCharWnd", Sz(576, 358), Centred()},
        {278, "UINewMakeCharWnd", Sz(576, 358), Centred(-70)},
        {291, "UITransMenuWnd", Sz(30, 40), At(0, 0)},
        {293, "UIRenderTargetWnd", [](const Screen& s) { return SIZE{int(s.w * 0.25), int(s.h * 0.25)}; }, At(0, 0)},
        // The preview keeps a saved place on the screen (an empty layout's (0, 0) too) and
        // centres itself otherwise; its own tests hold the rule.
        {294, "UIPreviewEquipWnd", Sz(280, 260), P([](const Screen&) {
             // Compares against the record as it stands after opening, so the row accepts
             // whichever place the window settled on as long as the record says the same.
             const UIWindowRect& saved = g_windowMgr.GetRectInfo().rects[RECT_PREVIEWEQUIP];
             return POINT{saved.x, saved.y};
         })},
        {295, "UIRefiningWnd", Sz(264, 346), P([](const Screen& s) {
             // The products are whole numbers on both screens, so the casts drop nothing: (188,
             // 67) at 640 x 480 and (380, 211) at 1024 x 768.
             return POINT{int((s.w - 264) * 0.5), int((s.h - 346) * 0.5)};
         })},
        // Without a navigation window the route windows place themselves from (200, 200).
        {306, "UINavigationroadiconWnd", Sz(158, 102), At(313, 411)},
        // The bar puts itself 4 pixels above the place it is moved to.
        {307, "UIMenuIconWnd", Sz(220, 197), At(0, 221)},
        {314, "UINavigationRuideWnd", Sz(150, 338), At(472, 200)},
        {328, "UICheckAttendanceWnd", Sz(488, 413), P([](const Screen& s) {
             // The height of 413 is odd, so the cast matters here: (480 - 413) * 0.5 = 33.5
             // becomes 33, and (768 - 413) * 0.5 = 177.5 becomes 177. Rounding up instead would
             // miss the expected y by one.
             return POINT{int((s.w - 488) * 0.5), int((s.h - 413) * 0.5)};
         })},
        {333, "UINoteWnd", Sz(358, 275), P([](const Screen& s) {
             // Half pixels are dropped here too: (480 - 275) * 0.5 = 102.5 gives y = 102, and on
             // 768 the 246.5 gives 246.
             return POINT{int((s.w - 358) * 0.5), int((s.h - 275) * 0.5)};
         })},
    };
    return rows;
}

// Null means that the id has no row, which CheckId treats like a row without a class and the table
// test compares with FindWindowRow. The first match wins, so a duplicate row would go unseen here;
// the size check in the table test catches it. The returned pointer stays good because the static
// vector is not changed after it is built.
const Expect* ExpectationOf(int id) {
    for (const Expect& e : Expectations()) {
        if (e.id == id) {
            return &e;
        }
    }
    return nullptr;
}

// The classes the framework registers, by the name the id list gives.
bool IsOfRegisteredClass(UIWindow* window, const std::string& name) {
    // Two kinds of check are used. A dynamic_cast also accepts classes derived from the named one,
    // while comparing typeid accepts exactly that class; the second is what tells a base class
    // from its variants, as with UIItemShopWnd and UIItemShopWnd2. Since typeid(*w) throws on a
    // null pointer, the window has to be non-null, which CheckId asserts before it calls.
    static const std::map<std::string, std::function<bool(UIWindow*)>> checks = {
        {"UIChatRoomWnd", [](UIWindow* w) { return dynamic_cast<UIChatRoomWnd*>(w) != nullptr; }},
        {"UIHomunInfoWnd", [](UIWindow* w) { return dynamic_cast<UIHomunInfoWnd*>(w) != nullptr; }},
        {"UIMerInfoWnd", [](UIWindow* w) { return dynamic_cast<UIMerInfoWnd*>(w) != nullptr; }},
        {"UIPetInfoWnd", [](UIWindow* w) { return dynamic_cast<UIPetInfoWnd*>(w) != nullptr; }},
        {"UIMonsterInfoWnd", [](UIWindow* w) { return dynamic_cast<UIMonsterInfoWnd*>(w) != nullptr; }},
        {"UIEmotionWnd", [](UIWindow* w) { return dynamic_cast<UIEmotionWnd*>(w) != nullptr; }},
        {"UIMinimapZoomWnd", [](UIWindow* w) { return dynamic_cast<UIMinimapZoomWnd*>(w) != nullptr; }},
        {"UINotifyLevelUpWnd", [](UIWindow* w) { return typeid(*w) == typeid(UINotifyLevelUpWnd); }},
        {"UINotifyJobLevelUpWnd", [](UIWindow* w) { return dynamic_cast<UINotifyJobLevelUpWnd*>(w) != nullptr; }},
        {"UINotifyQuestWnd", [](UIWindow* w) { return dynamic_cast<UINotifyQuestWnd*>(w) != nullptr; }},
        {"UINewQuestWnd", [](UIWindow* w) { return dynamic_cast<UINewQuestWnd*>(w) != nullptr; }},
        {"UIQuestDisplay", [](UIWindow* w) { return dynamic_cast<UIQuestDisplay*>(w) != nullptr; }},
        {"UInCash_CallWnd", [](UIWindow* w) { return dynamic_cast<UInCash_CallWnd*>(w) != nullptr; }},
        {"UInQuest_CallWnd", [](UIWindow* w) { return dynamic_cast<UInQuest_CallWnd*>(w) != nullptr; }},
        {"UINotifyItemObtainWnd", [](UIWindow* w) { return dynamic_cast<UINotifyItemObtainWnd*>(w) != nullptr; }},
        {"UIItemIdentifyWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIItemIdentifyWnd); }},
        {"UINavigationV4Wnd", [](UIWindow* w) { return dynamic_cast<UINavigationV4Wnd*>(w) != nullptr; }},
        {"UIItemCompositionWnd", [](UIWindow* w) { return dynamic_cast<UIItemCompositionWnd*>(w) != nullptr; }},
        {"UIMakingArrowListWnd", [](UIWindow* w) { return dynamic_cast<UIMakingArrowListWnd*>(w) != nullptr; }},
        {"UIPetEggListWnd", [](UIWindow* w) { return dynamic_cast<UIPetEggListWnd*>(w) != nullptr; }},
        {"UISpellListWnd", [](UIWindow* w) { return dynamic_cast<UISpellListWnd*>(w) != nullptr; }},
        {"UInCashWnd", [](UIWindow* w) { return dynamic_cast<UInCashWnd*>(w) != nullptr; }},
        {"UIRenderTargetWnd", [](UIWindow* w) { return dynamic_cast<UIRenderTargetWnd*>(w) != nullptr; }},
        {"UICandidateWnd", [](UIWindow* w) { return dynamic_cast<UICandidateWnd*>(w) != nullptr; }},
        {"UICompositionWnd", [](UIWindow* w) { return dynamic_cast<UICompositionWnd*>(w) != nullptr; }},
        {"UIKeyStrokeWnd", [](UIWindow* w) { return dynamic_cast<UIKeyStrokeWnd*>(w) != nullptr; }},
        {"UILoginWnd", [](UIWindow* w) { return dynamic_cast<UILoginWnd*>(w) != nullptr; }},
        {"UINewSkillListWnd", [](UIWindow* w) { return dynamic_cast<UINewSkillListWnd*>(w) != nullptr; }},
        {"UINoteWnd", [](UIWindow* w) { return dynamic_cast<UINoteWnd*>(w) != nullptr; }},
        {"UITransMenuWnd", [](UIWindow* w) { return dynamic_cast<UITransMenuWnd*>(w) != nullptr; }},
        {"UIIllustWnd", [](UIWindow* w) { return dynamic_cast<UIIllustWnd*>(w) != nullptr; }},
        {"UIGuildInfoManageWnd", [](UIWindow* w) { return dynamic_cast<UIGuildInfoManageWnd*>(w) != nullptr; }},
        {"UIGuildMemberManageWnd", [](UIWindow* w) { return dynamic_cast<UIGuildMemberManageWnd*>(w) != nullptr; }},
        {"UIGuildPositionManageWnd",
         [](UIWindow* w) { return dynamic_cast<UIGuildPositionManageWnd*>(w) != nullptr; }},
        {"UIGuildSkillWnd", [](UIWindow* w) { return dynamic_cast<UIGuildSkillWnd*>(w) != nullptr; }},
        {"UIGuildBanishedMemberWnd",
         [](UIWindow* w) { return dynamic_cast<UIGuildBanishedMemberWnd*>(w) != nullptr; }},
        {"UIGuildNoticeWnd", [](UIWindow* w) { return dynamic_cast<UIGuildNoticeWnd*>(w) != nullptr; }},
        {"UIGuildTotalInfoWnd", [](UIWindow* w) { return dynamic_cast<UIGuildTotalInfoWnd*>(w) != nullptr; }},
        {"UIGuildLeaveReasonDescWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIGuildLeaveReasonDescWnd); }},
        {"UIGuildBanReasonDescWnd", [](UIWindow* w) { return dynamic_cast<UIGuildBanReasonDescWnd*>(w) != nullptr; }},
        {"UIGuild_Storage_Log", [](UIWindow* w) { return dynamic_cast<UIGuild_Storage_Log*>(w) != nullptr; }},
        {"UIClanInfoManageWnd", [](UIWindow* w) { return dynamic_cast<UIClanInfoManageWnd*>(w) != nullptr; }},
        {"UIAchievementWnd", [](UIWindow* w) { return dynamic_cast<UIAchievementWnd*>(w) != nullptr; }},
        {"UIAchTracingWnd", [](UIWindow* w) { return dynamic_cast<UIAchTracingWnd*>(w) != nullptr; }},
        {"UIPetEvolutionWnd", [](UIWindow* w) { return dynamic_cast<UIPetEvolutionWnd*>(w) != nullptr; }},
        {"CMergeItemWnd", [](UIWindow* w) { return dynamic_cast<CMergeItemWnd*>(w) != nullptr; }},
        {"UIMessengerGroupWnd", [](UIWindow* w) { return dynamic_cast<UIMessengerGroupWnd*>(w) != nullptr; }},
        {"UIEmotionListWnd", [](UIWindow* w) { return dynamic_cast<UIEmotionListWnd*>(w) != nullptr; }},
        {"UIFriendOptionWnd", [](UIWindow* w) { return dynamic_cast<UIFriendOptionWnd*>(w) != nullptr; }},
        {"UITsdexInboxWnd", [](UIWindow* w) { return dynamic_cast<UITsdexInboxWnd*>(w) != nullptr; }},
        {"UITsdexComposeWnd", [](UIWindow* w) { return dynamic_cast<UITsdexComposeWnd*>(w) != nullptr; }},
        {"UITsdexContentsWnd", [](UIWindow* w) { return dynamic_cast<UITsdexContentsWnd*>(w) != nullptr; }},
        {"UIOpenMailBoxWnd", [](UIWindow* w) { return dynamic_cast<UIOpenMailBoxWnd*>(w) != nullptr; }},
        {"UIEntryQueueWnd", [](UIWindow* w) { return dynamic_cast<UIEntryQueueWnd*>(w) != nullptr; }},
        {"UIEntryQueueStandByWnd", [](UIWindow* w) { return dynamic_cast<UIEntryQueueStandByWnd*>(w) != nullptr; }},
        {"UIEntryQueueRequestWnd", [](UIWindow* w) { return dynamic_cast<UIEntryQueueRequestWnd*>(w) != nullptr; }},
        {"UIEntryQueueHelpWnd", [](UIWindow* w) { return dynamic_cast<UIEntryQueueHelpWnd*>(w) != nullptr; }},
        {"UIMenuIconWnd", [](UIWindow* w) { return dynamic_cast<UIMenuIconWnd*>(w) != nullptr; }},
        {"UICheckAttendanceWnd", [](UIWindow* w) { return dynamic_cast<UICheckAttendanceWnd*>(w) != nullptr; }},
        {"UISelectServerWnd", [](UIWindow* w) { return dynamic_cast<UISelectServerWnd*>(w) != nullptr; }},
        {"UIMakeCharWnd", [](UIWindow* w) { return dynamic_cast<UIMakeCharWnd*>(w) != nullptr; }},
        {"UINoticeWnd", [](UIWindow* w) { return dynamic_cast<UINoticeWnd*>(w) != nullptr; }},
        {"UITalkboxTrapInputWnd", [](UIWindow* w) { return dynamic_cast<UITalkboxTrapInputWnd*>(w) != nullptr; }},
        {"UIAllyGuildAcceptWnd", [](UIWindow* w) { return dynamic_cast<UIAllyGuildAcceptWnd*>(w) != nullptr; }},
        {"UISelectReplayDataWnd", [](UIWindow* w) { return dynamic_cast<UISelectReplayDataWnd*>(w) != nullptr; }},
        {"UIReplayControlWnd", [](UIWindow* w) { return dynamic_cast<UIReplayControlWnd*>(w) != nullptr; }},
        {"UIHotKeyWnd", [](UIWindow* w) { return dynamic_cast<UIHotKeyWnd*>(w) != nullptr; }},
        {"UIReplayRECControlWnd", [](UIWindow* w) { return dynamic_cast<UIReplayRECControlWnd*>(w) != nullptr; }},
        {"UINewSelectCharWnd", [](UIWindow* w) { return dynamic_cast<UINewSelectCharWnd*>(w) != nullptr; }},
        {"UINewMakeCharWnd", [](UIWindow* w) { return dynamic_cast<UINewMakeCharWnd*>(w) != nullptr; }},
        {"UIWaitWnd", [](UIWindow* w) { return dynamic_cast<UIWaitWnd*>(w) != nullptr; }},
        {"UILoadingWnd", [](UIWindow* w) { return dynamic_cast<UILoadingWnd*>(w) != nullptr; }},
        {"UIToolTipWnd", [](UIWindow* w) { return dynamic_cast<UIToolTipWnd*>(w) != nullptr; }},
        {"UIRestartWnd", [](UIWindow* w) { return dynamic_cast<UIRestartWnd*>(w) != nullptr; }},
        {"UINoticeConfirmWnd", [](UIWindow* w) { return dynamic_cast<UINoticeConfirmWnd*>(w) != nullptr; }},
        {"UIQuitWnd", [](UIWindow* w) { return dynamic_cast<UIQuitWnd*>(w) != nullptr; }},
        {"UIAutoMessageWnd", [](UIWindow* w) { return dynamic_cast<UIAutoMessageWnd*>(w) != nullptr; }},
        {"UIComboBoxWnd", [](UIWindow* w) { return dynamic_cast<UIComboBoxWnd*>(w) != nullptr; }},
        {"UIComboBoxIDWnd", [](UIWindow* w) { return dynamic_cast<UIComboBoxIDWnd*>(w) != nullptr; }},
        {"UIGraffiStrboxWnd", [](UIWindow* w) { return dynamic_cast<UIGraffiStrboxWnd*>(w) != nullptr; }},
        {"UIMenuWnd", [](UIWindow* w) { return dynamic_cast<UIMenuWnd*>(w) != nullptr; }},
        {"UIItemWnd", [](UIWindow* w) { return dynamic_cast<UIItemWnd*>(w) != nullptr; }},
        {"UIItemDropCntWnd", [](UIWindow* w) { return dynamic_cast<UIItemDropCntWnd*>(w) != nullptr; }},
        {"UIItemShopWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIItemShopWnd); }},
        {"UIItemShopWnd2", [](UIWindow* w) { return dynamic_cast<UIItemShopWnd2*>(w) != nullptr; }},
        {"UIItemPurchaseWnd", [](UIWindow* w) { return dynamic_cast<UIItemPurchaseWnd*>(w) != nullptr; }},
        {"UIItemSellWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIItemSellWnd); }},
        {"UIItemSellWnd2", [](UIWindow* w) { return dynamic_cast<UIItemSellWnd2*>(w) != nullptr; }},
        {"UIParaItemShopWnd", [](UIWindow* w) { return dynamic_cast<UIParaItemShopWnd*>(w) != nullptr; }},
        {"UIParaItemPurchaseWnd", [](UIWindow* w) { return dynamic_cast<UIParaItemPurchaseWnd*>(w) != nullptr; }},
        {"UIParaResultWnd", [](UIWindow* w) { return dynamic_cast<UIParaResultWnd*>(w) != nullptr; }},
        {"UIItemStoreWnd", [](UIWindow* w) { return dynamic_cast<UIItemStoreWnd*>(w) != nullptr; }},
        {"UIItemStoreSubWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIItemStoreSubWnd); }},
        {"UIItemStoreFindWnd", [](UIWindow* w) { return dynamic_cast<UIItemStoreFindWnd*>(w) != nullptr; }},
        {"UIMerchantItemWnd", [](UIWindow* w) { return dynamic_cast<UIMerchantItemWnd*>(w) != nullptr; }},
        {"UIRefiningWnd", [](UIWindow* w) { return dynamic_cast<UIRefiningWnd*>(w) != nullptr; }},
        {"UIItemRepairWnd", [](UIWindow* w) { return dynamic_cast<UIItemRepairWnd*>(w) != nullptr; }},
        {"UIMakeTargetListWnd", [](UIWindow* w) { return dynamic_cast<UIMakeTargetListWnd*>(w) != nullptr; }},
        {"UIWeaponRefineWnd", [](UIWindow* w) { return dynamic_cast<UIWeaponRefineWnd*>(w) != nullptr; }},
        {"UIMakeTargetProcessWnd", [](UIWindow* w) { return dynamic_cast<UIMakeTargetProcessWnd*>(w) != nullptr; }},
        {"UIMakeTargetResultWnd", [](UIWindow* w) { return dynamic_cast<UIMakeTargetResultWnd*>(w) != nullptr; }},
        {"UIMerchantShopMakeWnd", [](UIWindow* w) { return dynamic_cast<UIMerchantShopMakeWnd*>(w) != nullptr; }},
        {"UIMerchantMirrorItemWnd", [](UIWindow* w) { return dynamic_cast<UIMerchantMirrorItemWnd*>(w) != nullptr; }},
        {"UIMerchantItemShopWnd", [](UIWindow* w) { return dynamic_cast<UIMerchantItemShopWnd*>(w) != nullptr; }},
        {"UIMerchantItemPurchaseWnd",
         [](UIWindow* w) { return dynamic_cast<UIMerchantItemPurchaseWnd*>(w) != nullptr; }},
        {"UIMerchantItemMyShopWnd", [](UIWindow* w) { return dynamic_cast<UIMerchantItemMyShopWnd*>(w) != nullptr; }},
        {"UIMerchantItemLogWnd", [](UIWindow* w) { return dynamic_cast<UIMerchantItemLogWnd*>(w) != nullptr; }},
        {"UIQuestWnd", [](UIWindow* w) { return dynamic_cast<UIQuestWnd*>(w) != nullptr; }},
        {"UISkillListWnd", [](UIWindow* w) { return dynamic_cast<UISkillListWnd*>(w) != nullptr; }},
        {"UIPreviewEquipWnd", [](UIWindow* w) { return dynamic_cast<UIPreviewEquipWnd*>(w) != nullptr; }},
        {"UIOptionWnd", [](UIWindow* w) { return dynamic_cast<UIOptionWnd*>(w) != nullptr; }},
        {"UIDetailLevelWnd", [](UIWindow* w) { return dynamic_cast<UIDetailLevelWnd*>(w) != nullptr; }},
        {"UITipOfTheDayWnd", [](UIWindow* w) { return dynamic_cast<UITipOfTheDayWnd*>(w) != nullptr; }},
        {"UIProhibitListWnd", [](UIWindow* w) { return dynamic_cast<UIProhibitListWnd*>(w) != nullptr; }},
        {"UIStorePasswordInputWnd",
         [](UIWindow* w) { return dynamic_cast<UIStorePasswordInputWnd*>(w) != nullptr; }},
        {"UICommandListWnd", [](UIWindow* w) { return dynamic_cast<UICommandListWnd*>(w) != nullptr; }},
        {"UISayDialogWnd", [](UIWindow* w) { return dynamic_cast<UISayDialogWnd*>(w) != nullptr; }},
        {"UIChooseWnd", [](UIWindow* w) { return dynamic_cast<UIChooseWnd*>(w) != nullptr; }},
        {"UIChooseWarpWnd", [](UIWindow* w) { return dynamic_cast<UIChooseWarpWnd*>(w) != nullptr; }},
        {"UINpcEditDialogWnd", [](UIWindow* w) { return typeid(*w) == typeid(UINpcEditDialogWnd); }},
        {"UINpcTextEditDialogWnd", [](UIWindow* w) { return dynamic_cast<UINpcTextEditDialogWnd*>(w) != nullptr; }},
        {"UIBookWnd", [](UIWindow* w) { return dynamic_cast<UIBookWnd*>(w) != nullptr; }},
        {"UIStatusWnd", [](UIWindow* w) { return dynamic_cast<UIStatusWnd*>(w) != nullptr; }},
        {"UIExchangeWnd", [](UIWindow* w) { return dynamic_cast<UIExchangeWnd*>(w) != nullptr; }},
        {"UISkillDescribeWnd", [](UIWindow* w) { return dynamic_cast<UISkillDescribeWnd*>(w) != nullptr; }},
        {"UISkillNameChangeWnd", [](UIWindow* w) { return dynamic_cast<UISkillNameChangeWnd*>(w) != nullptr; }},
        {"UIQuestDetailWnd", [](UIWindow* w) { return dynamic_cast<UIQuestDetailWnd*>(w) != nullptr; }},
        {"UIEquipWnd", [](UIWindow* w) { return dynamic_cast<UIEquipWnd*>(w) != nullptr; }},
        {"UIItemCollectionWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIItemCollectionWnd); }},
        {"UICombinedCardItemCollectionWnd",
         [](UIWindow* w) { return dynamic_cast<UICombinedCardItemCollectionWnd*>(w) != nullptr; }},
        {"UIMonsterDisplayWnd", [](UIWindow* w) { return dynamic_cast<UIMonsterDisplayWnd*>(w) != nullptr; }},
        {"UICardItemIllustWnd", [](UIWindow* w) { return dynamic_cast<UICardItemIllustWnd*>(w) != nullptr; }},
        {"UISelectCartWnd", [](UIWindow* w) { return dynamic_cast<UISelectCartWnd*>(w) != nullptr; }},
        {"UIPetTamingDeceiveWnd", [](UIWindow* w) { return dynamic_cast<UIPetTamingDeceiveWnd*>(w) != nullptr; }},
        {"UIItemParamChangeDisplayWnd",
         [](UIWindow* w) { return dynamic_cast<UIItemParamChangeDisplayWnd*>(w) != nullptr; }},
        {"UINewChatWnd", [](UIWindow* w) { return dynamic_cast<UINewChatWnd*>(w) != nullptr; }},
        {"UISubChatHisWnd", [](UIWindow* w) { return dynamic_cast<UISubChatHisWnd*>(w) != nullptr; }},
        {"UISubChatMiniWnd", [](UIWindow* w) { return dynamic_cast<UISubChatMiniWnd*>(w) != nullptr; }},
        {"UIBattleMsgOptionWnd", [](UIWindow* w) { return dynamic_cast<UIBattleMsgOptionWnd*>(w) != nullptr; }},
        {"UIBasicInfoWnd", [](UIWindow* w) { return dynamic_cast<UIBasicInfoWnd*>(w) != nullptr; }},
        {"UIShortCutWnd", [](UIWindow* w) { return dynamic_cast<UIShortCutWnd*>(w) != nullptr; }},
        {"UIQuikSlotWnd", [](UIWindow* w) { return dynamic_cast<UIQuikSlotWnd*>(w) != nullptr; }},
        {"UIChooseSellBuyWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIChooseSellBuyWnd); }},
        {"UIExchangeAcceptWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIExchangeAcceptWnd); }},
        {"UIJoinPartyAcceptWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIJoinPartyAcceptWnd); }},
        {"UIJoinGuildAcceptWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIJoinGuildAcceptWnd); }},
        {"UICoupleAcceptWnd", [](UIWindow* w) { return typeid(*w) == typeid(UICoupleAcceptWnd); }},
        {"UIBabyAcceptWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIBabyAcceptWnd); }},
        {"UIBabyAcceptWnd2", [](UIWindow* w) { return typeid(*w) == typeid(UIBabyAcceptWnd2); }},
        {"UIJoinFriendAcceptWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIJoinFriendAcceptWnd); }},
        {"UIStarPlaceAcceptWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIStarPlaceAcceptWnd); }},
        {"UIMixAcceptWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIMixAcceptWnd); }},
        {"UIYourItemWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIYourItemWnd); }},
        {"UIChatRoomMakeWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIChatRoomMakeWnd); }},
        {"UIChatRoomChangeWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIChatRoomChangeWnd); }},
        {"UIPasswordWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIPasswordWnd); }},
        {"UIPartySettingWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIPartySettingWnd); }},
        {"UIPartyInvitationToWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIPartyInvitationToWnd); }},
        {"UIButtonsOfBasicWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIButtonsOfBasicWnd); }},
        {"UIEscOptionWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIEscOptionWnd); }},
        {"UIRebirthWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIRebirthWnd); }},
        {"UIChangeNameWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIChangeNameWnd); }},
        {"UIMemorialDunWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIMemorialDunWnd); }},
        {"CUICollectionSystemWnd", [](UIWindow* w) { return typeid(*w) == typeid(CUICollectionSystemWnd); }},
        {"UINavigationHelpWnd", [](UIWindow* w) { return typeid(*w) == typeid(UINavigationHelpWnd); }},
        {"UINavigationRuideWnd", [](UIWindow* w) { return typeid(*w) == typeid(UINavigationRuideWnd); }},
        {"UINavigationroadiconWnd", [](UIWindow* w) { return typeid(*w) == typeid(UINavigationroadiconWnd); }},
        {"UISeekPartyListWnd", [](UIWindow* w) { return typeid(*w) == typeid(UISeekPartyListWnd); }},
        {"UISeekPartyMBWnd", [](UIWindow* w) { return typeid(*w) == typeid(UISeekPartyMBWnd); }},
        {"UISeekPartyWnd", [](UIWindow* w) { return typeid(*w) == typeid(UISeekPartyWnd); }},
        {"UIJobListWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIJobListWnd); }},
        {"UIPartyBookingHelpWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIPartyBookingHelpWnd); }},
        {"UISerachStoreInfoWnd", [](UIWindow* w) { return typeid(*w) == typeid(UISerachStoreInfoWnd); }},
        {"UITsMapWnd", [](UIWindow* w) { return typeid(*w) == typeid(UITsMapWnd); }},
        {"UIMiniMapWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIMiniMapWnd); }},
        {"UIEditctrlWnd", [](UIWindow* w) { return typeid(*w) == typeid(UIEditctrlWnd); }},
    };
    // The lookup is by the exact spelling used in Expectations, so a name must be written the same
    // way in both places.
    auto found = checks.find(name);
    // A name without an entry counts as a failure, not as a pass. A class that stops being a
    // placeholder therefore makes the factory tests fail until it gets its entry above.
    return found != checks.end() && found->second(window);
}

// Runs once per screen size. A test resets the window manager, calls PrepareWorld, optionally
// SpoilSavedPlaces, and then lets CheckId make, compare and delete one window. The order matters,
// because each step builds on the state the one before it left.
class WindowFactoryTest : public WindowMgrTest, public ::testing::WithParamInterface<Screen> {
protected:
    // Prepares what holds for the whole test: the fixture's own set-up first, then the window
    // classes, the screen and the script. State that has to be renewed for each id belongs in
    // PrepareWorld instead.
    void SetUp() override {
        // This override replaces the base version, so the base has to be called by hand, and
        // before anything that relies on the fixture.
        WindowMgrTest::SetUp();
        // The windows of the other folders that start-up registers too.
        RegisterSocialWindowClasses();
        // The screen comes from the test parameter, the same value CheckId hands to the size and
        // place functions.
        SetScreen(GetParam().w, GetParam().h);
        // Answers the same four numbers for every id: width, height, x and y. The rows that use
        // kScriptSize and kScripted are written from them.
        UseScript("function GetWindowInfo(id) return 280, 34, 512, 384 end");
    }

    // What the conditional rows wait for: a vending map, companions, a memorial dungeon.
    void PrepareWorld() {
        // The loops reset the window manager just before this call, so the screen size is applied
        // again here and is not assumed to have survived the reset.
        SetScreen(GetParam().w, GetParam().h);
        // The companions get ids that differ from zero and from each other, so a window that took
        // the wrong one would not go unnoticed by having equal values.
        g_gameState.m_petId = 7;
        g_gameState.m_homunId = 8;
        g_gameState.m_mercId = 9;
        g_gameState.m_memorialDunName = "Sunken Hall";
        // Has to be the same map number that is given its property below; the windows that depend
        // on the map would otherwise look at one without it.
        g_gameState.m_curMapId = 12;
        // The manager is a singleton that outlives a single test, and this runs once per id, so it
        // is created only when there is none yet.
        if (CMapPropertyMgr::GetInstance() == nullptr) {
            CMapPropertyMgr::CreateInstance();
        }
        // Set on map 12, the current map chosen above.
        CMapPropertyMgr::GetInstance()->SetProperty(12, 40, 1);
        // The reset comes first, so that the coordinates set after it are the ones that stay.
        g_mouse.Reset();
        g_mouse.SetX(kMouseX);
        g_mouse.SetY(kMouseY);
    }

    // Every saved rectangle, closed-window place and saved dungeon place off any screen.
    static void SpoilSavedPlaces() {
        // Taken by reference: the loop has to change the manager's own records, not a copy of
        // them.
        UIRectInfo& info = g_windowMgr.GetRectInfo();
        for (UIWindowRect& rect : info.rects) {
            // The whole record goes back to its defaults first, so a field other than the four set
            // below carries nothing over from an earlier state.
            rect = UIWindowRect{};
            // Each field is wrong in its own way: x far to the right, y far above the screen, a
            // width of 1073741824 and a negative height. A window that checks only one side or
            // only the position would still be caught.
            rect.x = 50000;
            rect.y = -40000;
            rect.w = 1 << 30;
            rect.h = -7;
        }
        // The windows placed by the scripts' layout reopen where they were closed.
        for (int id : {WID_HOTKEYWND, WID_QUIKSLOTWND, WID_SERACHSTOREINFOWND, WID_BUTTONSOFBASICWND}) {
            // These windows are made for one purpose only: to be closed in a bad place. The
            // pointer is checked because a null one must not be moved.
            if (UIWindow* window = g_windowMgr.MakeWindow(id)) {
                // The qualified name calls the base version directly and goes round any override,
                // so a subclass cannot correct the place before the window is closed.
                window->UIWindow::Move(-9000, 77777);
                // Closing is the step that leaves the bad place behind for the next opening, so it
                // has to follow the move.
                g_windowMgr.DeleteWindow(id);
            }
        }
        // Clears away the windows deleted in the loop, so CheckId makes a new window for these ids
        // and does not meet a leftover.
        g_windowMgr.DeletePendingWindows();
        // The place of the dungeon window is kept in the game state and not in the rectangle list,
        // so the loop over the rectangles does not reach it.
        g_gameState.m_memorialDunWndX = 90000;
        g_gameState.m_memorialDunWndY = 90000;
    }

    // The whole life of one window: make it, compare identity, class, size, place and surface with
    // the id's row, delete it, and look for anything that still points at it. The caller has to
    // reset the manager first. The spoiled flag changes only the text of a failure; the expected
    // values are the same either way, which is the point of the garbage test.
    void CheckId(int id, bool spoiled) {
        const Expect* expect = ExpectationOf(id);
        // Made before the expected size and place are worked out, because some rows read the live
        // window or the record it has just updated.
        UIWindow* window = g_windowMgr.MakeWindow(id);
        // Covers both an id without a row and a row without a class. There is nothing further to
        // compare, so the check ends here.
        if (expect == nullptr || expect->className == nullptr) {
            EXPECT_EQ(window, nullptr) << "id " << id << " makes no window";
            return;
        }
        // A fatal failure returns from CheckId only; the loop in the test goes on with the next
        // id, so one broken window does not hide the others.
        ASSERT_NE(window, nullptr) << "id " << id;
        EXPECT_EQ(window->GetId(), id);
        // The lookup by id, the drawing order and the returned pointer have to agree on one and
        // the same object.
        EXPECT_EQ(g_windowMgr.GetWindow(id), window) << id;
        EXPECT_TRUE(g_windowMgr.IsInZList(window)) << id;
        // A placeholder stands in for a class that is not registered and knows the class name it
        // replaces, so the names are compared. A real window has no such record and is checked by
        // its C++ type.
        if (UIRecordingPlaceholderWnd* placeholder = Placeholder(window)) {
            EXPECT_EQ(placeholder->GetClassName(), expect->className) << id;
        } else {
            EXPECT_TRUE(IsOfRegisteredClass(window, expect->className)) << id << " " << expect->className;
        }
        const Screen screen = GetParam();
        // Called only now because InventorySize looks up the live window.
        const SIZE size = expect->size(screen);
        EXPECT_EQ(window->GetWidth(), size.cx) << "width of " << id;
        EXPECT_EQ(window->GetHeight(), size.cy) << "height of " << id;
        // False for an empty function, which is how id 115 leaves out the position;
        // TheStoragePasswordWindowStandsInsideItsRandomRange checks that one.
        if (expect->place) {
            // Starts as the id list has it and is then corrected in two steps, first for snapping
            // and then for the windows that are kept on the screen. The comparison uses the
            // corrected value.
            POINT place = expect->place(screen, size);
            // A frame window's move snaps it onto the screen edges it comes within 10 pixels of.
            const WindowRow* row = FindWindowRow(id);
            // The correction applies only when all three hold: the window is a frame window, the
            // factory has a row for it, and that row makes the factory move it. A window that is
            // not moved has not passed through the snapping move, so its place is compared as it
            // is.
            if (window->IsFrameWnd() && row != nullptr && row->place != PlaceRule::NotMoved) {
                // The same SnapEdges class the windows use works out the offset, so this test
                // takes the snapping rule as given and checks only that it was applied to the
                // right place. A frame window expected 6 pixels from the left edge, for example,
                // gets dx = -6 and has to stand at 0.
                SnapEdges edges(0, 0, screen.w, screen.h);
                edges.SwapSides();
                // Both start at zero, so an axis on which nothing is near an edge adds nothing.
                int dx = 0;
                int dy = 0;
                edges.GetSnapOffset(SnapEdges(place.x, place.y, size.cx, size.cy), dx, dy);
                // Added to the expectation, not to the window: the real window has already been
                // through its own move.
                place.x += dx;
                place.y += dy;
            }
            // Windows whose layout entry has no default place: one made running past an
            // edge is moved whole onto the screen.
            if (id == WID_EMOTIONWND || id == WID_EMOTIONLISTWND || id == WID_FRIENDOPTIONWND) {
                // The lower limit is applied last, so a window wider than the screen would end at
                // 0 and not at a negative x. The casts give std::min two arguments of the same
                // type.
                place.x = std::max(0, std::min(static_cast<int>(place.x), screen.w - static_cast<int>(size.cx)));
                // This is the axis that matters on the small screen. The emotion list, 330 high,
                // is listed at y = 400 - 60 = 340 on 640 x 480; 480 - 330 = 150 is the lowest
                // place it fits, so 150 is expected. On 1024 x 768 the 580 becomes 438 in the same
                // way.
                place.y = std::max(0, std::min(static_cast<int>(place.y), screen.h - static_cast<int>(size.cy)));
            }
            // The text says whether the saved places had been spoiled, since both tests reach this
            // line with the same ids.
            EXPECT_EQ(window->GetX(), place.x) << "x of " << id << (spoiled ? " with spoiled saved places" : "");
            EXPECT_EQ(window->GetY(), place.y) << "y of " << id << (spoiled ? " with spoiled saved places" : "");
        }
        // The window draws into a surface of its own size.
        ASSERT_NE(window->GetSurface(), nullptr) << id;
        // Compared with the expected size and not with the window's, so a surface left at an
        // earlier size shows up even when the window itself reports the right one.
        EXPECT_EQ(window->GetSurface()->GetWidth(), size.cx) << id;
        EXPECT_EQ(window->GetSurface()->GetHeight(), size.cy) << id;
        // Only placeholders are drawn here. The drawing of real classes depends on what they are
        // given, and WindowMessageTest checks it after sending them their messages.
        if (Placeholder(window) != nullptr) {
            // Marks the whole window as changed, so that the update on the next line really
            // redraws it.
            window->InvalidateAll();
            window->UpdateSurface(1);
            // Without this count the bounds check below could pass for a window that drew nothing.
            EXPECT_GT(CountDrawn(*window), 0) << id;
            // The right and bottom values may equal the size because they lie one past the last
            // drawn pixel.
            const RECT drawn = DrawnBounds(*window);
            EXPECT_TRUE(drawn.left >= 0 && drawn.top >= 0 && drawn.right <= size.cx && drawn.bottom <= size.cy) << id;
        }

        // A delete leaves nothing pointing at the window once the input pass has run.
        const int serial = window->GetSerial();
        // The serial was noted just before because the object may be gone further down. From here
        // on the pointer serves only as an address to compare and must not be followed.
        g_windowMgr.DeleteWindow(id);
        // The id is free again at once, even though the object itself may live until the input
        // pass.
        EXPECT_EQ(g_windowMgr.GetWindow(id), nullptr) << "closed " << id;
        // Deletion takes two steps, and this pass completes it. The two checks after it would be
        // too early without it.
        g_windowMgr.ProcessInput();
        // Asking by serial is independent of the address, which a later allocation could use
        // again.
        EXPECT_EQ(g_windowMgr.FindWindowBySerial(serial), nullptr) << "deleted " << id;
        // Looks for the old address among the manager's own pointers; one left there would dangle.
        EXPECT_FALSE(g_windowMgr.HoldsReference(window)) << "forgotten " << id;
    }
};

// Walks through every number up to the largest id, not only the named ones, so an id that should
// make nothing is checked as well.
TEST_P(WindowFactoryTest, EveryIdMakesItsClassAtItsSizeAndPlaceAndLeavesNothingBehindWhenDeleted) {
    for (int id = 0; id <= kMaxWindowId; ++id) {
        // A fresh manager for each id keeps windows and saved places of the previous one from
        // influencing the next. PrepareWorld has to follow the reset.
        g_windowMgr.Reset();
        PrepareWorld();
        CheckId(id, false);
    }
    // Numbers outside the list have to give null and no window: one just past the last row's 333,
    // the id that means no window, and a negative one.
    EXPECT_EQ(g_windowMgr.MakeWindow(334), nullptr);
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_NONE), nullptr);
    EXPECT_EQ(g_windowMgr.MakeWindow(-1), nullptr);
}

// Expects exactly what the clean run expects, through the same CheckId, with the saved state
// ruined first. What differs between the two runs can therefore only come from a saved place that
// was taken over unchecked.
TEST_P(WindowFactoryTest, GarbageSavedPlacesLeaveEveryWindowWhereTheIdListPutsIt) {
    for (int id = 0; id <= kMaxWindowId; ++id) {
        g_windowMgr.Reset();
        PrepareWorld();
        // Comes after PrepareWorld because spoiling opens and closes four windows itself, which
        // should happen on the right screen. It also has to be repeated for each id, since the
        // reset and the windows change the saved places.
        SpoilSavedPlaces();
        CheckId(id, true);
    }
}

// Id 115 has no fixed place, so only its limits can be checked. Fifty windows are a sample: a
// range that is too wide is likely to show up, though a single run does not prove the limits.
TEST_P(WindowFactoryTest, TheStoragePasswordWindowStandsInsideItsRandomRange) {
    PrepareWorld();
    const Screen s = GetParam();
    for (int i = 0; i < 50; ++i) {
        UIWindow* window = g_windowMgr.MakeWindow(WID_STOREPASSWORDINPUTWND);
        ASSERT_NE(window, nullptr);
        // The limits follow the same rule as S: x is shifted by half the extra width and y is
        // scaled. On 1024 x 768 that gives x from 293 to 591 and y from 161 to 478, with the
        // fractions cut off by the integer division.
        EXPECT_GE(window->GetX(), 101 + (s.w - 640) / 2);
        EXPECT_LE(window->GetX(), 399 + (s.w - 640) / 2);
        EXPECT_GE(window->GetY(), 101 * s.h / 480);
        EXPECT_LE(window->GetY(), 299 * s.h / 480);
        // Without the delete, the next round would not be sure of a new window with a newly chosen
        // place.
        g_windowMgr.DeleteWindow(WID_STOREPASSWORDINPUTWND);
    }
}

// Compares the factory's table with the list in this test in both directions. It needs no window
// and no screen, so it is a plain test outside the fixture.
TEST(WindowFactoryTable, HasOneRowPerNamedIdAndNoneForTheOthers) {
    std::size_t count = 0;
    // Starts below zero and runs 30 numbers past the largest id, so a lookup that answers for
    // numbers outside the table is noticed.
    for (int id = -1; id <= kMaxWindowId + 30; ++id) {
        const WindowRow* row = FindWindowRow(id);
        // Compares only whether each side knows the id. A row without a class still counts as
        // known, since ExpectationOf returns it.
        EXPECT_EQ(row != nullptr, ExpectationOf(id) != nullptr) << "id " << id;
        if (row != nullptr) {
            // Guards against a lookup that returns a neighbouring row.
            EXPECT_EQ(row->id, id);
            ++count;
        }
    }
    // Together the two numbers also rule out duplicates: the loop counts distinct ids, so a
    // repeated row in Expectations would make its size larger than the count. Both have to be
    // raised when a window is added.
    EXPECT_EQ(count, 201u);
    EXPECT_EQ(Expectations().size(), 201u);
}

// Runs each parameterised test on the two screens. On the smaller one S and C give their written
// numbers, and on the larger one their shifts and scaling come into play.
INSTANTIATE_TEST_SUITE_P(Screens, WindowFactoryTest, ::testing::Values(Screen{640, 480}, Screen{1024, 768}),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                             // Names the instances by size, as in 640x480, instead of the running
                             // number GoogleTest would use. Such names may hold only letters,
                             // digits and underscores, which is why there are no spaces around the
                             // x.
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

} // namespace

namespace {

// One message a window's row sends: its number and four arguments, each a value, a text
// or a pointer to a record the message reads (records are never stormed).
struct Arg {
    // The number that is passed when neither flag is set. An argument left out of a row is such a
    // number with the value 0.
    std::intptr_t value = 0;
    const char* text = nullptr;
    // Needed beside the pointer because a null text is a valid argument: T(nullptr) still counts
    // as a text, so Storm puts texts in its place and not numbers.
    bool isText = false;
    const void* record = nullptr;
    // Marks a pointer to a structure the window reads through. Storm leaves these alone, including
    // a null one, because an arbitrary number in that place would be followed as an address.
    bool isRecord = false;
};
// Builds the plain number case; the flags stay false.
Arg V(std::intptr_t value) { return Arg{value, nullptr, false, nullptr, false}; }
// Keeps the pointer and does not copy the characters, so the text has to outlive the row. The rows
// use literals, and Storm uses static storage.
Arg T(const char* text) { return Arg{0, text, true, nullptr, false}; }
// A record pointer, or null where the message takes none.
Arg R(const void* record) { return Arg{0, nullptr, false, record, true}; }

// Arguments a row leaves out are numbers with the value 0, and Storm treats them as numbers too: a
// message written without arguments still gets edge values in all four.
struct Msg {
    int message = 0;
    Arg a = {}, b = {}, c = {}, d = {};
};

// A window the rows reach: by its id, or through its opener when no id makes it. The
// opener runs the check while its window is shown and closes the window itself.
using WindowCheck = std::function<void(UIWindow*)>;
// The messages are sent in the order written, to one window, so a later one can build on an
// earlier one, such as a selection on the items added before it.
struct MessageRow {
    int id;
    std::vector<Msg> messages;
    // Empty for the rows whose window the factory makes by its id. When it is set, WithWindow
    // calls nothing else, so the opener alone has to run the check and close the window.
    std::function<void(const WindowCheck&)> open = nullptr;
};

// The frame window's "no command", which no button carries.
constexpr int kNoCommand = 559;
// The skill use the ground text box is given: skill, ground x and y, level.
const std::int32_t kSkillUse[4] = {220, 150, 162, 5};
// The extra value of a row of the list with ids.
const std::int32_t kRowExtra = 77;
// Layout records the option windows are bound to, and a tip to show.
UIWindowRect kOptionRect;
// Each option window gets a record of its own. They are passed by address, so they live at
// namespace scope, where they outlast any window bound to them.
UIWindowRect kDetailRect;
// Sent as the address of this object and not of its text, so the receiving window has to read it
// as a TipLines.
const TipLines kTipLines = {"Press Alt+O for the sound options.", ""};
// An identified sword with two cards and two options for the item cards.
// A repair-list entry: index 2, item 1201, the server's 17 bytes.
const BYTE kRepairEntry[23] = {2, 0, 0xB1, 0x04, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};

// A lambda called on the spot, so that the record can be filled field by field and still be const
// afterwards.
const SItemRecord kCardedSword = [] {
    SItemRecord item;
    item.type = 4;
    item.location = 2;
    item.index = 3;
    item.count = 1;
    item.identified = 1;
    item.SetItemId(1101);
    item.cards = {4001, 4002, 0, 0};
    // Has to match the number of option entries filled in below.
    item.optionCount = 2;
    item.options[0] = SItemOption{1, 10, 0};
    item.options[1] = SItemOption{2, 5, 0};
    return item;
}();

// The e-mail prompt as the character selection shows it: modal, inside the frames of the
// current mode; the check runs in the first frame, and a later frame answers Cancel when
// the check's messages left the prompt open.
void OpenEmailPrompt(const WindowCheck& check) {
    // Counts frames across calls of the update function. The lambda holds it and the check by
    // reference, which works because the mode run ends before this function returns.
    int frames = 0;
    testsupport::FakeModeScript script;
    // Opens the prompt from inside a running mode, because it is modal and needs frames to go on
    // while it is shown.
    script.body = [](testsupport::FakeMode&) { g_windowMgr.ShowEmailAddressBox(); };
    script.update = [&](testsupport::FakeMode&) {
        // Only the first frame runs the check. The counter goes up on every call, so each later
        // frame takes the other branch.
        if (frames++ == 0) {
            check(g_windowMgr.GetModalWindow());
        } else {
            // Makes sure the prompt ends: a check that left it open would otherwise keep the modal
            // frames going without end.
            g_windowMgr.GetModalWindow()->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
        }
    };
    // Clears the mode manager before the fake modes go in, so that nothing from an earlier run is
    // left in it.
    g_modeMgr.Reset();
    testsupport::UseFakeModes(script);
    // Returns only after the mode has ended, so the prompt has been opened, checked and closed by
    // then.
    g_modeMgr.Run(MODE_LOGIN, "login.rsw");
    // The script still refers to this function's local variables, so it must not stay installed
    // after the return.
    testsupport::ClearFakeModes();
}

// A whisper window as the window manager opens one; it closes itself after the check.
void OpenWhisperWindow(const WindowCheck& check) {
    // There is one whisper window per name and no id to make it by, so it is opened with the
    // manager's message. The arguments are plain integers, hence the casts of the texts.
    g_windowMgr.SendMsg(UIMGR_OPENWHISPER, reinterpret_cast<std::intptr_t>("Rin"), 0,
                        reinterpret_cast<std::intptr_t>("KAT"), 0);
    // Asks with the same name the message carried, since the name is what identifies the window.
    UIWindow* window = g_windowMgr.GetWhisperWindow("Rin");
    check(window);
    // The check has already run, with a null window too, so that its assertion reports the
    // failure; only the closing is left out. The pointer is still good after the check, because a
    // window that closes itself goes at the next input pass.
    if (window != nullptr) {
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    }
}
// The open room the chat-room change window is filled from.
const ChatRoomInfo kOpenRoom{"Plaza", "pass", 0, 3, 15, 77};

// The messages each finished window class has to survive. Every row runs twice, once as written
// and once through Storm. A listed window must be a real class, since
// ListsTheIdsStillMadeAsPlaceholders fails for a placeholder that has rows. The sequence must also
// leave the window in the manager until the next input pass.
const std::vector<MessageRow>& MessageRows() {
    static const std::vector<MessageRow> rows = {
        {WID_WAITWND,
         {{UIM_REPLACETEXT, T("Connecting to the account server, please wait a moment.")},
          {UIM_SHOWCANCEL},
          {UIM_CANCEL},
          {UIM_COMMAND, V(CMD_CANCEL)},
          {UIM_REPLACETEXT, T("Connected.")}}},
        {WID_LOADINGWND, {{UIM_LOADINGTEXT, V(0)}, {UIM_LOADINGTEXT, V(45)}, {UIM_LOADINGTEXT, V(100)}}},
        {WID_TOOLTIPWND, {{UIM_DEFAULT}, {UIM_CANCEL}, {UIM_COMMAND, V(CMD_CANCEL)}}},
        {WID_MENUWND,
         {{31, T("Trade")},
          {72},
          {31, T("Leave")},
          {30},
          {83, V(WID_CHATROOMWND), V(0)},
          {83, V(301), V(7)},
          {83, V(355)},
          {75},
          {31, T("Again")},
          {30}}},
        {WID_RESTARTWND, {{UIM_CANCEL}, {UIM_COMMAND, V(kNoCommand)}, {UIM_DEFAULT}}},
        {WID_NOTICECONFIRMWND,
         {{UIM_SETRESULTMSG, V(28)}, {UIM_COMMAND, V(CMD_OK)}, {UIM_COMMAND, V(CMD_CANCEL)}, {UIM_DEFAULT}}},
        {WID_COMBOBOXWND,
         {{UIM_ADDITEM, T("Velmora")},
          {UIM_ADDITEM, T("Brannhold")},
          {UIM_SETSELECTION, V(1)},
          {UIM_COMBO_SETTARGET, V(WID_QUESTDETAILWND)},
          {UIM_SELECTNEXT},
          {UIM_DEFAULT}}},
        {WID_QUITWND, {{UIM_CANCEL}, {UIM_COMMAND, V(kNoCommand)}, {UIM_DEFAULT}}},
        {WID_GRAFFISTRBOXWND, {{UIM_SETSKILLUSE, R(kSkillUse)}, {UIM_CANCEL}, {UIM_DEFAULT}}},
        {WID_AUTOMESSAGEWND, {{UIM_CANCEL}, {UIM_COMMAND, V(kNoCommand)}, {UIM_DEFAULT}}},
        {WID_COMBOBOXIDWND,
         {{UIM_ADDITEM, T("Velmora"), V(3), R(&kRowExtra)},
          {UIM_ADDITEM, T("Brannhold"), V(4), R(nullptr)},
          {UIM_SETSELECTION, V(0)},
          {UIM_COMBO_SETTARGET, V(WID_QUESTDETAILWND)},
          {UIM_SELECTNEXT},
          {UIM_DEFAULT}}},
        {WID_NONE, {{UIM_CANCEL}, {UIM_COMMAND, V(kNoCommand)}, {UIM_DEFAULT}}, OpenEmailPrompt},
        {WID_ITEMWND,
         {{UIM_TAB_CHANGED, V(2)},
          {UIM_REFRESHITEMS},
          {UIM_VSCROLL, V(3)},
          {UIM_PAGEDOWN},
          {UIM_RESIZE_DRAG, V(7), V(400), V(50)},
          {UIM_COMMAND, V(CMD_MINIMIZE)},
          {UIM_COMMAND, V(CMD_MINIMIZE)},
          {38}}},
        {WID_ITEMDROPCNTWND, {{13, V(20), V(5)}, {29, V(0), T("Red Potion")}, {UIM_COMMAND, V(CMD_OK)}}},
        {WID_ITEMSHOPWND,
         {{36, V(0), V(1)}, {23}, {UIM_RESIZE_DRAG, V(7), V(400), V(400)}, {36, V(1), V(0)}, {38, V(1)}}},
        {WID_ITEMSHOPWND2, {{36, V(1)}, {23}, {UIM_RESIZE_DRAG, V(7), V(240), V(100)}, {UIM_COMMAND, V(202), V(1)}}},
        {WID_ITEMPURCHASEWND, {{36, V(1)}, {23}, {UIM_RESIZE_DRAG, V(3), V(330), V(200)}, {38}, {UIM_COMMAND, V(260)}}},
        {WID_ITEMSELLWND, {{23}, {UIM_RESIZE_DRAG, V(3), V(400), V(400)}, {38}}},
        {WID_ITEMSELLWND2, {{23, V(9)}, {UIM_RESIZE_DRAG, V(3), V(300), V(340)}, {38}, {UIM_COMMAND, V(CMD_OK)}}},
        {WID_REFININGWND,
         {{UIRefiningWnd::UIM_ITEMDROPPED, V(3)},
          {UIM_COMMAND, V(UIRefiningWnd::CMD_REFINE_AGAIN)},
          {UIM_COMMAND, V(UIRefiningWnd::CMD_REFINE_RETURN)}}},
        {WID_ITEMREPAIRWND, {{UIItemPickListWnd::UIM_ADDROW, R(kRepairEntry)}, {19}, {18}, {UIM_COMMAND, V(CMD_OK)}}},
        {WID_MAKETARGETLISTWND, {{UIItemPickListWnd::UIM_ADDROW, V(1001)}, {19}, {UIM_COMMAND, V(kNoCommand)}}},
        {WID_WEAPONREFINEWND, {{UIItemPickListWnd::UIM_ADDROW, V(1201), V(2)}, {19}, {UIM_COMMAND, V(CMD_OK)}}},
        {WID_MAKETARGETPROCESSWND,
         {{UIM_SETSELECTION, V(1001)},
          {UIMakeTargetProcessWnd::UIM_REMOVEMATERIAL, T("1000")},
          {UIM_COMMAND, V(kNoCommand)}}},
        {WID_MAKETARGETRESULTWND, {{UIM_SETSELECTION, V(1001), V(1)}}},
        {WID_OPTIONWND,
         {{UIM_BINDRECTINFO, R(&kOptionRect)},
          {UIM_UPDATE},
          {UIM_HSCROLL, V(5)},
          {UIM_SCROLLLEFT},
          {UIM_COMMAND, V(CMD_CHECKBOX), V(0)}}},
        {WID_DETAILLEVELWND,
         {{UIM_BINDRECTINFO, R(&kDetailRect)},
          {UIM_UPDATE},
          {UIM_SCROLLRIGHT},
          {UIM_COMMAND, V(UIDetailLevelWnd::CMD_SKIN_LIST)},
          {UIM_COMBO_SELCHANGE, V(0)}}},
        {WID_TIPOFTHEDAYWND,
         {{UIM_ADDTEXT, R(&kTipLines)},
          {UIM_COMMAND, V(UITipOfTheDayWnd::CMD_NEXT)},
          {UIM_COMMAND, V(UITipOfTheDayWnd::CMD_BACK)}}},
        {WID_PROHIBITLISTWND,
         {{UIProhibitListWnd::UIM_SET_CHARACTER, V(150042)},
          {UIM_COMMAND, V(UIProhibitListWnd::CMD_COMMAND_LIST)},
          {UIM_COMBO_SELCHANGE, V(1)}}},
        {WID_STOREPASSWORDINPUTWND,
         {{UIM_COMMAND, V(UIStorePasswordInputWnd::CMD_DIGIT0 + 7)},
          {UIM_COMMAND, V(UIStorePasswordInputWnd::CMD_RESTART)},
          {UIM_COMMAND, V(UIStorePasswordInputWnd::CMD_CHANGE)},
          {UIM_COMMAND, V(UIStorePasswordInputWnd::CMD_DIGIT0)}}},
        {WID_COMMANDLISTWND, {{UIM_VSCROLL, V(1)}, {UIM_PAGEDOWN}, {UIM_TAB_CHANGED, V(1)}, {UIM_PAGEUP}}},
        {WID_SAYDIALOGWND,
         {{26, T("Good day, traveller."), V(5001), V(0)},
          {25},
          {19},
          {18},
          {80, V(22)},
          {85, V(CMD_CLOSE), T("btn_close")},
          {86, V(CMD_CLOSE)},
          {32},
          {63},
          {75},
          {UIM_COMMAND, V(kNoCommand)},
          {UIM_CANCEL}}},
        {WID_CHOOSEWND, {{27, T("Buy")}, {27, T("Sell")}, {28, V(5001)}, {19}, {18}, {UIM_CANCEL}}},
        {WID_CHOOSEWARPWND, {{59, V(27)}, {27, T("velmora.gat")}, {27, T("Random")}, {27, T("cancel")}, {19}}},
        {WID_NPCEDITDIALOGWND, {{28, V(5001)}, {UIM_COMMAND, V(kNoCommand)}, {UIM_CANCEL}}},
        {WID_NPCTEXTEDITDIALOGWND, {{28, V(5001)}, {UIM_COMMAND, V(kNoCommand)}, {UIM_CANCEL}}},
        {WID_BOOKWND, {{94, T("7001"), V(276), V(1)}, {92, V(1)}, {21}, {20}, {UIM_COMMAND, V(343)}}},
        {WID_EQUIPWND,
         {{UIM_UPDATE},
          {UIM_TAB_CHANGED, V(2)},
          {UIM_TAB_CHANGED, V(1)},
          {UIM_COMMAND, V(UIEquipWnd::CMD_SWAP)},
          {UIM_COMMAND, V(CMD_MINIMIZE)},
          {UIM_COMMAND, V(CMD_MINIMIZE)},
          {UIM_COMMAND, V(UIEquipWnd::CMD_RELEASE)}}},
        {WID_ITEMCOLLECTIONWND,
         {{UIM_SHOWITEMINFO, R(&kCardedSword), V(0)},
          {UIItemCollectionWnd::kMsgPetFacts},
          {UIM_RESIZE_DRAG, V(7), V(280), V(300)},
          {UIM_COMMAND, V(UIItemCollectionWnd::CMD_BOOK)}}},
        {WID_COMBINEDCARDITEMCOLLECTIONWND, {{UIM_SHOWITEMINFO, R(&kCardedSword), V(1)}}},
        {WID_MONSTERDISPLAYWND, {{UIMonsterDisplayWnd::kMsgShow, T("puffball")}}},
        {WID_SELECTCARTWND, {{UIM_COMMAND, V(9000)}, {UIM_COMMAND, V(kNoCommand)}}},
        {WID_ITEMPARAMCHANGEDISPLAYWND, {{UIItemParamChangeDisplayWnd::kMsgCandidate, T("1201"), V(0)}, {UIM_UPDATE}}},
        {WID_NEWCHATWND,
         {{UIM_ADDCHATLINE, T("Velmora : hello"), V(0xFFFFFF), V(1), T("Velmora")},
          {UIM_COMMAND, V(363)},
          {UIM_ADDCHATLINE, T("to every tab"), V(0xFF), V(0), T(nullptr)},
          {2, V(0)},
          {2, V(1)},
          {15, V(4)},
          {16},
          {UIM_TAB_CHANGED, V(1)},
          {UIM_KEYPAGEUP},
          {UIM_KEYPAGEDOWN},
          {UIM_RESIZE_DRAG, V(2), V(600), V(150)},
          {UIM_COMMAND, V(214)},
          {UIM_COMMAND, V(227)},
          {UIM_COMBO_SELCHANGE, V(1)},
          {54},
          {70, T("Brannhold")},
          {UIM_REDRAWN, T("Brannhold"), V(0), V(0)},
          {UIM_WHISPERBROADCAST, T("Brannhold")},
          {UIM_ADDCHATLINE2, T("ignored")},
          {UIM_COMMAND, V(191)},
          {UIM_BINDRECTINFO, V(0)}}},
        {WID_SUBCHATHISWND,
         {{UIM_ADDCHATLINE, T("Brannhold : hi"), V(0xFFFFFF), T("Brannhold")},
          {UIM_KEYPAGEUP},
          {UIM_KEYPAGEDOWN},
          {UIM_RESIZE_DRAG, V(7), V(400), V(200)},
          {UIM_REDRAWN},
          {UIM_COMMAND, V(182)}}},
        {WID_BATTLEMSGOPTIONWND,
         {{UIM_COMMAND, V(182), V(0), V(1), V(2)},
          {UIM_COMMAND, V(CMD_CHECKBOX), V(1)},
          {UIM_VSCROLL, V(3)},
          {UIM_PAGEDOWN},
          {UIM_PAGEUP},
          {UIM_COMMAND, V(CMD_CHECKBOX), V(0)}}},
        {WID_SUBCHATMINIWND,
         {{UIM_COMMAND, V(186), V(300), V(200)}, {UIM_COMMAND, V(191), V(1)}, {UIM_COMMAND, V(191), V(0)}}},
        {WID_NONE,
         {{37, T("Rin : hi"), V(0x7800), V(2)},
          {37, T("Me : <ITEML>000000jn</ITEML>"), V(0)},
          {UIM_RESIZE_DRAG, V(7), V(600), V(500)},
          {UIM_KEYPAGEUP},
          {UIM_KEYPAGEDOWN},
          {154, T("Rin : hi")},
          {49},
          {48, V(3)},
          {UIM_COMMAND, V(CMD_OK)}},
         OpenWhisperWindow},
        {WID_CHOOSESELLBUYWND, {{28, V(5001)}, {UIM_COMMAND, V(kNoCommand)}}},
        {WID_EXCHANGEACCEPTWND, {{50, T("Bob"), V(1234), V(50)}, {UIM_COMMAND, V(kNoCommand)}}},
        {WID_JOINPARTYACCEPTWND, {{56, V(7), T("Wolves")}}},
        {WID_JOINGUILDACCEPTWND, {{73, V(9), T("Hawks")}}},
        {WID_COUPLEACCEPTWND, {{90, V(3), T("Ann")}}},
        {WID_BABYACCEPTWND, {{91, V(3), T("Ma")}}},
        {WID_BABYACCEPTWND2, {{91, V(3)}}},
        {WID_JOINFRIENDACCEPTWND, {{95, V(1), V(2), T("Pal")}}},
        {WID_STARPLACEACCEPTWND, {{91, V(10)}}},
        {WID_MIXACCEPTWND, {{91, V(5)}}},
        {WID_YOURITEMWND, {{91, V(4), V(2)}}},
        {WID_CHATROOMMAKEWND,
         {{UIM_COMMAND, V(217)},
          {UIM_COMBO_SELCHANGE, V(2)},
          {UIM_COMMAND, V(218)},
          {UIM_COMBO_SELCHANGE, V(0)},
          {UIM_COMMAND, V(204)}}},
        {WID_CHATROOMCHANGEWND, {{34, R(&kOpenRoom)}, {UIM_COMMAND, V(217)}, {UIM_COMBO_SELCHANGE, V(5)}}},
        {WID_PASSWORDWND, {{47, V(77)}, {UIM_COMMAND, V(CMD_OK)}}},
        {WID_PARTYSETTINGWND, {{UIM_COMMAND, V(204)}, {UIM_UPDATE}, {UIM_COMMAND, V(CMD_OK)}}},
        {WID_PARTYSETTINGWND2, {{UIM_COMMAND, V(204)}, {UIM_UPDATE}, {UIM_COMMAND, V(CMD_OK)}}},
        {WID_PARTYINVITATIONTOWND, {{UIM_COMMAND, V(CMD_OK)}, {UIM_COMMAND, V(kNoCommand)}}},
        {WID_ACHIEVEMENTWND, {{UIM_TAB_CHANGED, V(2), V(1)}, {UIM_TAB_CHANGED, V(-1), V(-1)}, {135, V(999)}, {UIM_UPDATE}}},
        {WID_ACHTRACINGWND,
         {{UIM_LINKCLICK, V(467), V(5)}, {UIM_LINKCLICK, V(468), V(5)}},
         [](const WindowCheck& check) {
             // The tracing window gets an achievement to show before it is made, and it is number
             // 5, the same one the row's link messages name.
             g_gameState.ToggleTrackedAchievement(5);
             check(g_windowMgr.MakeWindow(WID_ACHTRACINGWND));
             // The row's link messages can bring up the achievement window as well, so it is
             // closed along with the tracing window itself.
             g_windowMgr.DeleteWindow(WID_ACHIEVEMENTWND);
             g_windowMgr.DeleteWindow(WID_ACHTRACINGWND);
             // The row opens twice, plain and as a storm, and the call at the start is a toggle:
             // if 5 were still tracked, the second opening would switch it off and show an empty
             // window.
             g_gameState.m_trackedAchievements.clear();
         }},
        {WID_PETEVOLUTIONWND,
         {{UIPetEvolutionWnd::UIM_LOADRECIPE, V(9001), V(9002)},
          {UIM_LINKCLICK, V(501)},
          {UIM_COMMAND, V(CMD_OK)},
          {UIM_COMMAND, V(kNoCommand)}}},
        {WID_MERGEITEMWND,
         {{UIM_RESIZE_DRAG, V(CMergeItemWnd::kResizeMode), V(300), V(200)},
          {UIM_VSCROLL, V(1)},
          {UIM_CHECKBOX_NOTIFY, V(10)},
          {UIM_UPDATE, V(10), V(5)},
          {UIM_COMMAND, V(CMD_OK)}}},
    };
    return rows;
}

// Turns an argument into the integer a message carries. Records and texts go as addresses, so what
// they point to has to live at least until the message has been handled.
std::intptr_t Pass(const Arg& arg) {
    // Asked first because a record may be null: the flag decides, not the pointer.
    if (arg.isRecord) {
        return reinterpret_cast<std::intptr_t>(arg.record);
    }
    return arg.isText ? reinterpret_cast<std::intptr_t>(arg.text) : arg.value;
}

// Sends with a null sender, as all messages in these tests are sent. The handler's result is
// passed on, but the tests do not judge it.
int Send(UIWindow* window, const Msg& m) {
    return window->SendMsg(nullptr, m.message, Pass(m.a), Pass(m.b), Pass(m.c), Pass(m.d));
}

// The row's messages again with edge arguments: null, empty and very long texts in place
// of texts; zero, negative and out-of-range numbers in place of values.
std::vector<Msg> Storm(const std::vector<Msg>& messages) {
    // Static, because the storm's messages keep only the pointer to these 5000 characters and are
    // sent after this function has returned.
    static const std::string kLong(5000, 'W');
    // Declared after kLong, whose address it stores. The string is const, so its buffer does not
    // move.
    static const Arg kTexts[] = {T(nullptr), T(""), T(kLong.c_str())};
    // Zero, a negative number, two huge ones and a moderately large one. The value 1 << 30 still
    // fits a 32-bit int, so the extremes arrive unchanged in a handler that narrows its arguments.
    static const std::intptr_t kValues[] = {0, -1, 1 << 30, -(1 << 30), 100000};
    std::vector<Msg> storm;
    for (const Msg& m : messages) {
        // Five variants per message, one per number, while the three texts repeat: null, empty,
        // long, null, empty. A row of three messages becomes fifteen.
        for (int k = 0; k < 5; ++k) {
            Msg edge = m;
            // All arguments of one variant change together and the numbers become equal. For {29,
            // V(0), T("Red Potion")} the variant k = 2 sends 1 << 30 as first, third and fourth
            // argument and the 5000-character text as second.
            for (Arg* arg : {&edge.a, &edge.b, &edge.c, &edge.d}) {
                if (!arg->isRecord) {
                    *arg = arg->isText ? kTexts[k % 3] : V(kValues[k]);
                }
            }
            // The message number stays as it was, and all five variants of a message go out before
            // the next message, so the row's order is kept.
            storm.push_back(edge);
        }
    }
    return storm;
}

// Sends windows their messages and then checks what they draw. WithWindow takes care of opening
// and closing, so a test passes only the part in between, and CheckDrawing judges the result.
class WindowMessageTest : public WindowMgrTest {
protected:
    // Registers the classes and writes the images before any window is made, so that windows find
    // both when they open.
    void SetUp() override {
        WindowMgrTest::SetUp();
        // Without the registration the social windows would come out as placeholders, and every
        // row for them would fail.
        RegisterSocialWindowClasses();
        // The face of the message-box-like windows: without it the choice windows show nothing.
        std::vector<DWORD> face(280 * 120, 0xFF405070u);
        // One opaque colour over the whole 280 x 120 area, 33600 pixels, is enough: CheckDrawing
        // asks only whether something was drawn and where.
        WriteBitmap(std::string(kUIFolder) + "win_msgbox.bmp", 280, 120, face);
        // The chat mini window's cells: it draws nothing else.
        for (const char* cell : {"st_a.tga", "st_b.tga", "bt_a.tga", "bt_b.tga"}) {
            // Each cell is a plain 32 x 32 square. The backslashes follow the way the data paths
            // are written.
            m_env.WriteData("texture\\" + std::string(kUIFolder) + "basic_interface\\" + cell,
                            WriteTga(32, 32, std::vector<DWORD>(32 * 32, 0xFF3080C0u)));
        }
    }

    // Runs the check with the row's window shown; a window made by its id is deleted by
    // its id afterwards, one shown by an opener is closed by the opener.
    void WithWindow(const MessageRow& row, const std::string& what, const WindowCheck& check) {
        // The opener decides when the window exists, so the check goes to it and nothing is done
        // here afterwards, not even the delete.
        if (row.open) {
            row.open(check);
            return;
        }
        UIWindow* window = g_windowMgr.MakeWindow(row.id);
        // Called with a null window too, so that the assertion inside the check reports which row
        // failed.
        check(window);
        if (window != nullptr) {
            // Also right for a window whose messages closed it already, since the lookup on the
            // next line has to find nothing in either case.
            g_windowMgr.DeleteWindow(row.id);
            EXPECT_EQ(g_windowMgr.GetWindow(row.id), nullptr) << what;
        }
    }

    // Draws the window and checks it drew only inside a surface of its own size.
    void CheckDrawing(UIWindow* window, const std::string& what) {
        // Stops here when there is no surface, because the lines below read through it.
        ASSERT_NE(window->GetSurface(), nullptr) << what;
        // Compared with the window's present size, not with a size from a list: messages such as a
        // resize may have changed it, and the surface has to follow.
        EXPECT_EQ(window->GetSurface()->GetWidth(), window->GetWidth()) << what;
        EXPECT_EQ(window->GetSurface()->GetHeight(), window->GetHeight()) << what;
        // Has to come before the update, so that all of the window is redrawn after the messages
        // and not just what they touched.
        window->InvalidateAll();
        window->UpdateSurface(1);
        // A window that draws nothing fails, which is why SetUp supplies images for the windows
        // that show nothing without them.
        EXPECT_GT(CountDrawn(*window), 0) << what;
        // The bounds cover all that was drawn, so one comparison per side is enough. Right and
        // bottom are exclusive and may equal the size.
        const RECT drawn = DrawnBounds(*window);
        EXPECT_TRUE(drawn.left >= 0 && drawn.top >= 0 && drawn.right <= window->GetWidth() &&
                    drawn.bottom <= window->GetHeight())
            << what;
    }
};

// Puts each row through its whole course: open, send, draw, close, run the input pass, look for
// remains. The storm does not check what a window makes of odd arguments, only that it stays
// alive, draws within its surface and leaves no pointer behind.
TEST_F(WindowMessageTest, EveryRowTakesItsMessagesAndAStormOfEdgeArgumentsDrawsInsideAndLeavesNothing) {
    for (const MessageRow& row : MessageRows()) {
        const std::string what = "window " + std::to_string(row.id);
        // The plain messages come first, so a window that fails on ordinary use is reported before
        // the edge arguments blur the picture.
        for (bool storm : {false, true}) {
            // Each pass starts from an empty manager, so the storm does not meet the window state
            // the plain pass left.
            g_windowMgr.Reset();
            // Carried out of the lambda for the checks after closing. By then the window may be
            // gone, so the pointer is only compared and the serial is used for the lookup.
            UIWindow* shown = nullptr;
            int serial = 0;
            WithWindow(row, what, [&](UIWindow* window) {
                // An assertion inside a lambda leaves only the lambda. The pointer outside then
                // stays null, and the assertion after WithWindow ends the test.
                ASSERT_NE(window, nullptr) << what;
                shown = window;
                serial = window->GetSerial();
                EXPECT_EQ(Placeholder(window), nullptr) << what << " is still a placeholder";
                // Each message finds the window alive: one that closes itself goes at
                // the next input pass.
                for (const Msg& m : storm ? Storm(row.messages) : row.messages) {
                    // The result is ignored: a handler may refuse an edge argument, and that is no
                    // failure.
                    Send(window, m);
                    // Checked after each message, and fatal, so the next one is not sent through a
                    // pointer to a window that has gone. The message number in the text tells
                    // which one was at fault.
                    ASSERT_EQ(g_windowMgr.FindWindowBySerial(serial), window) << what << " message " << m.message;
                }
                // Drawing comes after all messages, so it shows the state they led to together.
                CheckDrawing(window, what + (storm ? " after the storm" : ""));
            });
            // Still null when the check did not run or met no window. This assertion is in the
            // test body itself, so it stops the remaining rows too.
            ASSERT_NE(shown, nullptr) << what;
            // Completes the deletion, as in CheckId; before this pass the window may still be
            // found by its serial.
            g_windowMgr.ProcessInput();
            EXPECT_EQ(g_windowMgr.FindWindowBySerial(serial), nullptr) << what;
            // The address is compared and not followed. A row that opened a second window or took
            // the focus fails here if the manager kept a pointer to the closed one.
            EXPECT_FALSE(g_windowMgr.HoldsReference(shown)) << what;
        }
    }
}

// Checks the limits on both sides: values from 0 to 100 are shown as sent, anything above shows
// 100 and anything below shows 0.
TEST_F(WindowMessageTest, TheLoadingBarKeepsAPercentageOutOfRangeAtEmptyOrFull) {
    // The expected values are small whole numbers, which a float holds exactly, so comparing for
    // equality is sound.
    const struct {
        std::intptr_t sent;
        float shown;
    } cases[] = {{0, 0}, {45, 45}, {100, 100}, {101, 100}, {1 << 30, 100}, {-1, 0}, {-(1 << 30), 0}};
    // The cast gives null both when no window was made and when it is of another class, so the one
    // assertion covers both.
    auto* loading = dynamic_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(WID_LOADINGWND));
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->GetBar(), nullptr);
    // One window takes all values in turn, so the order matters: -1 follows a bar standing at 100
    // and has to bring it down to 0. A bar that merely ignored bad values would stay at 100 and
    // fail.
    for (const auto& c : cases) {
        loading->SendMsg(nullptr, UIM_LOADINGTEXT, c.sent, 0, 0, 0);
        EXPECT_EQ(loading->GetBar()->m_value, c.shown) << c.sent;
    }
}

// Mostly a report of what is still to be written. The number of placeholders is not judged; the
// test fails only when an id that has message rows still makes one.
TEST_F(WindowMessageTest, ListsTheIdsStillMadeAsPlaceholders) {
    std::vector<int> placeholders;
    for (int id = 0; id <= kMaxWindowId; ++id) {
        // The manager is reset for each id, but the game state is not prepared as in
        // WindowFactoryTest. An id that makes no window under these conditions is simply left out
        // of the list.
        g_windowMgr.Reset();
        UIWindow* window = g_windowMgr.MakeWindow(id);
        if (window != nullptr && Placeholder(window) != nullptr) {
            placeholders.push_back(id);
        }
    }
    std::string list;
    for (int id : placeholders) {
        // Builds one line of ids and class names with single spaces between them and none at the
        // start. Reading the class name relies on every id that makes a window having a row in
        // Expectations, which the factory tests hold.
        list += (list.empty() ? "" : " ") + std::to_string(id) + " " + ExpectationOf(id)->className;
        // A window with message rows is real.
        for (const MessageRow& row : MessageRows()) {
            // Rows opened without an id carry WID_NONE and so do not match any id of this loop.
            EXPECT_NE(row.id, id) << id << " has rows but makes a placeholder";
        }
    }
    // Printed for whoever runs the test by hand; the recorded property below puts the same list
    // into GoogleTest's report file.
    std::printf("%zu ids still make a placeholder: %s\n", placeholders.size(), list.c_str());
    RecordProperty("placeholders", list);
}

} // namespace

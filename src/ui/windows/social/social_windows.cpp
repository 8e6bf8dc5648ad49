/*
 * Fills the window class registry with pairs of a class name and a function that makes that class.
 * Nothing is constructed while registering: the registry receives the address of one Make instance
 * per class, and a window comes into being when that function is called. The names are plain
 * strings, so code that asks for a window by name needs no include of its header. A new window in
 * this group needs its header above and one line in the function below.
 */
#include "ui/windows/social/social_windows.h"

#include "ui/framework/window_class_registry.h"
#include "ui/windows/social/merge_item_wnd.h"
#include "ui/windows/social/ui_ach_tracing_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_check_attendance_wnd.h"
#include "ui/windows/social/ui_clan_wnd.h"
#include "ui/windows/social/ui_emotion_list_wnd.h"
#include "ui/windows/social/ui_emotion_wnd.h"
#include "ui/windows/social/ui_friend_option_wnd.h"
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
#include "ui/windows/social/ui_illust_wnd.h"
#include "ui/windows/social/ui_login_wnd.h"
#include "ui/windows/social/ui_make_char_wnd.h"
#include "ui/windows/social/ui_menu_icon_wnd.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"
#include "ui/windows/social/ui_mini_party_wnd.h"
#include "ui/windows/social/ui_new_make_char_wnd.h"
#include "ui/windows/social/ui_new_quest_wnd.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"
#include "ui/windows/social/ui_new_skill_list_wnd.h"
#include "ui/windows/social/ui_note_wnd.h"
#include "ui/windows/social/ui_quest_display.h"
#include "ui/windows/social/ui_open_mail_box_wnd.h"
#include "ui/windows/social/ui_pet_evolution_wnd.h"
#include "ui/windows/social/ui_select_server_wnd.h"
#include "ui/windows/social/ui_trans_menu_wnd.h"
#include "ui/windows/social/ui_tsdex_compose_wnd.h"
#include "ui/windows/social/ui_tsdex_contents_wnd.h"
#include "ui/windows/social/ui_tsdex_inbox_wnd.h"

namespace {

// One instance of this template exists per registered class, which gives each a plain function of
// the same signature. The int is part of that signature and is ignored. T must have a default
// constructor and derive from UIWindow, or the registration line does not compile. The caller
// receives the new object as a raw pointer; nothing here keeps or deletes it.
template <class T> UIWindow* Make(int) { return new T(); }

} // namespace

// Has to run before one of these names is looked up. The compiler checks that the class exists but
// not that the string matches it, so a copied line with only one half edited would build and then
// make the wrong window under that name.
void RegisterSocialWindowClasses() {
    RegisterWindowClass("UILoginWnd", Make<UILoginWnd>);
    RegisterWindowClass("UISelectServerWnd", Make<UISelectServerWnd>);
    RegisterWindowClass("UIMakeCharWnd", Make<UIMakeCharWnd>);
    RegisterWindowClass("UINewSelectCharWnd", Make<UINewSelectCharWnd>);
    RegisterWindowClass("UINewMakeCharWnd", Make<UINewMakeCharWnd>);
    RegisterWindowClass("UINewSkillListWnd", Make<UINewSkillListWnd>);
    RegisterWindowClass("UINoteWnd", Make<UINoteWnd>);
    RegisterWindowClass("UITransMenuWnd", Make<UITransMenuWnd>);
    RegisterWindowClass("UIIllustWnd", Make<UIIllustWnd>);
    RegisterWindowClass("UIGuildInfoManageWnd", Make<UIGuildInfoManageWnd>);
    RegisterWindowClass("UIGuildMemberManageWnd", Make<UIGuildMemberManageWnd>);
    RegisterWindowClass("UIGuildPositionManageWnd", Make<UIGuildPositionManageWnd>);
    RegisterWindowClass("UIGuildSkillWnd", Make<UIGuildSkillWnd>);
    RegisterWindowClass("UIGuildBanishedMemberWnd", Make<UIGuildBanishedMemberWnd>);
    RegisterWindowClass("UIGuildNoticeWnd", Make<UIGuildNoticeWnd>);
    RegisterWindowClass("UIGuildTotalInfoWnd", Make<UIGuildTotalInfoWnd>);
    RegisterWindowClass("UIGuildLeaveReasonDescWnd", Make<UIGuildLeaveReasonDescWnd>);
    // No include above bears this class's name; its declaration arrives through one of the other
    // headers, so removing an include that looks unrelated can break this line.
    RegisterWindowClass("UIGuildBanReasonDescWnd", Make<UIGuildBanReasonDescWnd>);
    // The key repeats the class name exactly, underscores included.
    RegisterWindowClass("UIGuild_Storage_Log", Make<UIGuild_Storage_Log>);
    RegisterWindowClass("UIClanInfoManageWnd", Make<UIClanInfoManageWnd>);
    RegisterWindowClass("UIAchievementWnd", Make<UIAchievementWnd>);
    RegisterWindowClass("UIAchTracingWnd", Make<UIAchTracingWnd>);
    RegisterWindowClass("UIMessengerGroupWnd", Make<UIMessengerGroupWnd>);
    RegisterWindowClass("UIMiniPartyWnd", Make<UIMiniPartyWnd>);
    RegisterWindowClass("UIEmotionWnd", Make<UIEmotionWnd>);
    RegisterWindowClass("UIEmotionListWnd", Make<UIEmotionListWnd>);
    RegisterWindowClass("UIFriendOptionWnd", Make<UIFriendOptionWnd>);
    RegisterWindowClass("UINewQuestWnd", Make<UINewQuestWnd>);
    RegisterWindowClass("UIQuestDisplay", Make<UIQuestDisplay>);
    RegisterWindowClass("UITsdexInboxWnd", Make<UITsdexInboxWnd>);
    RegisterWindowClass("UITsdexComposeWnd", Make<UITsdexComposeWnd>);
    RegisterWindowClass("UITsdexContentsWnd", Make<UITsdexContentsWnd>);
    RegisterWindowClass("UIOpenMailBoxWnd", Make<UIOpenMailBoxWnd>);
    RegisterWindowClass("UIEntryQueueWnd", Make<UIEntryQueueWnd>);
    RegisterWindowClass("UIEntryQueueStandByWnd", Make<UIEntryQueueStandByWnd>);
    RegisterWindowClass("UIEntryQueueRequestWnd", Make<UIEntryQueueRequestWnd>);
    RegisterWindowClass("UIEntryQueueHelpWnd", Make<UIEntryQueueHelpWnd>);
    RegisterWindowClass("UIMenuIconWnd", Make<UIMenuIconWnd>);
    RegisterWindowClass("UICheckAttendanceWnd", Make<UICheckAttendanceWnd>);
    RegisterWindowClass("UIPetEvolutionWnd", Make<UIPetEvolutionWnd>);
    // The new window starts with its member defaults: no controls, 0 columns and 0 candidates. Its
    // size comes later through OnCreate and its candidates through UIM_SETCANDIDATES, so making it
    // by name is not enough to show a list.
    RegisterWindowClass("CMergeItemWnd", Make<CMergeItemWnd>);
}

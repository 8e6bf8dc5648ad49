/*
 * Connects window class names to functions that create the windows, so that code holding only a
 * name can obtain a window through the registry. RegisterGeneralWindowClasses passes each name
 * together with an instance of the Make template, which does the actual creation later. No window
 * is built during registration. The names must be registered before the first request for one of
 * them, because nothing here registers itself at program start.
 */
#include "ui/windows/general/general_windows.h"

#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/picture_wnds.h"
#include "ui/windows/general/prompt_wnds.h"
#include "ui/windows/general/ui_minimap_zoom_wnd.h"
#include "ui/windows/general/ui_accept_boxes.h"
#include "ui/windows/general/ui_auto_message_wnd.h"
#include "ui/windows/general/ui_book_wnd.h"
#include "ui/windows/general/ui_chat_room_make_wnd.h"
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
#include "ui/windows/general/ui_item_identify_wnd.h"
#include "ui/windows/general/ui_item_param_change_display_wnd.h"
#include "ui/windows/general/ui_loading_wnd.h"
#include "ui/windows/general/ui_menu_wnd.h"
#include "ui/windows/general/ui_mer_info_wnd.h"
#include "ui/windows/general/ui_monster_info_wnd.h"
#include "ui/windows/general/ui_ncash_call_wnd.h"
#include "ui/windows/general/ui_ncash_wnd.h"
#include "ui/windows/general/ui_notice_confirm_wnd.h"
#include "ui/windows/general/ui_notice_wnd.h"
#include "ui/windows/general/ui_notify_item_obtain_wnd.h"
#include "ui/windows/general/ui_notify_level_up_wnd.h"
#include "ui/windows/general/ui_notify_quest_wnd.h"
#include "ui/windows/general/ui_npc_edit_dialog_wnd.h"
#include "ui/windows/general/ui_nquest_call_wnd.h"
#include "ui/windows/general/ui_option_wnd.h"
#include "ui/windows/general/ui_party_setting_wnd.h"
#include "ui/windows/general/ui_password_wnd.h"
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
#include "ui/windows/general/ui_whisper_wnd.h"

namespace {

// Every call creates a new object with the default constructor, so a registered class must have
// one and must derive from UIWindow. The int belongs to the factory's signature and is not used,
// so a window learns nothing from it. The object comes from plain new and nothing here keeps the
// pointer: whoever calls the factory takes charge of it.
template <class T> UIWindow* Make(int) { return new T(); }

} // namespace

// Run once during start-up, before windows are made by name. The calls do not depend on each
// other, so their grouping is for the reader only. To add a window, include its header above and
// add one line with its name and its factory.
void RegisterGeneralWindowClasses() {
    // The name and the template argument are two separate spellings of the class. The compiler
    // checks only the second, so a slip in the string still builds and shows up only when the name
    // is looked up.
    RegisterWindowClass("UIChatRoomWnd", Make<UIChatRoomWnd>);
    RegisterWindowClass("UIHomunInfoWnd", Make<UIHomunInfoWnd>);
    RegisterWindowClass("UIMerInfoWnd", Make<UIMerInfoWnd>);
    RegisterWindowClass("UIPetInfoWnd", Make<UIPetInfoWnd>);
    RegisterWindowClass("UIMonsterInfoWnd", Make<UIMonsterInfoWnd>);
    RegisterWindowClass("UIMinimapZoomWnd", Make<UIMinimapZoomWnd>);
    RegisterWindowClass("UINotifyLevelUpWnd", Make<UINotifyLevelUpWnd>);
    // A class need not have a header named after it: this one arrives through one of the other
    // includes, as several below do. Removing an include that looks unrelated can therefore break
    // a line here.
    RegisterWindowClass("UINotifyJobLevelUpWnd", Make<UINotifyJobLevelUpWnd>);
    RegisterWindowClass("UINotifyQuestWnd", Make<UINotifyQuestWnd>);
    // The key follows the class name letter for letter, with the lower-case n and the underscore.
    // "UInCashWnd" further down is a different class with a key of its own.
    RegisterWindowClass("UInCash_CallWnd", Make<UInCash_CallWnd>);
    RegisterWindowClass("UInQuest_CallWnd", Make<UInQuest_CallWnd>);
    RegisterWindowClass("UINotifyItemObtainWnd", Make<UINotifyItemObtainWnd>);
    // The item-service lists.
    RegisterWindowClass("UIItemIdentifyWnd", Make<UIItemIdentifyWnd>);
    // This class and the three after it again have no include of the same name.
    RegisterWindowClass("UIItemCompositionWnd", Make<UIItemCompositionWnd>);
    RegisterWindowClass("UIMakingArrowListWnd", Make<UIMakingArrowListWnd>);
    RegisterWindowClass("UIPetEggListWnd", Make<UIPetEggListWnd>);
    RegisterWindowClass("UISpellListWnd", Make<UISpellListWnd>);
    RegisterWindowClass("UInCashWnd", Make<UInCashWnd>);
    RegisterWindowClass("UINoticeWnd", Make<UINoticeWnd>);
    RegisterWindowClass("UITalkboxTrapInputWnd", Make<UITalkboxTrapInputWnd>);
    RegisterWindowClass("UIAllyGuildAcceptWnd", Make<UIAllyGuildAcceptWnd>);
    // System message windows, drop-down lists and the ground text box.
    RegisterWindowClass("UIWaitWnd", Make<UIWaitWnd>);
    RegisterWindowClass("UILoadingWnd", Make<UILoadingWnd>);
    RegisterWindowClass("UIToolTipWnd", Make<UIToolTipWnd>);
    RegisterWindowClass("UIRestartWnd", Make<UIRestartWnd>);
    RegisterWindowClass("UINoticeConfirmWnd", Make<UINoticeConfirmWnd>);
    RegisterWindowClass("UIQuitWnd", Make<UIQuitWnd>);
    RegisterWindowClass("UIAutoMessageWnd", Make<UIAutoMessageWnd>);
    RegisterWindowClass("UIEmailAddressWnd", Make<UIEmailAddressWnd>);
    RegisterWindowClass("UIComboBoxWnd", Make<UIComboBoxWnd>);
    // Each variant needs its own line, since Make creates exactly the class it is given: the
    // factory of UIComboBoxWnd never yields a UIComboBoxIDWnd.
    RegisterWindowClass("UIComboBoxIDWnd", Make<UIComboBoxIDWnd>);
    RegisterWindowClass("UIGraffiStrboxWnd", Make<UIGraffiStrboxWnd>);
    RegisterWindowClass("UIMenuWnd", Make<UIMenuWnd>);
    // Option windows, the tip of the day, the prohibition list, the password keypad and
    // the command list.
    RegisterWindowClass("UIOptionWnd", Make<UIOptionWnd>);
    RegisterWindowClass("UIDetailLevelWnd", Make<UIDetailLevelWnd>);
    RegisterWindowClass("UITipOfTheDayWnd", Make<UITipOfTheDayWnd>);
    RegisterWindowClass("UIProhibitListWnd", Make<UIProhibitListWnd>);
    RegisterWindowClass("UIStorePasswordInputWnd", Make<UIStorePasswordInputWnd>);
    RegisterWindowClass("UICommandListWnd", Make<UICommandListWnd>);
    // The NPC conversation windows and the book.
    RegisterWindowClass("UISayDialogWnd", Make<UISayDialogWnd>);
    RegisterWindowClass("UIChooseWnd", Make<UIChooseWnd>);
    // Separate from UIChooseWnd above, so the caller picks the variant by name and not by a
    // parameter.
    RegisterWindowClass("UIChooseWarpWnd", Make<UIChooseWarpWnd>);
    RegisterWindowClass("UINpcEditDialogWnd", Make<UINpcEditDialogWnd>);
    // Differs from the key above only by "Text", so take care when copying a line: exchanging the
    // two factories would still compile.
    RegisterWindowClass("UINpcTextEditDialogWnd", Make<UINpcTextEditDialogWnd>);
    RegisterWindowClass("UIBookWnd", Make<UIBookWnd>);
    // Character status, trade, skill description and rename, quest detail.
    RegisterWindowClass("UIStatusWnd", Make<UIStatusWnd>);
    RegisterWindowClass("UIExchangeWnd", Make<UIExchangeWnd>);
    RegisterWindowClass("UISkillDescribeWnd", Make<UISkillDescribeWnd>);
    RegisterWindowClass("UISkillNameChangeWnd", Make<UISkillNameChangeWnd>);
    RegisterWindowClass("UIQuestDetailWnd", Make<UIQuestDetailWnd>);
    // Equipment, item cards, pictures, cart choice, taming and the parameter preview.
    RegisterWindowClass("UIEquipWnd", Make<UIEquipWnd>);
    RegisterWindowClass("UIItemCollectionWnd", Make<UIItemCollectionWnd>);
    // Registered by its full name beside UIItemCollectionWnd; the shorter key does not cover it.
    RegisterWindowClass("UICombinedCardItemCollectionWnd", Make<UICombinedCardItemCollectionWnd>);
    RegisterWindowClass("UIMonsterDisplayWnd", Make<UIMonsterDisplayWnd>);
    RegisterWindowClass("UICardItemIllustWnd", Make<UICardItemIllustWnd>);
    RegisterWindowClass("UISelectCartWnd", Make<UISelectCartWnd>);
    RegisterWindowClass("UIPetTamingDeceiveWnd", Make<UIPetTamingDeceiveWnd>);
    RegisterWindowClass("UIItemParamChangeDisplayWnd", Make<UIItemParamChangeDisplayWnd>);
    // Whispers and the accept boxes.
    RegisterWindowClass("UIWhisperWnd", Make<UIWhisperWnd>);
    RegisterWindowClass("UIChooseSellBuyWnd", Make<UIChooseSellBuyWnd>);
    RegisterWindowClass("UIExchangeAcceptWnd", Make<UIExchangeAcceptWnd>);
    RegisterWindowClass("UIJoinPartyAcceptWnd", Make<UIJoinPartyAcceptWnd>);
    RegisterWindowClass("UIJoinGuildAcceptWnd", Make<UIJoinGuildAcceptWnd>);
    RegisterWindowClass("UICoupleAcceptWnd", Make<UICoupleAcceptWnd>);
    RegisterWindowClass("UIBabyAcceptWnd", Make<UIBabyAcceptWnd>);
    // The final 2 is part of the class name and so of the key. Both accept boxes are registered
    // and can be requested independently.
    RegisterWindowClass("UIBabyAcceptWnd2", Make<UIBabyAcceptWnd2>);
    RegisterWindowClass("UIJoinFriendAcceptWnd", Make<UIJoinFriendAcceptWnd>);
    RegisterWindowClass("UIStarPlaceAcceptWnd", Make<UIStarPlaceAcceptWnd>);
    RegisterWindowClass("UIMixAcceptWnd", Make<UIMixAcceptWnd>);
    RegisterWindowClass("UIYourItemWnd", Make<UIYourItemWnd>);
    // Chat room set-up and the party windows.
    RegisterWindowClass("UIChatRoomMakeWnd", Make<UIChatRoomMakeWnd>);
    // The change window has its own key and factory, apart from the make window above.
    RegisterWindowClass("UIChatRoomChangeWnd", Make<UIChatRoomChangeWnd>);
    RegisterWindowClass("UIPasswordWnd", Make<UIPasswordWnd>);
    RegisterWindowClass("UIPartySettingWnd", Make<UIPartySettingWnd>);
    RegisterWindowClass("UIPartyInvitationToWnd", Make<UIPartyInvitationToWnd>);
}

/*
 * Holds the constant table that describes windows by id: class, size, position, order of steps,
 * and what happens when the window is already there. Small constexpr helpers build the coordinates
 * and the start of each row, and chained calls add whatever differs from the defaults. Nothing is
 * created here. FindWindowRow gives other code the row of an id, and DedicatedPointerSlot derives
 * from that row which pointer slot, if any, belongs to the id. Both depend on the table being
 * sorted by id.
 */
#include "ui/framework/window_factory_rows.h"

#include <algorithm>
#include <iterator>

namespace {

// Coordinates.
constexpr WindowCoord Abs(int a) { return {CoordBase::Abs, a, 0}; }
// Stores the offset under a base of its own, so Shift(0) is a different value from Abs(0): row 42
// uses the first for x and row 43 the second. Most rows pair it with a Scaled y, but rows 55, 93,
// 116, 128, 186 and 198 use it on both axes.
constexpr WindowCoord Shift(int a) { return {CoordBase::Shift, a, 0}; }
// The only helper that fills the third member. Scaled(300, 80) in row 2 stores 300 and 80, while
// Scaled(300) in row 3 stores 300 and 0. The table uses it for y alone. In rows 46 and 50 the
// second number equals the window's height (120 and 34), so check it when such a height changes.
constexpr WindowCoord Scaled(int a, int d = 0) { return {CoordBase::Scaled, a, d}; }
// The distance is written as a positive number. In rows 21, 143, 187 and 294 it equals the
// window's own size, for example End(197), End(138) for a window of 197 by 138. The two are
// separate constants, so a new size there needs a new distance as well. Row 14 uses 145 for a
// width of 128, which leaves 17 over.
constexpr WindowCoord End(int a) { return {CoordBase::FromEnd, a, 0}; }
// Takes no distance, unlike End. Its one user, row 51, gets its size from SizeRule::Candidate
// instead of fixed numbers, so there is no constant that could be written into the row.
constexpr WindowCoord EndSize() { return {CoordBase::FromEndSize, 0, 0}; }
// The offset is signed. Rows 91 and 196 pass minus half their size: 196 by 256 goes with
// Half(-98), Half(-128). The halves are written out by hand and do not follow when Size is edited.
// Row 7 shows that other offsets are used too, with -100 and 160 for a window of 240 by 15.
constexpr WindowCoord Half(int a) { return {CoordBase::Half, a, 0}; }
// The offset is 0 unless given, and it moves the window away from the centred place. Rows 277 and
// 278 have the same size, 576 by 358, and differ in y: Mid() against Mid(-70). Unlike Half, the
// row does not have to contain half of the window's size.
constexpr WindowCoord Mid(int a = 0) { return {CoordBase::Centred, a, 0}; }
// Keeps the same whole-number offset as Half and differs only in the base, so whatever resolves
// the base is where the two part. Row 253 is the one user, with -300 and -225.
constexpr WindowCoord HalfFloat(int a) { return {CoordBase::HalfFloat, a, 0}; }
// Takes no offset, so a row that needs one has to use another base. Rows 295 and 328 use it on
// both axes. It is a different value from Mid(), even though both carry zeros.
constexpr WindowCoord MidFloat() { return {CoordBase::CentredFloat, 0, 0}; }
// Used once, for the x of row 204, whose y is a plain Abs(150). The bases of the two axes are
// chosen independently, so a row may mix them freely.
constexpr WindowCoord UIWidth(int a) { return {CoordBase::UIWidth, a, 0}; }
// Used by rows 306 and 314, whose numbers go with row 203, a window of 272 by 338. Row 314 has x
// offset 272, that window's width, and the same height, 338. Row 306 is 158 by 102 at 113, 211, so
// it reaches to 271 and 313 and stays within those measures. A new size in row 203 means looking
// at both rows again.
constexpr WindowCoord Navi(int a) { return {CoordBase::Navi, a, 0}; }
// Has no offset to set. Row 274 uses it for both axes; using it for one axis only would leave the
// other to a fixed base.
constexpr WindowCoord Mouse() { return {CoordBase::Mouse, 0, 0}; }

// The common start of each row. The five values set here are the ones the short helpers below
// decide between; size, position, order and the rest are added by the calls chained to the result.
// A helper's choice is therefore a default that a later call in the same row, such as Exists, can
// replace.
constexpr WindowRow Row(int id, const char* name, const char* className, WindowLookup lookup, WhenExists whenExists) {
    // Fields not set below keep the defaults that WindowRow gives them. Before C++20 a constexpr
    // function may not leave a variable uninitialised, so a member added to WindowRow needs a
    // default value or this function stops compiling.
    WindowRow row;
    // The key of the table. FindWindowRow searches by it, and other rows refer to it: row 23 names
    // 50 in MakeAfter, row 11 names 21 in DeleteAfter. Renumbering a row means following those
    // references as well.
    row.id = id;
    // Tells apart rows that share a class. Rows 114 and 126 both make a UISkillListWnd, but are
    // named WID_SKILLLISTWND and WID_SKILLLISTWND2.
    row.name = name;
    // May be null, as in the Special rows 59 and 69 and in six of the Script rows, so readers of
    // the row must allow for that. Several rows can share one class and differ by Arg:
    // UIMerchantMirrorItemWnd appears in rows 42, 175 and 179 with the arguments 0, 1 and 2. The
    // text has to match the name given to RegisterWindowClass exactly, or a placeholder is made.
    row.className = className;
    // Also decides the result of DedicatedPointerSlot: a Pointer row has a slot under its own id,
    // while rows of another kind have one only when listed in kExtraPointerIds.
    row.lookup = lookup;
    row.whenExists = whenExists;
    return row;
}

// The lookup flags of the id list.
constexpr WindowRow P(int id, const char* name, const char* className) {
    // The usual kind of row. Choosing it also gives the id a pointer slot, because
    // DedicatedPointerSlot tests for this lookup. The default for an existing window is
    // ShowAndSteps, and rows that need something else say so with Exists: 1 takes
    // StepsWithoutShow, 15 and 36 Unchanged, 99 Replace, 130 and 131 HideAndSteps, 168 and 169
    // Close.
    return Row(id, name, className, WindowLookup::Pointer, WhenExists::ShowAndSteps);
}
// For windows without a dedicated pointer: DedicatedPointerSlot returns -1 for these ids. The
// default for an existing window is Return, not the ShowAndSteps of P, so turning a P row into a G
// row changes two things at once. Rows 157, 209, 210, 211 and 261 replace that default with Show,
// and row 291 with ShowAndRaise.
constexpr WindowRow G(int id, const char* name, const char* className) {
    return Row(id, name, className, WindowLookup::GetWindow, WhenExists::Return);
}
// Used by rows that are all alike in form: each has a fixed size, a position and the order "cma",
// and none has a Rect. Most have no pointer slot. Rows 3 and 277 do, but only because
// kExtraPointerIds lists them, so a further New row that needs a slot must be added there too.
constexpr WindowRow New(int id, const char* name, const char* className) {
    return Row(id, name, className, WindowLookup::New, WhenExists::Return);
}
// These rows carry neither size, position nor order, since their windows are placed by script; row
// 159 alone adds a Rect. Four of them name a class (156, 159, 181 and 182) and the other six pass
// null. Only 156 has a pointer slot, through kExtraPointerIds.
constexpr WindowRow F(int id, const char* name, const char* className) {
    return Row(id, name, className, WindowLookup::Script, WhenExists::Return);
}
// Rows 59 and 69 consist of an id and a name only, with a null class, so the table alone is not
// enough to make their windows. Row 295 is fuller: it has a class, a size, a position and an
// order. None of the three has a pointer slot.
constexpr WindowRow Special(int id, const char* name, const char* className) {
    return Row(id, name, className, WindowLookup::Special, WhenExists::Return);
}

// Rows with P keep their window in the dedicated pointers; 3 and 277 (new every time)
// and the script-placed 156 keep one too.
constexpr int kExtraPointerIds[] = {3, 156, 277};

// Rows must stay in ascending id order, because FindWindowRow does a binary search; gaps such as 5
// or 54 are fine. In rows with an Order, the string contains m exactly when the row has At or
// Placed, and r exactly when it has Rect, so add or drop them together. M goes with Then, in rows
// 190 and 262. Rows 147 to 151 count up from RECT_ITEMSTORE_SUB0 and need those kinds to be
// consecutive. Some rows share a Rect on purpose or by kind, such as 60 to 66 with RECT_GUILD.
const WindowRow kRows[] = {
    P(0, "WID_BASICINFOWND", "UIBasicInfoWnd").Size(220, 55).At(Abs(0), Abs(0)).Order("cmarA").Rect(RECT_BASICINFO),
    P(1, "WID_NEWCHATWND", "UINewChatWnd")
        .Sized(SizeRule::ChatHeight, 600)
        .Order("ca")
        .Exists(WhenExists::StepsWithoutShow)
        .Follow(0),
    New(2, "WID_SELECTSERVERWND", "UISelectServerWnd").Size(280, 200).At(Shift(185), Scaled(300, 80)).Order("cma"),
    New(3, "WID_LOGINWND", "UILoginWnd").Size(280, 120).At(Shift(185), Scaled(300)).Order("cma"),
    New(4, "WID_MAKECHARWND", "UIMakeCharWnd").Size(150, 286).At(Mid(), Mid()).Order("cma"),
    New(6, "WID_WAITWND", "UIWaitWnd").Size(280, 120).At(Shift(185), Scaled(300)).Order("cma"),
    P(7, "WID_LOADINGWND", "UILoadingWnd").Size(240, 15).At(Half(-100), Half(160)).Order("cmas"),
    P(8, "WID_ITEMWND", "UIItemWnd").Size(280, 120).At(Abs(0), Abs(120)).Order("cmarns").Rect(RECT_ITEM).Reopen(),
    New(9, "WID_TOOLTIPWND", "UIToolTipWnd").Size(200, 120).At(Shift(185), Scaled(300)).Order("cma"),
    P(10, "WID_EQUIPWND", "UIEquipWnd")
        .Size(280, 167)
        .At(Shift(185), Scaled(300))
        .Order("cmarns")
        .Rect(RECT_EQUIP)
        .Reopen(),
    P(11, "WID_STATUSWND", "UIStatusWnd")
        .Size(280, 120)
        .At(Shift(185), Scaled(300))
        .Order("cmarns")
        .Rect(RECT_STATUS)
        .Reopen()
        .DeleteAfter(21),
    P(12, "WID_ITEMCOLLECTIONWND", "UIItemCollectionWnd")
        .Size(280, 120)
        .At(Shift(185), Scaled(300))
        .Order("cmars")
        .Rect(RECT_ITEMCOLLECTION),
    P(13, "WID_OPTIONWND", "UIOptionWnd")
        .Size(250, 60)
        .At(Shift(185), Scaled(300))
        .Order("cmarns")
        .Rect(RECT_OPTION)
        .Reopen(),
    P(14, "WID_MINIMAPZOOMWND", "UIMinimapZoomWnd").Size(128, 140).At(End(145), Abs(37)).Order("cmas"),
    P(15, "WID_ITEMDROPCNTWND", "UIItemDropCntWnd")
        .Size(182, 46)
        .At(Shift(200), Scaled(200))
        .Order("cma")
        .Exists(WhenExists::Unchanged),
    P(16, "WID_SAYDIALOGWND", "UISayDialogWnd")
        .Size(280, 180)
        .At(Shift(200), Scaled(100))
        .Order("cmars")
        .Rect(RECT_SAYDIALOG),
    P(17, "WID_CHOOSEWND", "UIChooseWnd").Size(280, 120).At(Shift(200), Scaled(300)).Order("cmars").Rect(RECT_CHOOSE),
    P(18, "WID_MENUWND", "UIMenuWnd").Size(4, 4).At(Shift(200), Scaled(300)).Order("cmas"),
    P(19, "WID_RESTARTWND", "UIRestartWnd").Size(280, 120).At(Shift(185), Scaled(300)).Order("cmas"),
    New(20, "WID_NOTICECONFIRMWND", "UINoticeConfirmWnd").Size(280, 120).At(Shift(185), Scaled(300)).Order("cma"),
    P(21, "WID_NOTIFYLEVELUPWND", "UINotifyLevelUpWnd").Size(43, 43).At(End(43), End(43)).Order("cmas"),
    P(22, "WID_ITEMSHOPWND", "UIItemShopWnd").Size(280, 120).At(Abs(0), Abs(200)).Order("cmars").Rect(RECT_ITEMSHOP),
    P(23, "WID_ITEMPURCHASEWND", "UIItemPurchaseWnd")
        .Size(280, 120)
        .At(Abs(300), Abs(200))
        .Order("cmars")
        .Rect(RECT_ITEMPURCHASE)
        .MakeAfter(50),
    P(24, "WID_ITEMSELLWND", "UIItemSellWnd").Size(280, 120).At(Abs(300), Abs(200)).Order("cmars").Rect(RECT_ITEMSELL),
    P(25, "WID_CHOOSESELLBUYWND", "UIChooseSellBuyWnd").Size(280, 120).At(Shift(185), Scaled(300)).Order("cmas"),
    P(26, "WID_COMBOBOXWND", "UIComboBoxWnd").Size(16, 16).At(Shift(200), Scaled(300)).Order("cmas"),
    P(27, "WID_CHATROOMMAKEWND", "UIChatRoomMakeWnd").Size(280, 120).At(Shift(185), Scaled(300)).Order("cmas"),
    P(28, "WID_CHATROOMWND", "UIChatRoomWnd")
        .Size(280, 120)
        .At(Shift(200), Scaled(300))
        .Order("cmars")
        .Rect(RECT_CHATROOM, 53),
    P(29, "WID_PASSWORDWND", "UIPasswordWnd").Size(176, 46).At(Shift(200), Scaled(200)).Order("cmas"),
    P(30, "WID_CHATROOMCHANGEWND", "UIChatRoomChangeWnd").Size(280, 120).At(Shift(185), Scaled(300)).Order("cmas"),
    P(31, "WID_EXCHANGEWND", "UIExchangeWnd").Size(560, 377).At(Shift(100), Scaled(100)).Order("cmas"),
    P(32, "WID_EXCHANGEACCEPTWND", "UIExchangeAcceptWnd")
        .Size(280, 120)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_EXCHANGEACCEPT),
    P(33, "WID_ITEMSTOREWND", "UIItemStoreWnd")
        .Size(280, 330)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_ITEMSTORE),
    P(34, "WID_MESSENGERGROUPWND", "UIMessengerGroupWnd")
        .Size(273, 326)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_MESSENGERGROUP)
        .Reopen(),
    P(35, "WID_JOINPARTYACCEPTWND", "UIJoinPartyAcceptWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(36, "WID_SHORTCUTWND", "UIShortCutWnd")
        .Size(280, 34)
        .At(Shift(200), Scaled(200))
        .Order("cmarn")
        .Rect(RECT_SHORTCUT)
        .Exists(WhenExists::Unchanged),
    P(37, "WID_NEWSKILLLISTWND", "UINewSkillListWnd")
        .Size(560, 400)
        .At(Shift(50), Scaled(50))
        .Order("cmars")
        .Rect(RECT_NEWSKILLLIST)
        .Reopen()
        .DeleteAfter(49),
    P(38, "WID_TIPOFTHEDAYWND", "UITipOfTheDayWnd").Size(280, 180).At(Shift(200), Scaled(120)).Order("cmas"),
    P(39, "WID_CHOOSEWARPWND", "UIChooseWarpWnd").Size(280, 120).At(Shift(200), Scaled(300)).Order("cmas"),
    P(40, "WID_MERCHANTITEMWND", "UIMerchantItemWnd")
        .Size(280, 120)
        .At(Shift(200), Scaled(120))
        .Order("cmars")
        .Rect(RECT_MERCHANTITEM)
        .Reopen(),
    P(41, "WID_MERCHANTSHOPMAKEWND", "UIMerchantShopMakeWnd")
        .Size(320, 260)
        .At(Shift(185), Scaled(200))
        .Order("cmars")
        .Rect(RECT_MERCHANTSHOPMAKE)
        .Arg(0)
        .MakeAfter(42),
    P(42, "WID_MERCHANTMIRRORITEMWND", "UIMerchantMirrorItemWnd")
        .Size(280, 120)
        .At(Shift(0), Scaled(120))
        .Order("cmars")
        .Rect(RECT_MERCHANTMIRRORITEM)
        .Arg(0),
    P(43, "WID_MERCHANTITEMSHOPWND", "UIMerchantItemShopWnd")
        .Size(280, 120)
        .At(Abs(0), Abs(200))
        .Order("cmars")
        .Rect(RECT_MERCHANTITEMSHOP)
        .Arg(0),
    P(44, "WID_MERCHANTITEMPURCHASEWND", "UIMerchantItemPurchaseWnd")
        .Size(280, 120)
        .At(Abs(300), Abs(200))
        .Order("cmars")
        .Rect(RECT_MERCHANTITEMPURCHASE)
        .Arg(0),
    P(45, "WID_MERCHANTITEMMYSHOPWND", "UIMerchantItemMyShopWnd")
        .Size(280, 120)
        .At(Abs(0), Abs(200))
        .Order("cmars")
        .Rect(RECT_MERCHANTITEMMYSHOP)
        .Arg(0),
    P(46, "WID_SKILLDESCRIBEWND", "UISkillDescribeWnd").Size(280, 120).At(Shift(185), Scaled(300, 120)).Order("cmas"),
    P(47, "WID_CARDITEMILLUSTWND", "UICardItemIllustWnd").Size(300, 417).At(Shift(0), Scaled(0)).Order("cmas"),
    P(48, "WID_QUITWND", "UIQuitWnd").Size(280, 120).At(Shift(185), Scaled(300)).Order("cmas"),
    P(49, "WID_NOTIFYJOBLEVELUPWND", "UINotifyJobLevelUpWnd").Size(43, 43).At(Abs(0), End(43)).Order("cmas"),
    P(50, "WID_ITEMPARAMCHANGEDISPLAYWND", "UIItemParamChangeDisplayWnd")
        .Size(280, 34)
        .At(Shift(185), Scaled(300, 34))
        .Order("cmars")
        .Rect(RECT_ITEMPARAMCHANGEDISPLAY),
    P(51, "WID_CANDIDATEWND", "UICandidateWnd").Sized(SizeRule::Candidate).At(EndSize(), EndSize()).Order("cmas"),
    P(52, "WID_COMPOSITIONWND", "UICompositionWnd").Size(34, 34).At(Abs(0), Abs(0)).Order("cmas"),
    P(53, "WID_PARTYSETTINGWND", "UIPartySettingWnd")
        .Sized(SizeRule::PartySetting)
        .At(Shift(200), Scaled(120))
        .Order("cmars")
        .Rect(RECT_PARTYSETTING),
    P(55, "WID_SKILLNAMECHANGEWND", "UISkillNameChangeWnd").Size(280, 48).At(Shift(185), Shift(180)).Order("cmas"),
    P(56, "WID_NPCEDITDIALOGWND", "UINpcEditDialogWnd").Size(176, 46).At(Shift(200), Scaled(200)).Order("cmas"),
    P(57, "WID_DETAILLEVELWND", "UIDetailLevelWnd")
        .Size(260, 200)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_DETAILLEVEL),
    P(58, "WID_NOTIFYITEMOBTAINWND", "UINotifyItemObtainWnd").Size(180, 32).At(Shift(220), Abs(75)).Order("cmas"),
    Special(59, "WID_GUILDWND", nullptr),
    P(60, "WID_GUILDINFOMANAGEWND", "UIGuildInfoManageWnd")
        .Sized(SizeRule::Guild)
        .At(Abs(0), Abs(147))
        .Order("cmars")
        .Rect(RECT_GUILD),
    P(61, "WID_GUILDMEMBERMANAGEWND", "UIGuildMemberManageWnd")
        .Sized(SizeRule::Guild)
        .At(Abs(0), Abs(147))
        .Order("cmars")
        .Rect(RECT_GUILD),
    P(62, "WID_GUILDPOSITIONMANAGEWND", "UIGuildPositionManageWnd")
        .Sized(SizeRule::Guild)
        .At(Abs(0), Abs(147))
        .Order("cmars")
        .Rect(RECT_GUILD),
    P(63, "WID_GUILDSKILLWND", "UIGuildSkillWnd")
        .Sized(SizeRule::Guild)
        .At(Abs(0), Abs(147))
        .Order("cmars")
        .Rect(RECT_GUILD),
    P(64, "WID_GUILDBANISHEDMEMBERWND", "UIGuildBanishedMemberWnd")
        .Sized(SizeRule::Guild)
        .At(Abs(0), Abs(147))
        .Order("cmars")
        .Rect(RECT_GUILD),
    P(65, "WID_GUILDNOTICEWND", "UIGuildNoticeWnd")
        .Sized(SizeRule::Guild)
        .At(Abs(0), Abs(147))
        .Order("cmars")
        .Rect(RECT_GUILD),
    P(66, "WID_GUILDTOTALINFOWND", "UIGuildTotalInfoWnd")
        .Sized(SizeRule::Guild)
        .At(Abs(0), Abs(147))
        .Order("cmars")
        .Rect(RECT_GUILD),
    P(68, "WID_FRIENDOPTIONWND", "UIFriendOptionWnd")
        .Size(280, 90)
        .At(Shift(200), Scaled(120))
        .Order("cmars")
        .Rect(RECT_FRIENDOPTION),
    Special(69, "WID_MESSENGERTABWND", nullptr),
    P(70, "WID_JOINGUILDACCEPTWND", "UIJoinGuildAcceptWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(72, "WID_ALLYGUILDACCEPTWND", "UIAllyGuildAcceptWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(73, "WID_ITEMIDENTIFYWND", "UIItemIdentifyWnd")
        .Size(200, 200)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_ITEMIDENTIFY),
    P(74, "WID_ITEMCOMPOSITIONWND", "UIItemCompositionWnd")
        .Size(200, 200)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_ITEMCOMPOSITION),
    P(75, "WID_GUILDLEAVEREASONDESCWND", "UIGuildLeaveReasonDescWnd")
        .Size(280, 80)
        .At(Shift(200), Scaled(120))
        .Order("cmas"),
    P(76, "WID_GUILDBANREASONDESCWND", "UIGuildBanReasonDescWnd")
        .Size(280, 80)
        .At(Shift(200), Scaled(120))
        .Order("cmas"),
    New(77, "WID_MONSTERINFOWND", "UIMonsterInfoWnd").Size(400, 200).At(Abs(0), Abs(0)).Order("cma"),
    P(78, "WID_ILLUSTWND", "UIIllustWnd").Size(4, 4).At(Shift(200), Scaled(120)).Order("cmbls"),
    P(79, "WID_MAKETARGETLISTWND", "UIMakeTargetListWnd").Size(280, 150).At(Shift(185), Scaled(300, 60)).Order("cmas"),
    P(80, "WID_MAKETARGETPROCESSWND", "UIMakeTargetProcessWnd")
        .Size(280, 150)
        .At(Shift(185), Scaled(300, 60))
        .Order("cmas"),
    P(81, "WID_MAKETARGETRESULTWND", "UIMakeTargetResultWnd")
        .Size(280, 120)
        .At(Shift(185), Scaled(300, 60))
        .Order("cmas"),
    P(82, "WID_COMBINEDCARDITEMCOLLECTIONWND", "UICombinedCardItemCollectionWnd")
        .Size(280, 120)
        .At(Shift(185), Scaled(300))
        .Order("cmars")
        .Rect(RECT_COMBINEDCARDITEMCOLLECTION),
    New(84, "WID_TALKBOXTRAPINPUTWND", "UITalkboxTrapInputWnd")
        .Size(280, 120)
        .At(Shift(185), Scaled(300, 60))
        .Order("cma"),
    P(85, "WID_KEYSTROKEWND", "UIKeyStrokeWnd").Size(60, 18).At(Shift(185), Scaled(300, 60)).Order("cmas"),
    P(86, "WID_EMOTIONWND", "UIEmotionWnd")
        .Size(375, 260)
        .At(Shift(185), Scaled(300, 60))
        .Order("cmras")
        .Rect(RECT_EMOTION),
    P(87, "WID_EMOTIONLISTWND", "UIEmotionListWnd")
        .Size(246, 330)
        .At(Shift(185), Scaled(400, 60))
        .Order("cmras")
        .Rect(RECT_EMOTIONLIST),
    P(88, "WID_PETINFOWND", "UIPetInfoWnd")
        .Size(280, 160)
        .At(Shift(185), Scaled(400, 60))
        .Order("cmras")
        .Rect(RECT_PETINFO),
    P(90, "WID_PETEGGLISTWND", "UIPetEggListWnd").Size(200, 200).At(Shift(200), Scaled(200)).Order("cmas"),
    P(91, "WID_PETTAMINGDECEIVEWND", "UIPetTamingDeceiveWnd").Size(196, 256).At(Half(-98), Half(-128)).Order("cmas"),
    New(93, "WID_NOTICEWND", "UINoticeWnd").Size(600, 400).At(Shift(33), Shift(40)).Order("cma"),
    P(94, "WID_MAKINGARROWLISTWND", "UIMakingArrowListWnd").Size(200, 200).At(Shift(200), Scaled(200)).Order("cmas"),
    P(95, "WID_SELECTCARTWND", "UISelectCartWnd").Size(385, 98).At(Shift(200), Scaled(200)).Order("cmas"),
    P(99, "WID_SPELLLISTWND", "UISpellListWnd")
        .Size(200, 200)
        .At(Shift(200), Scaled(200))
        .Order("cmas")
        .Exists(WhenExists::Replace),
    P(100, "WID_NPCTEXTEDITDIALOGWND", "UINpcTextEditDialogWnd")
        .Size(346, 46)
        .At(Shift(200), Scaled(200))
        .Order("cmas"),
    New(101, "WID_GRAFFISTRBOXWND", "UIGraffiStrboxWnd").Size(280, 120).At(Shift(185), Scaled(300, 60)).Order("cma"),
    P(103, "WID_PROHIBITLISTWND", "UIProhibitListWnd").Size(500, 400).At(Shift(100), Scaled(100)).Order("cmas"),
    P(104, "WID_COUPLEACCEPTWND", "UICoupleAcceptWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(105, "WID_BABYACCEPTWND", "UIBabyAcceptWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(106, "WID_BOOKWND", "UIBookWnd").Size(600, 420).At(Shift(0), Scaled(0)).Order("cmas"),
    P(107, "WID_ITEMREPAIRWND", "UIItemRepairWnd").Size(280, 150).At(Shift(185), Scaled(300, 60)).Order("cmas"),
    P(109, "WID_JOINFRIENDACCEPTWND", "UIJoinFriendAcceptWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(110, "WID_BABYACCEPTWND2", "UIBabyAcceptWnd2").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(111, "WID_WEAPONREFINEWND", "UIWeaponRefineWnd").Size(280, 150).At(Shift(185), Scaled(300, 60)).Order("cmas"),
    P(112, "WID_COMMANDLISTWND", "UICommandListWnd").Size(250, 200).At(Shift(400), Scaled(200)).Order("cmas"),
    P(113, "WID_HOMUNINFOWND", "UIHomunInfoWnd")
        .Size(280, 208)
        .At(Shift(185), Scaled(400, 60))
        .Order("cmras")
        .Rect(RECT_HOMUNINFO),
    P(114, "WID_SKILLLISTWND", "UISkillListWnd")
        .Size(280, 120)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_SKILLLIST)
        .Reopen(),
    P(115, "WID_STOREPASSWORDINPUTWND", "UIStorePasswordInputWnd")
        .Size(220, 170)
        .Placed(PlaceRule::Random)
        .Order("cmas"),
    P(116, "WID_AUTOMESSAGEWND", "UIAutoMessageWnd").Size(280, 48).At(Shift(185), Shift(180)).Order("cmas"),
    P(119, "WID_STARPLACEACCEPTWND", "UIStarPlaceAcceptWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(125, "WID_MERINFOWND", "UIMerInfoWnd")
        .Size(280, 180)
        .At(Shift(185), Scaled(400, 60))
        .Order("cmras")
        .Rect(RECT_MERINFO),
    P(126, "WID_SKILLLISTWND2", "UISkillListWnd")
        .Size(280, 120)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_SKILLLIST2)
        .Reopen(),
    P(128, "WID_CHANGENAMEWND", "UIChangeNameWnd").Size(184, 105).At(Shift(260), Shift(180)).Order("cmas"),
    P(129, "WID_REBIRTHWND", "UIRebirthWnd").Size(280, 143).At(Shift(185), Scaled(300)).Order("cmas"),
    P(130, "WID_SUBCHATHISWND", "UISubChatHisWnd")
        .Size(300, 95)
        .Order("cairh")
        .Rect(RECT_SUBCHATST)
        .Exists(WhenExists::HideAndSteps),
    P(131, "WID_SUBCHATHISWND2", "UISubChatHisWnd")
        .Size(300, 95)
        .Order("cairh")
        .Rect(RECT_SUBCHATBT)
        .Exists(WhenExists::HideAndSteps),
    P(132, "WID_BATTLEMSGOPTIONWND", "UIBattleMsgOptionWnd").Size(280, 200).At(Shift(400), Scaled(200)).Order("cmas"),
    P(133, "WID_SUBCHATMINIWND", "UISubChatMiniWnd").Size(5, 5).Order("cas"),
    P(134, "WID_QUESTWND", "UIQuestWnd")
        .Size(600, 422)
        .At(Abs(0), Abs(120))
        .Order("cmarns")
        .Rect(RECT_QUEST)
        .Reopen()
        .DeleteAfter(143),
    P(135, "WID_QUESTDETAILWND", "UIQuestDetailWnd").Size(350, 375).At(Shift(10), Scaled(50)).Order("cmas"),
    P(137, "WID_MEMORIALDUNWND", "UIMemorialDunWnd").Size(200, 150).Placed(PlaceRule::MemorialDun).Order("cmas"),
    P(138, "WID_YOURITEMWND", "UIYourItemWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(139, "WID_EQUIPWND2", "UIEquipWnd").Size(280, 167).At(Shift(185), Scaled(300)).Order("cmans"),
    P(140, "WID_TSMAPWND", "UITsMapWnd").Sized(SizeRule::Screen).At(Abs(0), Abs(0)).Order("cmas"),
    P(143, "WID_NOTIFYQUESTWND", "UINotifyQuestWnd").Size(43, 43).At(End(43), End(43)).Order("cmas"),
    P(146, "WID_ITEMSTORESUBWND", "UIItemStoreSubWnd")
        .Size(140, 145)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_ITEMSTORE_SUB0),
    P(147, "WID_ITEMSTORESUBWND2", "UIItemStoreSubWnd")
        .Size(140, 145)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(UIRectKind(RECT_ITEMSTORE_SUB0 + 1)),
    P(148, "WID_ITEMSTORESUBWND3", "UIItemStoreSubWnd")
        .Size(140, 145)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(UIRectKind(RECT_ITEMSTORE_SUB0 + 2)),
    P(149, "WID_ITEMSTORESUBWND4", "UIItemStoreSubWnd")
        .Size(140, 145)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(UIRectKind(RECT_ITEMSTORE_SUB0 + 3)),
    P(150, "WID_ITEMSTORESUBWND5", "UIItemStoreSubWnd")
        .Size(140, 145)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(UIRectKind(RECT_ITEMSTORE_SUB0 + 4)),
    P(151, "WID_ITEMSTORESUBWND6", "UIItemStoreSubWnd")
        .Size(140, 145)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(UIRectKind(RECT_ITEMSTORE_SUB0 + 5)),
    P(152, "WID_ITEMSTORESUBWND7", "UIItemStoreSubWnd")
        .Size(140, 145)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_ITEMSTORE_SUB6),
    P(153, "WID_ITEMSTOREFINDWND", "UIItemStoreFindWnd")
        .Size(140, 145)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_ITEMSTOREFIND),
    P(155, "WID_ESCOPTIONWND", "UIEscOptionWnd").Size(280, 143).At(Shift(185), Scaled(300)).Order("cmas"),
    F(156, "WID_HOTKEYWND", "UIHotKeyWnd"),
    G(157, "WID_ENTRYQUEUEWND", "UIEntryQueueWnd")
        .Size(350, 350)
        .Order("cars")
        .Rect(RECT_BATTLEFIELD)
        .Exists(WhenExists::Show),
    F(158, "WID_SCRIPTSLOT158", nullptr),
    F(159, "WID_QUIKSLOTWND", "UIQuikSlotWnd").Rect(RECT_QUICKSLOT),
    P(160, "WID_ITEMSHOPWND2", "UIItemShopWnd2").Size(280, 120).At(Abs(0), Abs(200)).Order("cmars").Rect(RECT_ITEMSHOP),
    P(161, "WID_ITEMSELLWND2", "UIItemSellWnd2")
        .Size(280, 120)
        .At(Abs(300), Abs(200))
        .Order("cmars")
        .Rect(RECT_ITEMSELL),
    P(163, "WID_MIXACCEPTWND", "UIMixAcceptWnd").Size(280, 120).At(Shift(200), Scaled(200)).Order("cmas"),
    P(164, "WID_SEEKPARTYWND", "UISeekPartyWnd")
        .Size(152, 199)
        .At(Shift(200), Scaled(200))
        .Order("cmars")
        .Rect(RECT_BOOKING),
    F(165, "WID_SCRIPTSLOT165", nullptr),
    F(166, "WID_SCRIPTSLOT166", nullptr),
    F(167, "WID_SCRIPTSLOT167", nullptr),
    P(168, "WID_SEEKPARTYMBWND", "UISeekPartyMBWnd")
        .Size(360, 350)
        .At(Shift(200), Scaled(200))
        .Order("cmar")
        .Rect(RECT_BOOKINGMB)
        .Exists(WhenExists::Close),
    P(169, "WID_SEEKPARTYLISTWND", "UISeekPartyListWnd")
        .Size(550, 350)
        .At(Shift(200), Scaled(200))
        .Order("cmar")
        .Rect(RECT_BOOKINGLIST)
        .Exists(WhenExists::Close),
    P(170, "WID_JOBLISTWND", "UIJobListWnd")
        .Size(152, 199)
        .At(Shift(200), Scaled(200))
        .Order("cmar")
        .Rect(RECT_BOOKINGMBCHECK)
        .Exclusive(),
    P(173, "WID_PARTYBOOKINGHELPWND", "UIPartyBookingHelpWnd")
        .Size(320, 199)
        .At(Shift(200), Scaled(200))
        .Order("cma")
        .Exclusive(),
    P(174, "WID_MERCHANTSHOPMAKEWND2", "UIMerchantShopMakeWnd")
        .Size(360, 289)
        .At(Shift(185), Scaled(200))
        .Order("cmars")
        .Rect(RECT_BUYINGSTOREMAKE)
        .Arg(1)
        .MakeAfter(175),
    P(175, "WID_MERCHANTMIRRORITEMWND2", "UIMerchantMirrorItemWnd")
        .Size(280, 120)
        .At(Shift(0), Scaled(120))
        .Order("cmars")
        .Rect(RECT_BUYINGSTOREMIRRORITEM)
        .Arg(1),
    P(176, "WID_MERCHANTITEMMYSHOPWND2", "UIMerchantItemMyShopWnd")
        .Size(280, 120)
        .At(Abs(0), Abs(200))
        .Order("cmars")
        .Rect(RECT_BUYINGSTOREITEMMYSHOP)
        .Arg(1),
    P(177, "WID_MERCHANTITEMSHOPWND2", "UIMerchantItemShopWnd")
        .Size(350, 120)
        .At(Abs(0), Abs(200))
        .Order("cmars")
        .Rect(RECT_BUYINGSTOREITEMSHOP)
        .Arg(1),
    P(178, "WID_MERCHANTITEMPURCHASEWND2", "UIMerchantItemPurchaseWnd")
        .Size(280, 120)
        .At(Abs(300), Abs(200))
        .Order("cmars")
        .Rect(RECT_BUYINGSTOREITEMSELL)
        .Arg(1),
    P(179, "WID_MERCHANTMIRRORITEMWND3", "UIMerchantMirrorItemWnd")
        .Size(280, 120)
        .At(Abs(300), Abs(0))
        .Order("cmars")
        .Rect(RECT_BUYINGSTOREMIRRORSELLLIST)
        .Arg(2),
    F(181, "WID_SERACHSTOREINFOWND", "UISerachStoreInfoWnd"),
    F(182, "WID_BUTTONSOFBASICWND", "UIButtonsOfBasicWnd"),
    F(183, "WID_SCRIPTSLOT183", nullptr),
    P(184, "WID_NCASHWND", "UInCashWnd").Size(640, 512).At(Shift(0), Scaled(30)).Order("cmarns").Rect(RECT_NCASH),
    New(186, "WID_SELECTREPLAYDATAWND", "UISelectReplayDataWnd").Size(280, 311).At(Shift(180), Shift(80)).Order("cma"),
    P(187, "WID_REPLAYCONTROLWND", "UIReplayControlWnd").Size(197, 138).At(End(197), End(138)).Order("cma").Exclusive(),
    P(190, "WID_NCASHCALLWND", "UInCash_CallWnd")
        .Size(51, 51)
        .At(End(187), Abs(16))
        .Then(End(207), Abs(16))
        .Order("cmarMs")
        .Rect(RECT_NCASHCALL),
    F(191, "WID_SCRIPTSLOT191", nullptr),
    P(196, "WID_COLLECTIONSYSTEMWND", "CUICollectionSystemWnd").Size(196, 256).At(Half(-98), Half(-128)).Order("cmas"),
    P(198, "WID_REPLAYRECCONTROLWND", "UIReplayRECControlWnd")
        .Size(194, 34)
        .At(Shift(259), Shift(230))
        .Order("cmar")
        .Rect(RECT_REPLAYRECCONTROL)
        .Exclusive(),
    P(201, "WID_MONSTERDISPLAYWND", "UIMonsterDisplayWnd").Size(100, 150).At(Shift(0), Scaled(0)).Order("cmas"),
    P(203, "WID_NAVIGATIONV4WND", "UINavigationV4Wnd").Size(272, 338).Order("cra").Rect(RECT_NAVIGATION).Exclusive(),
    P(204, "WID_QUESTDISPLAY", "UIQuestDisplay")
        .Sized(SizeRule::SelfSized, 250, 400)
        .At(UIWidth(320), Abs(150))
        .Order("cmalr")
        .Rect(RECT_QUESTDISP)
        .Layer(5)
        .Exclusive(),
    P(205, "WID_NEWQUESTWND", "UINewQuestWnd")
        .Size(600, 422)
        .At(Abs(0), Abs(120))
        .Order("cmarns")
        .Rect(RECT_QUEST)
        .Reopen()
        .DeleteAfter(143),
    P(206, "WID_NQUESTCALLWND", "UInQuest_CallWnd").Size(43, 43).At(End(187), Abs(59)).Order("cmas"),
    P(207, "WID_PARTYSETTINGWND2", "UIPartySettingWnd")
        .Size(130, 220)
        .At(Shift(200), Scaled(120))
        .Order("cmars")
        .Rect(RECT_PARTYSETTING),
    P(208, "WID_PARTYINVITATIONTOWND", "UIPartyInvitationToWnd")
        .Size(150, 100)
        .At(Shift(200), Scaled(120))
        .Order("cmas"),
    G(209, "WID_ENTRYQUEUESTANDBYWND", "UIEntryQueueStandByWnd")
        .Sized(SizeRule::OwnLayout)
        .Order("cas")
        .Exists(WhenExists::Show),
    G(210, "WID_ENTRYQUEUEREQUESTWND", "UIEntryQueueRequestWnd")
        .Sized(SizeRule::OwnLayout)
        .Order("cas")
        .Exists(WhenExists::Show),
    G(211, "WID_ENTRYQUEUEHELPWND", "UIEntryQueueHelpWnd").Size(100, 100).Order("cas").Exists(WhenExists::Show),
    G(227, "WID_MERGEITEMWND", "CMergeItemWnd").Size(1, 1).At(Half(0), Half(0)).Order("csma"),
    G(229, "WID_NAVIGATIONHELPWND", "UINavigationHelpWnd")
        .Size(310, 200)
        .At(Abs(100), Abs(100))
        .Order("cma")
        .Exclusive(),
    P(237, "WID_CLANINFOMANAGEWND", "UIClanInfoManageWnd")
        .Size(400, 317)
        .At(Abs(0), Abs(147))
        .Order("cmars")
        .Rect(RECT_CLAN),
    P(253, "WID_GUILDSTORAGELOG", "UIGuild_Storage_Log")
        .Size(400, 250)
        .At(HalfFloat(-300), HalfFloat(-225))
        .Order("cmas"),
    P(254, "WID_PARAITEMSHOPWND", "UIParaItemShopWnd")
        .Size(280, 120)
        .At(Abs(0), Abs(200))
        .Order("cmars")
        .Rect(RECT_ITEMSHOP),
    P(255, "WID_PARAITEMPURCHASEWND", "UIParaItemPurchaseWnd")
        .Size(280, 120)
        .At(Abs(300), Abs(200))
        .Order("cmars")
        .Rect(RECT_ITEMPURCHASE),
    P(256, "WID_PARARESULTWND", "UIParaResultWnd").Size(280, 120).At(Abs(300), Abs(200)).Order("cmas").Follow(0),
    G(257, "WID_MERCHANTITEMLOGWND", "UIMerchantItemLogWnd").Size(450, 152).At(Abs(0), Abs(200)).Order("cmha").Arg(1),
    G(258, "WID_MERCHANTITEMLOGWND2", "UIMerchantItemLogWnd").Size(450, 152).At(Abs(0), Abs(200)).Order("cmha").Arg(0),
    P(260, "WID_COMBOBOXIDWND", "UIComboBoxIDWnd").Size(16, 16).At(Shift(200), Scaled(300)).Order("cmas"),
    G(261, "WID_PETEVOLUTIONWND", "UIPetEvolutionWnd")
        .Size(290, 400)
        .At(Mid(), Mid())
        .Order("cmas")
        .Exists(WhenExists::Show),
    P(262, "WID_OPENMAILBOXWND", "UIOpenMailBoxWnd")
        .Size(43, 43)
        .At(End(234), Abs(16))
        .Then(End(238), Abs(16))
        .Order("cmMas"),
    P(263, "WID_TSDEXINBOXWND", "UITsdexInboxWnd").Size(309, 416).At(Shift(100), Scaled(100)).Order("cmas"),
    P(264, "WID_TSDEXCOMPOSEWND", "UITsdexComposeWnd").Size(300, 400).At(Shift(120), Scaled(120)).Order("cmas"),
    P(265, "WID_TSDEXCONTENTSWND", "UITsdexContentsWnd").Size(300, 400).At(Shift(120), Scaled(120)).Order("cmas"),
    G(270, "WID_ACHIEVEMENTWND", "UIAchievementWnd").Size(750, 468).At(Mid(), Mid()).Order("cmsa"),
    G(271, "WID_ACHTRACINGWND", "UIAchTracingWnd")
        .Size(300, 150)
        .At(End(350), Mid())
        .Order("cmsalr")
        .Rect(RECT_ACHTRACING)
        .Layer(5),
    P(273, "WID_MINIMAPWND", "UIMiniMapWnd").Sized(SizeRule::FromRect).Order("crsa").Rect(RECT_MINIMAP).Exclusive(),
    P(274, "WID_EDITCTRLWND", "UIEditctrlWnd").Size(250, 42).At(Mouse(), Mouse()).Order("cmsa").Exclusive(),
    New(277, "WID_NEWSELECTCHARWND", "UINewSelectCharWnd").Size(576, 358).At(Mid(), Mid()).Order("cma"),
    New(278, "WID_NEWMAKECHARWND", "UINewMakeCharWnd").Size(576, 358).At(Mid(), Mid(-70)).Order("cma"),
    G(291, "WID_TRANSMENUWND", "UITransMenuWnd").Size(30, 40).Order("cas").Exists(WhenExists::ShowAndRaise),
    G(293, "WID_RENDERTARGETWND", "UIRenderTargetWnd")
        .Sized(SizeRule::ScreenQuarter)
        .At(Abs(0), Abs(0))
        .Order("cma")
        .Exclusive(),
    G(294, "WID_PREVIEWEQUIPWND", "UIPreviewEquipWnd")
        .Size(280, 260)
        .At(End(280), End(260))
        .Order("cmra")
        .Rect(RECT_PREVIEWEQUIP),
    Special(295, "WID_REFININGWND", "UIRefiningWnd").Size(264, 346).At(MidFloat(), MidFloat()).Order("cma"),
    G(306, "WID_NAVIGATIONROADICONWND", "UINavigationroadiconWnd")
        .Size(158, 102)
        .At(Navi(113), Navi(211))
        .Order("cma")
        .Exclusive(),
    G(307, "WID_MENUICONWND", "UIMenuIconWnd").Size(220, 197).At(Abs(0), Abs(225)).Order("cma"),
    G(314, "WID_NAVIGATIONRUIDEWND", "UINavigationRuideWnd")
        .Size(150, 338)
        .At(Navi(272), Navi(0))
        .Order("cma")
        .Exclusive(),
    G(328, "WID_CHECKATTENDANCEWND", "UICheckAttendanceWnd").Size(488, 413).At(MidFloat(), MidFloat()).Order("cma"),
    G(333, "WID_NOTEWND", "UINoteWnd").Size(358, 275).Placed(PlaceRule::BesideVending).Order("cmka").InOrder(3221),
};

} // namespace

// Returns the row of an id, or null when the table has none, so callers have to test the result.
// The pointer leads into the constant table: it stays valid while the program runs and must not be
// deleted. The search halves the range at each step, which is why the order of the rows matters
// more than their number.
const WindowRow* FindWindowRow(int id) {
    // Finds the first row whose id is not below the one asked for. An id out of sequence could
    // make the search turn the wrong way and miss rows that are there. If two rows had the same
    // id, only the first would be found.
    auto found = std::lower_bound(std::begin(kRows), std::end(kRows), id,
                                  [](const WindowRow& row, int value) { return row.id < value; });
    // The end test comes first, because an id above the last row, 333, leaves nothing to read. The
    // id is then compared, since the search also stops at the next higher row: asking for 5 stops
    // at row 6, and the result is null. Returning found directly works because the iterators of a
    // plain array are pointers.
    return found != std::end(kRows) && found->id == id ? found : nullptr;
}

// Maps a window id to the id of the slot that holds its pointer, or to -1 when it has none. Slot 0
// is valid, as row 0 is a Pointer row, so callers must compare with -1 and not treat 0 as missing.
// The result is usually the id itself; 207 is the exception.
int DedicatedPointerSlot(int id) {
    // Ids 53 and 207 are two layouts of one class, UIPartySettingWnd, and share slot 53, so the
    // slot alone does not tell which of the two was opened. This test has to come before the
    // lookup: 207 is a Pointer row itself and would otherwise get a slot of its own.
    if (id == 207) {
        return 53;
    }
    const WindowRow* row = FindWindowRow(id);
    // An id without a row has no slot, and row is read below. This also holds for the ids in
    // kExtraPointerIds: if row 277 were taken out of the table, 277 would give -1 despite being
    // listed.
    if (row == nullptr) {
        return -1;
    }
    // The listed ids are New or Script rows, so the lookup test alone would miss them. The list is
    // searched from front to back and needs no particular order, unlike kRows.
    const bool extra =
        std::find(std::begin(kExtraPointerIds), std::end(kExtraPointerIds), id) != std::end(kExtraPointerIds);
    // Either condition is enough. Id 8 passes as a Pointer row and gives 8, id 3 is a New row but
    // listed and gives 3, and id 157 is a GetWindow row that is not listed and gives -1.
    return row->lookup == WindowLookup::Pointer || extra ? id : -1;
}

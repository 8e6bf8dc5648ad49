/*
 * Takes one item through refining as a state machine: waiting for an item, ready with an offer of
 * materials, the process animation, then a success or failure state from which the player returns
 * or tries again. TakeItem only asks the server; the item and its materials are set when
 * SetMaterialList is called. An offer that comes outside the waiting and ready states is parked in
 * the pending fields until ApplyResult swaps it in at the end of a process animation.
 * m_requestPending holds back a second refine request meanwhile. OnCreate has to run first,
 * because the state changes and notices use its child controls without checking them.
 */
#include "ui/windows/items/ui_refining_wnd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/sound_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/item_name_pieces.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/ui_refining_controls.h"

namespace {

// The whole u32 cost against the zell, in 64 bits: a cost past 2^31 stays above every zell.
bool ZellBelow(std::uint32_t cost) {
    return static_cast<std::int64_t>(g_gameState.m_zell) < static_cast<std::int64_t>(cost);
}

constexpr WORD kAddItemPacket = 0xAA1;
constexpr WORD kRefinePacket = 0xAA3;
constexpr WORD kClosePacket = 0xAA4;
constexpr int kFromInventory = 1;
constexpr DWORD kShortNotice = 3000;
constexpr DWORD kLongNotice = 5000;
constexpr COLORREF kResultChatColour = 0xFFFF00;
// Frames per state, indexed by m_state, so the order must follow the state values. The loop frames
// below must stay under their state's count: a failure of 20 frames goes back to 18 and then
// repeats 18 and 19.
constexpr int kFrameCounts[] = {4, 3, 14, 17, 20, 20, 20};
constexpr int kProcessSoundFrameA = 7;
constexpr int kProcessSoundFrameB = 12;
constexpr int kSuccessLoopFrame = 13;
constexpr int kFailureLoopFrame = 18;
constexpr std::size_t kNameBytes = 259;

enum : int {
    kMsgCancelCaption = 218,
    kMsgRefined = 498,
    kMsgFailed = 499,
    kMsgFailedDown = 1537,
    kMsgOptionName = 2600,
    kMsgProtectionOn = 2967,
    kMsgNotEnoughZell = 2968,
    kMsgNotEnoughProtection = 2969,
    kMsgCannotRefine = 2970,
    kMsgWarnA = 2988,
    kMsgWarnB = 2989,
    kMsgWarnC = 2990,
    kMsgOfferChanged = 3242,
    kMsgMaterialUsedUp = 3243,
    kMsgAgainZell = 3244,
    kMsgAgainProtection = 3245,
};

void SendPacket(CByteWriter& packet, WORD id) {
    // Short packets are padded with zero bytes to the size registered for the id: 4 bytes written
    // for a size of 6 gain two zeros. Longer ones are never cut, and a size of 0 or less leaves
    // the bytes as written.
    std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
    bytes.resize(std::max(bytes.size(), static_cast<std::size_t>(std::max(0, CConnection::GetPacketSize(id)))));
    GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
}

void PlayRefineWave(const char* name) { CSoundMgr::PlayWave(name, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f); }

// The warning shown when a material that may fail is chosen, by its item id; 0 for none.
int ChanceWarning(std::uint32_t itemId) {
    if (itemId >= 1000331 && itemId <= 1000334) {
        return kMsgWarnB;
    }
    if (itemId >= 1000368 && itemId <= 1000371) {
        return kMsgWarnA;
    }
    switch (itemId) {
    case 984:
    case 985:
    case 1010:
    case 1011:
    case 7619:
    case 7620:
    case 1000335:
    case 1000336: return kMsgWarnA;
    case 6223:
    case 6224: return kMsgWarnC;
    case 6225:
    case 6226:
    case 6240:
    case 6241:
    case 6327:
    case 6906:
    case 6910:
    case 6911: return kMsgWarnB;
    default: return 0;
    }
}

// Copies the entries, since a span does not own them, and drops those past the slots the window
// has.
std::vector<SRefineMaterial> FirstSlots(std::span<const SRefineMaterial> entries) {
    const std::size_t kept = std::min(entries.size(), UIRefiningWnd::kMaterialSlots);
    return {entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept)};
}

} // namespace

int CarriedCount(int itemId) { return g_gameState.FindInventoryItemById(itemId, false).count; }

UIRefiningWnd::UIRefiningWnd() {
    m_item.Clear();
    m_pendingItem.Clear();
}

UIRefiningWnd::~UIRefiningWnd() = default;

// AddChild receives each control, while the members keep plain pointers for later use; this
// class's destructor deletes none of them.
void UIRefiningWnd::OnCreate(int, int) {
    AddBaseButton();
    AddCloseButton("", m_w);
    auto* cancel = new UIBasicButton();
    cancel->Create(56, 16);
    cancel->SetText(56, MsgStr(kMsgCancelCaption));
    cancel->Move(204, 322);
    cancel->SetId(CMD_CANCEL);
    AddChild(cancel);
    // At the 96-pixel fallback width this button covers x 84 to 179 and overlaps return (20 to
    // 115) and again (142 to 237). SetState and ApplyResult therefore enable either this one or
    // the other two.
    m_refineButton = new UIRefining_BtnRefining();
    m_refineButton->LoadBitmaps();
    m_refineButton->Move(84, 262);
    m_refineButton->SetId(CMD_OK);
    m_refineButton->SetDisabledLook(true);
    AddChild(m_refineButton);
    m_returnButton = new UIRefining_BtnReturn();
    m_returnButton->LoadBitmaps();
    m_returnButton->Move(20, 267);
    m_returnButton->SetId(CMD_REFINE_RETURN);
    m_returnButton->SetShow(0);
    AddChild(m_returnButton);
    m_againButton = new UIRefining_BtnAgain();
    m_againButton->LoadBitmaps();
    m_againButton->Move(142, 267);
    m_againButton->SetId(CMD_REFINE_AGAIN);
    m_againButton->SetShow(0);
    AddChild(m_againButton);
    m_notice = new UIRefining_Notice();
    m_notice->Create(194, 22);
    m_notice->Move(6, 322);
    AddChild(m_notice);
}

bool UIRefiningWnd::IsValidChoice() const {
    // A choice of -1 means none. An index left over from a longer list fails as well, which
    // protects the lookups below.
    return m_chosenMaterial >= 0 && m_chosenMaterial < static_cast<int>(m_materials.size());
}

std::uint32_t UIRefiningWnd::GetSelectedCost() const {
    return HasItem() && IsValidChoice() ? m_materials[static_cast<std::size_t>(m_chosenMaterial)].cost : 0;
}

int UIRefiningWnd::GetSelectedChance() const {
    return HasItem() && IsValidChoice() ? m_materials[static_cast<std::size_t>(m_chosenMaterial)].chance : 0;
}

int UIRefiningWnd::RefineSlotAt(int x, int y) {
    // Slots start every 49 pixels from x 11 and are 47 wide, with both ends counted. Slot 0 is x
    // 11 to 57, so 58 and 59 fall in the gap and give -1, and 60 starts slot 1. Slot 4 ends at
    // 253.
    if (x < 11 || x > 253 || y < 55 || y > 107) {
        return -1;
    }
    const int slot = (x - 11) / 49;
    return slot <= 4 && x <= 57 + 49 * slot ? slot : -1;
}

// Goes out in red over the permanent text, which comes back when the duration has passed.
void UIRefiningWnd::NoticeTimed(int messageId, DWORD duration) { m_notice->SetText(MsgStr(messageId), duration, true); }

// ---- states and the animation ----

void UIRefiningWnd::SetState(int state, int result) {
    // Refused before anything changes, because m_state is used as an index into kFrameCounts.
    if (state < STATE_WAIT || state > STATE_FAILED) {
        return;
    }
    m_state = state;
    m_result = result;
    m_lastFrameTime = timeGetTime();
    m_frame = 0;
    int chatMessage = 0;
    switch (state) {
    case STATE_WAIT:
    // Waiting and ready drop any result. The process state keeps the one passed in, since
    // StepAnimation needs it to know where the animation leads. All three show the refine button
    // greyed; OnProcess lifts that in the ready state alone.
    case STATE_READY: m_result = RESULT_NONE; [[fallthrough]];
    case STATE_PROCESS:
        m_refineButton->SetEnabled(true);
        m_refineButton->SetDisabledLook(true);
        m_returnButton->SetEnabled(false);
        m_againButton->SetEnabled(false);
        break;
    // The result states leave the buttons as they are, because ApplyResult sets them up just
    // before EndProcess comes here.
    case STATE_SUCCESS: chatMessage = kMsgRefined; break;
    case STATE_FAILED_DOWN: chatMessage = kMsgFailedDown; break;
    default: chatMessage = kMsgFailed; break;
    }
    if (chatMessage != 0) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(chatMessage)), kResultChatColour,
                            0, 0);
    }
    Invalidate();
}

void UIRefiningWnd::OnProcess() {
    m_notice->OnProcess();
    // A choice made in ChooseAt enables the refine button here, on the next tick. The IsDisabled
    // test keeps this from running again once the button is enabled.
    if (m_state == STATE_READY && m_refineButton->IsDisabled() && HasItem() && IsValidChoice()) {
        m_refineButton->SetDisabledLook(false);
        m_refineButton->m_cost = GetSelectedCost();
        m_refineButton->Invalidate();
        Invalidate();
    }
    StepAnimation();
}

// One frame step once the interval has passed; the process animation ends in the result.
void UIRefiningWnd::StepAnimation() {
    const int count = kFrameCounts[m_state];
    const DWORD now = timeGetTime();
    if (m_frame >= count || now <= m_lastFrameTime + static_cast<DWORD>(m_frameInterval)) {
        return;
    }
    ++m_frame;
    if (m_state == STATE_PROCESS && m_frame == kProcessSoundFrameA) {
        PlayRefineWave("effect\\refine\\bs_refine_1.wav");
    } else if (m_state == STATE_PROCESS && m_frame == kProcessSoundFrameB) {
        PlayRefineWave("effect\\refine\\bs_refine_2.wav");
    }
    // Past the last frame, waiting starts over at 0, the result states go back to their loop
    // frame, and ready and process hold their last frame.
    if (m_frame >= count) {
        switch (m_state) {
        case STATE_WAIT: m_frame = 0; break;
        case STATE_SUCCESS: m_frame = kSuccessLoopFrame; break;
        case STATE_READY:
        case STATE_PROCESS: m_frame = count - 1; break;
        default: m_frame = kFailureLoopFrame; break;
        }
        // Without a result the process animation stays on its last frame and tests again after
        // each interval. With one, it returns early because SetState has already restarted the
        // frame and its time.
        if (m_state == STATE_PROCESS && m_result >= STATE_SUCCESS && m_result <= STATE_FAILED) {
            EndProcess();
            return;
        }
    }
    m_lastFrameTime = now;
    Invalidate();
}

void UIRefiningWnd::EndProcess() {
    PlayRefineWave(m_result == STATE_SUCCESS ? "effect\\refine\\bs_refine_success.wav"
                                             : "effect\\refine\\bs_refine_failed.wav");
    // ApplyResult must come first: it reads m_result, which SetState then overwrites with
    // RESULT_NONE.
    ApplyResult();
    SetState(m_result, RESULT_NONE);
}

// ---- the item and the offer ----

void UIRefiningWnd::TakeItem(std::int32_t index) {
    // Nothing in the window changes here, even when the packet goes out. An index that is not in
    // the inventory is ignored silently, while an unidentified item gives a notice.
    if (!g_gameState.HasInventoryIndex(index)) {
        return;
    }
    const SItemRecord item = g_gameState.GetInventoryItem(index);
    if (item.identified == 0) {
        NoticeTimed(kMsgCannotRefine, kShortNotice);
        return;
    }
    CByteWriter packet;
    packet.U16(kAddItemPacket);
    packet.U16(static_cast<std::uint16_t>(index));
    SendPacket(packet, kAddItemPacket);
}

bool UIRefiningWnd::ComposedRecord(std::int32_t index, SItemRecord& out) {
    // Tested before the record is cleared, so a false return leaves the caller's record untouched.
    // SetMaterialList relies on this to keep m_item.
    if (!g_gameState.HasInventoryIndex(index)) {
        return false;
    }
    out.Clear();
    out.AssignCore(g_gameState.GetInventoryItem(index));
    COLORREF crafterColour = 0;
    std::vector<int> ends;
    std::string text;
    int writePos = 0;
    int crafterStart = 0;
    ComposeItemName(nullptr, out, crafterColour, ends, text, writePos, crafterStart, false, true);
    // Only the first writePos bytes of the text are the name; a negative position counts as 0.
    std::string name = text.substr(0, static_cast<std::size_t>(std::max(writePos, 0)));
    if (out.identified != 0 && out.optionCount > 0) {
        name = FormatMsgText(MsgStr(kMsgOptionName), {name, out.optionCount});
    }
    out.SetExtraText(name.substr(0, std::min(name.size(), kNameBytes)));
    return true;
}

void UIRefiningWnd::SetMaterialList(int index, std::span<const SRefineMaterial> entries, int protectionCount) {
    // In these two states the offer takes effect at once and replaces the old one, with no
    // material chosen and protection off. A refused offer gives a notice and leaves the current
    // item and list alone.
    if (m_state == STATE_WAIT || m_state == STATE_READY) {
        if (index == -1 || entries.empty()) {
            NoticeTimed(kMsgCannotRefine, kShortNotice);
            return;
        }
        if (!ComposedRecord(index, m_item)) {
            return;
        }
        m_materials = FirstSlots(entries);
        m_chosenMaterial = -1;
        m_protectionCount = protectionCount;
        m_protectionOn = 0;
        m_notice->SetText("", 0, false);
        SetState(STATE_READY, RESULT_NONE);
        m_requestPending = 0;
        return;
    }
    // During the animation or a result, an offer counts only for the item being refined.
    if (index == -1 || index != m_item.index) {
        return;
    }
    SItemRecord pending;
    if (!ComposedRecord(index, pending)) {
        return;
    }
    // An empty list is kept here too: ApplyNewOffer takes it to mean that the item cannot be
    // refined further.
    m_pendingItem = pending;
    m_pendingMaterials = FirstSlots(entries);
    m_pendingProtectionCount = protectionCount;
}

// ---- choosing and requesting ----

void UIRefiningWnd::WarnAboutChance(const SRefineMaterial& material) {
    // A chance of 100 or more, or protection switched on, needs no warning. The warning is a
    // permanent text, so it does not time out.
    if (material.chance >= 100 || m_protectionOn != 0) {
        return;
    }
    if (const int warning = ChanceWarning(material.itemId)) {
        m_notice->SetText(MsgStr(warning), 0, false);
    }
}

void UIRefiningWnd::ToggleProtection() {
    if (CarriedCount(m_protectionItemId) < m_protectionCount) {
        NoticeTimed(kMsgNotEnoughProtection, kShortNotice);
        return;
    }
    m_protectionOn = m_protectionOn != 0 ? 0 : 1;
    m_notice->SetText(m_protectionOn != 0 ? MsgStr(kMsgProtectionOn) : "", 0, false);
}

void UIRefiningWnd::ChooseAt(int x, int y) {
    const int slot = RefineSlotAt(x, y);
    // Materials are tested first, so slot 4 means protection only when the list does not reach it.
    // With three materials, slot 3 is ignored and slot 4 toggles protection if the offer has a
    // protection count. Clicking a material the player does not carry keeps the earlier choice.
    if (slot >= 0 && slot < static_cast<int>(m_materials.size())) {
        const SRefineMaterial& material = m_materials[static_cast<std::size_t>(slot)];
        if (CarriedCount(static_cast<int>(material.itemId)) <= 0) {
            return;
        }
        m_chosenMaterial = slot;
        m_refineButton->m_cost = GetSelectedCost();
        WarnAboutChance(material);
    } else if (slot == 4 && m_protectionCount > 0) {
        ToggleProtection();
    } else {
        return;
    }
    Invalidate();
}

void UIRefiningWnd::RequestRefine() {
    // The flag is set once the packet is sent, so a second click sends nothing. An offer accepted
    // in the waiting or ready state, ApplyResult or Reset clears it.
    if (m_requestPending != 0 || !HasItem() || !IsValidChoice()) {
        return;
    }
    if (ZellBelow(GetSelectedCost())) {
        NoticeTimed(kMsgNotEnoughZell, kShortNotice);
        return;
    }
    CByteWriter packet;
    packet.U16(kRefinePacket);
    packet.U16(static_cast<std::uint16_t>(m_item.index));
    packet.U32(m_materials[static_cast<std::size_t>(m_chosenMaterial)].itemId);
    packet.U8(m_protectionOn);
    SendPacket(packet, kRefinePacket);
    m_requestPending = 1;
}

// ---- after the result ----

void UIRefiningWnd::ApplyResult() {
    m_notice->Clear();
    // If no offer was parked, this is a cleared record, and ApplyNewOffer below finds an empty
    // list and greys the again button.
    m_item = m_pendingItem;
    m_refineButton->SetEnabled(false);
    m_returnButton->SetEnabled(true);
    m_againButton->SetEnabled(true);
    const bool success = m_result == STATE_SUCCESS;
    m_returnButton->SetVariant(success);
    m_againButton->SetVariant(success);
    // From here on each failed check greys the again button, and none enables it again. A later
    // notice replaces an earlier one, so with several problems the last one found is shown.
    if (m_result == STATE_ITEM_GONE) {
        m_againButton->SetDisabledLook(true);
    }
    const std::uint32_t cost = GetSelectedCost();
    if (ZellBelow(cost)) {
        NoticeTimed(kMsgAgainZell, kLongNotice);
        m_againButton->SetDisabledLook(true);
    } else {
        m_againButton->m_cost = cost;
    }
    m_protectionCount = m_pendingProtectionCount;
    if (m_protectionOn != 0) {
        // The new offer takes no protection, so the old setting cannot carry over to another try.
        if (m_protectionCount == 0) {
            m_protectionOn = 0;
            NoticeTimed(kMsgOfferChanged, kLongNotice);
            m_againButton->SetDisabledLook(true);
        } else {
            m_notice->SetText(MsgStr(kMsgProtectionOn), 0, false);
            if (CarriedCount(m_protectionItemId) < m_protectionCount) {
                m_protectionOn = 0;
                NoticeTimed(kMsgAgainProtection, kLongNotice);
                m_againButton->SetDisabledLook(true);
            }
        }
    }
    // Runs after the other checks so that its notices win, and before the pending offer is
    // cleared, because it reads that offer.
    ApplyNewOffer();
    // The offer is used up: a later result without a fresh one finds none.
    ClearPendingOffer();
    m_requestPending = 0;
    Invalidate();
}

void UIRefiningWnd::ClearPendingOffer() {
    m_pendingItem.Clear();
    m_pendingMaterials.clear();
    m_pendingProtectionCount = 0;
}

// The offer that came with the result replaces the old one; the choice stays only when
// the offer kept the same materials.
void UIRefiningWnd::ApplyNewOffer() {
    if (m_pendingMaterials.empty()) {
        m_materials.clear();
        m_chosenMaterial = -1;
        NoticeTimed(kMsgCannotRefine, kLongNotice);
        m_againButton->SetDisabledLook(true);
        return;
    }
    const bool hadChoice = IsValidChoice();
    // The id has to be read before m_materials is replaced, since the choice is only an index into
    // the old list.
    const std::uint32_t chosenId = hadChoice ? m_materials[static_cast<std::size_t>(m_chosenMaterial)].itemId : 0;
    const auto sameId = [](std::uint32_t id) { return [id](const SRefineMaterial& m) { return m.itemId == id; }; };
    const auto found = std::find_if(m_pendingMaterials.begin(), m_pendingMaterials.end(), sameId(chosenId));
    // The order does not matter, only the ids: old 984, 985 against new 985, 984 counts as
    // unchanged. A choice of 984 then moves from index 0 to 1.
    const bool unchanged =
        m_materials.size() == m_pendingMaterials.size() &&
        std::all_of(m_materials.begin(), m_materials.end(), [&](const SRefineMaterial& old) {
            return std::any_of(m_pendingMaterials.begin(), m_pendingMaterials.end(), sameId(old.itemId));
        });
    // Copied rather than moved: found points into m_pendingMaterials and is still used below.
    m_materials = m_pendingMaterials;
    // The chance shown is the chosen material's in the new offer, wherever it moved to.
    m_againButton->m_chance = HasItem() && hadChoice && found != m_pendingMaterials.end() ? found->chance : 0;
    if (!unchanged) {
        m_chosenMaterial = -1;
        NoticeTimed(kMsgOfferChanged, kLongNotice);
        m_againButton->SetDisabledLook(true);
        return;
    }
    if (!hadChoice || found == m_pendingMaterials.end()) {
        // Nothing was chosen (the slot was emptied while the request was under way).
        m_chosenMaterial = -1;
        m_againButton->SetDisabledLook(true);
        return;
    }
    m_chosenMaterial = static_cast<int>(found - m_pendingMaterials.begin());
    // A throwaway record serves to look up the material's name for the tooltip. If no name is
    // found, the earlier tooltip stays.
    SItemRecord material;
    material.SetItemId(static_cast<std::int32_t>(chosenId));
    material.identified = 1;
    std::string name;
    if (material.GetBaseName(name) > 0 && !name.empty()) {
        m_againButton->SetToolTip(name.c_str());
    }
    // The refine may have used up the last of the material. It stays chosen, but another try is
    // barred.
    if (CarriedCount(static_cast<int>(chosenId)) <= 0) {
        NoticeTimed(kMsgMaterialUsedUp, kLongNotice);
        m_againButton->SetDisabledLook(true);
    }
}

void UIRefiningWnd::ReturnFromResult() {
    m_notice->SetText("", 0, false);
    m_chosenMaterial = -1;
    m_protectionOn = 0;
    // With the item gone there is nothing to go back to, so everything is reset. Otherwise the
    // offer taken over in ApplyResult stays, and the refine button is greyed until a material is
    // chosen again.
    if (m_state == STATE_ITEM_GONE) {
        Reset();
    } else {
        SetState(STATE_READY, RESULT_NONE);
    }
}

void UIRefiningWnd::Reset() {
    // Empties the window without telling the server. The pending offer goes too, or a later result
    // could bring back the old item.
    m_requestPending = 0;
    ClearPendingOffer();
    m_item.Clear();
    m_chosenMaterial = -1;
    m_materials.clear();
    m_protectionOn = 0;
    m_protectionCount = 0;
    m_notice->Clear();
    m_refineButton->m_cost = 0;
    m_refineButton->SetDisabledLook(true);
    SetState(STATE_WAIT, RESULT_NONE);
}

// ---- messages ----

int UIRefiningWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    if (message == UIM_COMMAND) {
        switch (a) {
        case CMD_OK: RequestRefine(); break;
        case CMD_CANCEL:
        case CMD_CLOSE: {
            CByteWriter packet;
            packet.U16(kClosePacket);
            SendPacket(packet, kClosePacket);
            // The window may be gone after this call, so the method returns at once without
            // touching members or the base class.
            g_windowMgr.DeleteWindow(WID_REFININGWND);
            return 0;
        }
        case CMD_REFINE_RETURN: ReturnFromResult(); break;
        // Sent as the OK command, so a repeat passes the same checks as a first request, with the
        // choice ApplyNewOffer kept.
        case CMD_REFINE_AGAIN: SendMsg(this, UIM_COMMAND, CMD_OK, 0, 0, 0); break;
        default: break;
        }
    } else if (message == UIM_ITEMDROPPED && (m_state == STATE_WAIT || m_state == STATE_READY)) {
        const auto index = static_cast<std::int32_t>(a);
        // An item that belongs to a swap set is refused before the server is asked: the drag is
        // cancelled and -1 returned.
        if (g_gameState.IsInSwapSets(index)) {
            SendGameModeRequest(MM_CANCEL_DRAG);
            return -1;
        }
        TakeItem(index);
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}

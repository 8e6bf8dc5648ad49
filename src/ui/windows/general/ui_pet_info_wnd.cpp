/*
 * Shows the pet's state and sends the player's orders for it. OnDraw reads the figures afresh from
 * the game state at each draw. SendMsg is the way in: button commands go on to OnCommand, while a
 * choice in the drop-down list built by OpenCommandList comes back as UIM_COMBO_SELCHANGE and goes
 * to OnListChoice. Feeding takes one more step, since AskToFeed opens a box kept in m_confirmBox,
 * whose answer returns as a command.
 */
#include "ui/windows/general/ui_pet_info_wnd.h"

#include <cstdint>

#include <vector>

#include "app/mode.h"
#include "foundation/msg_format.h"
#include "gamedata/pet_evolution_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/companion_wnd_helpers.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/social/ui_normal_mb.h"

namespace {

constexpr int kRenameCommand = CMD_OK;
constexpr int kListCommand = 257;
constexpr int kListRowHeight = 16;
// Starting at x 160, this width ends at 270, the edge to which OnCreate aligns the arrow button.
constexpr int kListWidth = 110;
constexpr int kListAnchorX = 160;
constexpr int kListAnchorY = 44;
constexpr int kPetEvolveMessage = 142;
// Evolving needs more than this: 900 is refused and 901 passes, which is also where
// IntimacyMessage moves to its top text.
constexpr int kEvolveIntimacy = 900;
constexpr int kDefaultHeight = 200;
constexpr DWORD kRed = 0x0000FF;

void Label(UIWindow& window, int x, int y, const char* text, COLORREF colour = 0) {
    window.TextOut(x, y, text, 0, 0, 12, colour);
}

void ChatLine(int message) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(message)), kRed, 0, 0);
}

// The item id of the egg the pet came from; 0 when the index holds nothing.
int PetEggItemId() { return g_gameState.GetInventoryItem(g_gameState.m_petEggIndex).GetItemId(); }

// The list keeps a copy of the value an entry points to; entries without one point nowhere.
void AddListEntry(UIWindow& list, const std::string& text, int id, int value) {
    const std::int32_t extra = value;
    list.SendMsg(nullptr, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>(text.c_str()), id,
                 value != 0 ? reinterpret_cast<std::intptr_t>(&extra) : 0, 0);
}

// The name of the pet an egg hatches: its pet text, else its job's name.
std::string EvolvedPetName(int targetEgg) {
    const int job = g_gameState.GetPetJobByEgg(targetEgg);
    std::string name = g_gameState.GetPetString(job);
    return name.empty() ? g_gameState.GetJobNameString(job) : name;
}

} // namespace

UIPetInfoWnd::~UIPetInfoWnd() {
    // Destruction of the box is put off, so it can outlast this window; its link to the owner is
    // cut first, or a late answer could reach a destroyed object.
    if (m_confirmBox != nullptr) {
        m_confirmBox->ForgetOwner();
        g_windowMgr.DestroyWindowLater(m_confirmBox);
    }
}

int UIPetInfoWnd::FullnessMessage(int fullness) {
    struct Band {
        int upTo, message;
    };
    static constexpr Band kBands[] = {{10, 667}, {25, 668}, {75, 669}, {90, 670}, {100, 671}};
    if (fullness < 0) {
        return 676;
    }
    // The bands must stay in rising order, since the first limit not exceeded wins: 10 gives 667,
    // 11 gives 668 and 100 gives 671, while 101 runs off the table to 676, the same text as a
    // negative value.
    for (const Band& band : kBands) {
        if (fullness <= band.upTo) {
            return band.message;
        }
    }
    return 676;
}

int UIPetInfoWnd::IntimacyMessage(int intimacy, int displayJob) {
    if (intimacy < 0 || intimacy > 1000) {
        return 676;
    }
    if (intimacy <= 100) {
        // For these three displayed jobs the lowest band is split: up to 20 gives 1022, 21 to 40
        // give 1021, and 41 to 100 fall back to the common 672.
        if (displayJob >= 4050 && displayJob <= 4052) {
            if (intimacy <= 20) {
                return 1022;
            }
            if (intimacy <= 40) {
                return 1021;
            }
        }
        return 672;
    }
    if (intimacy <= 250) {
        return 673;
    }
    if (intimacy <= 750) {
        return 669;
    }
    return intimacy <= 900 ? 674 : 675;
}

// Both ranges include their ends, so 3998 and 20021 pass while 3999 and 20020 do not. A job
// outside them makes OnDraw stop before the picture, the command box and the accessory text.
bool UIPetInfoWnd::IsShownPetJob(int job) { return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999); }

void UIPetInfoWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
}

void UIPetInfoWnd::OnCreate(int width, int) {
    const CGameState& state = g_gameState;
    AddCloseButton("", width);
    const bool renamed = state.m_petNameChanged != 0;
    m_nameInput = AddCompanionNameInput(*this, 135, 24, state.m_petJob == -1 || renamed, state.m_petName);
    m_renameButton = AddStateButton(*this, UIFile("btn_rewrite"), 230, 21, kRenameCommand);
    if (renamed) {
        m_renameButton->Move(kOutOfSight, kOutOfSight);
    }
    m_commandArea = new UINoneVisibleButton();
    m_commandArea->Create(120, 18);
    m_commandArea->Move(150, 44);
    // The invisible strip and the arrow carry the same command, so a click on either opens the
    // list.
    m_commandArea->SetId(kListCommand);
    AddChild(m_commandArea);
    const std::string dropDown = UIFile("basic_interface\\txtbox_btn_");
    UIBitmapButton* button = AddStateButton3(*this, dropDown + "a.bmp", dropDown + "b.bmp", dropDown + "c.bmp", 0, 44,
                                             kListCommand, "Pet Command");
    // The button is made at x 0 and moved once its width can be asked for: a width of 12 would put
    // it at 258.
    button->Move(270 - button->GetWidth(), 44);
    SetDefaultCommand(CMD_CLOSE);
}

void UIPetInfoWnd::OnDraw() {
    ClearDC(SkinChipColor(2, 2));
    const int top = DrawTitleBar(false, nullptr, m_w);
    DrawBackground(top, m_w, nullptr);
    if (CBitmapRes* corner = LoadUIBitmap(UIFile("sysboxs_ld.bmp"))) {
        DrawBitmap(0, m_h - corner->GetHeight(), corner, true);
    }
    if (CBitmapRes* corner = LoadUIBitmap(UIFile("sysboxs_rd.bmp"))) {
        DrawBitmap(m_w - corner->GetWidth(), m_h - corner->GetHeight(), corner, true);
    }
    const CGameState& state = g_gameState;
    // Once renamed, the name is drawn as plain text: first in green, then nearly black one pixel
    // to the right, which leaves a green edge.
    if (state.m_petNameChanged != 0) {
        Label(*this, 135, 24, state.m_petName, 0xFF00);
        Label(*this, 136, 24, state.m_petName, 0x1E1E1E);
    }
    Label(*this, 5, 2, MsgStr(584));
    Label(*this, 100, 24, MsgStr(407));
    Label(*this, 100, 44, MsgStr(408));
    Label(*this, 100, 69, MsgStr(585));
    Label(*this, 100, 89, MsgStr(586));
    Label(*this, 135, 44, std::to_string(state.m_petLevel).c_str());
    Label(*this, 160, 69, MsgStr(FullnessMessage(state.m_petHunger)));
    Label(*this, 160, 89, MsgStr(IntimacyMessage(state.m_petIntimacy, state.GetDisplayJob())));
    if (state.m_petJob == -1 || !IsShownPetJob(state.m_petJob)) {
        return;
    }
    // A picture that cannot be loaded is left out.
    if (CBitmapRes* picture = LoadUIBitmap(state.GetPetIllustName(state.m_petJob))) {
        DrawBitmap(5, 21, picture, true);
    }
    FillRect(kListAnchorX, kListAnchorY, kListWidth, 18, 0xFAE6E6);
    TextOutCentered(206 - kListWidth / 2, 48, "< Command >", kListWidth, 0, 12, 0);
    Label(*this, 100, 119, MsgStr(597));
    Label(*this, 100, 139, MsgStr(state.m_petAccessory != 0 ? 598 : 600));
}

void UIPetInfoWnd::Rename() {
    const std::string name = m_nameInput->GetText();
    switch (AskRename(name, 682, 683)) {
    case RenameAnswer::Refused: return;
    case RenameAnswer::Cancelled:
        m_nameInput->SetText(g_gameState.m_petName);
        m_nameInput->Invalidate();
        return;
    case RenameAnswer::Accepted: break;
    }
    SendGameModeRequest(MM_PET_RENAME, reinterpret_cast<std::intptr_t>(name.c_str()));
    // The new name and the renamed mark are set at once, without waiting for an answer to the
    // request; from then on OnDraw paints the name, and the field and button are moved out of use.
    g_gameState.SetPetName(name.data(), name.size());
    g_gameState.m_petNameChanged = 1;
    m_nameInput->Move(kOutOfSight, kOutOfSight);
    m_renameButton->Move(kOutOfSight, kOutOfSight);
    Invalidate();
}

void UIPetInfoWnd::OpenCommandList() {
    UIWindow* list = g_windowMgr.MakeWindow(WID_COMBOBOXIDWND);
    if (list == nullptr) {
        return;
    }
    int rows = 0;
    const struct {
        int message, id;
    } fixed[] = {{592, PETCMD_FEED}, {593, PETCMD_PERFORM}, {595, PETCMD_UNEQUIP}, {594, PETCMD_RETURN}};
    for (const auto& entry : fixed) {
        AddListEntry(*list, MsgStr(entry.message), entry.id, 0);
        ++rows;
    }
    const int egg = PetEggItemId();
    const CPetEvolutionMgr* evolution = CPetEvolutionMgr::GetInstance();
    std::vector<std::int32_t> targets;
    if (evolution != nullptr) {
        evolution->GetEvolutionList(egg, targets);
    }
    // Every evolution shares the id PETCMD_EVOLVE, so the target egg's item id travels as the
    // entry's value to tell them apart.
    for (const std::int32_t target : targets) {
        AddListEntry(*list, FormatMsgText(MsgStr(2568), {EvolvedPetName(target)}), PETCMD_EVOLVE, target);
        ++rows;
    }
    if (evolution != nullptr && evolution->IsAutoFeedingPet(egg)) {
        AddListEntry(*list, MsgStr(2577), PETCMD_AUTOFEED, 0);
        ++rows;
    }
    list->SendMsg(this, UIM_SETSELECTION, 0, 0, 0, 0);
    // Sized once all entries are in: the four fixed ones, one evolution and auto-feeding make 6
    // rows, or 96 pixels.
    list->Resize(kListWidth, kListRowHeight * rows);
    list->SendMsg(this, UIM_COMBO_SETTARGET, WID_PETINFOWND, 0, 0, 0);
    int x = kListAnchorX;
    int y = kListAnchorY;
    GetGlobalCoor(x, y);
    list->Move(x, y);
}

// Until the answer clears m_confirmBox again, SendMsg drops whatever does not come from the box.
void UIPetInfoWnd::AskToFeed() { m_confirmBox = OpenFeedConfirmation(*this); }

// The list goes in every case; an evolution closes this window last of all.
void UIPetInfoWnd::OnListChoice(int id, std::intptr_t value) {
    g_windowMgr.DeleteWindow(WID_COMBOBOXIDWND);
    switch (id) {
    case PETCMD_FEED:
        if (g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND) != nullptr) {
            ChatLine(2985);
        } else {
            AskToFeed();
        }
        break;
    case PETCMD_PERFORM: SendGameModeRequest(MM_PET_COMMAND, 2); break;
    case PETCMD_UNEQUIP: SendGameModeRequest(MM_PET_COMMAND, 4); break;
    case PETCMD_RETURN: SendGameModeRequest(MM_PET_COMMAND, 3); break;
    case PETCMD_EVOLVE:
        if (g_gameState.m_petIntimacy <= kEvolveIntimacy) {
            ChatLine(2576);
            break;
        }
        if (UIWindow* evolution = g_windowMgr.MakeWindow(WID_PETEVOLUTIONWND)) {
            evolution->SendMsg(this, kPetEvolveMessage, PetEggItemId(), value, 0, 0);
        }
        // The window closes even when the evolution window could not be made, and no member is
        // touched after this.
        SendMsg(this, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        break;
    // Exactly 1 counts as on and is switched to 0; any other value is switched to 1.
    case PETCMD_AUTOFEED: CGameState::SendOptionFlagKind2(g_gameState.m_petAutoFeeding == 1 ? 0 : 1); break;
    default: break;
    }
}

void UIPetInfoWnd::OnCommand(int command, std::intptr_t b) {
    switch (command) {
    case kRenameCommand: Rename(); break;
    case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_PETINFOWND); break;
    case kListCommand: OpenCommandList(); break;
    case CMD_NORMALMB_ANSWER:
        // Cleared for either answer and before feeding; left set, it would keep SendMsg deaf to
        // everything else and make the destructor reach for a box already answered.
        m_confirmBox = nullptr;
        if (b == CMD_YES) {
            FeedUnlessTrading(3550, MM_PET_COMMAND);
        }
        break;
    default: break;
    }
}

int UIPetInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    if (m_confirmBox != nullptr && sender != m_confirmBox) {
        return 0;
    }
    switch (message) {
    case UIM_DEFAULT:
    case UIM_LINKCLICK: return 0;
    // Goes through SendMsg again and not straight to OnCommand, so a cancel that amounts to
    // CMD_CLOSE is recorded for the replay like a press of the close button.
    case UIM_CANCEL: SendMsg(this, UIM_COMMAND, GetCancelCommand(), 0, 0, 0); return 0;
    case UIM_BINDRECTINFO:
        m_rect = reinterpret_cast<UIWindowRect*>(a);
        BindCompanionRect(*this, "UIPetInfoWnd", m_rect, kDefaultHeight);
        return 0;
    case UIM_COMMAND:
        if (a == kRenameCommand || a == CMD_CLOSE) {
            RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        }
        OnCommand(static_cast<int>(a), b);
        return 0;
    // The value is read before the call because OnListChoice begins by deleting the list, which
    // holds the copy.
    case UIM_COMBO_SELCHANGE:
        // b points to the chosen entry's value, or is null.
        OnListChoice(static_cast<int>(a), b != 0 ? *reinterpret_cast<const std::int32_t*>(b) : 0);
        return 0;
    // Skips the direct parent UIFrameWnd and goes to UIWindow, so message handling in the frame
    // class does not reach this window.
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

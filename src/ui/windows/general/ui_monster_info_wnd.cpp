/*
 * Shows the facts of one monster and closes on its OK button. UIM_MONSTERINFO copies a packet into
 * m_info and asks for a redraw; OnDraw then lays out the whole window from that record. Two things
 * come from g_gameState instead: the id of the examined monster, through which the game mode gives
 * its name, and the job name that leads to the sprite and action files.
 */
#include "ui/windows/general/ui_monster_info_wnd.h"

#include <cstdio>
#include <string>

#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "platform/io/byte_reader.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"

namespace {

constexpr int kOkId = CMD_OK;
constexpr COLORREF kBlack = 0;
// "몬스터\" (monster) sprite folder.
constexpr char kMonsterFolder[] = "\xB8\xF3\xBD\xBA\xC5\xCD\\";

constexpr const char* kRaces[] = {"Unknown", "Undead", "Animal", "Plant", "Insect",
                                  "Marine",  "Devil",  "Human",  "Angel", "Dragon"};

} // namespace

// The calls follow the packet's byte order, so they must not be rearranged: 2 + 2 + 2 + 2 + 4 + 2
// + 2 + 2 + 2 + 9 = 29 bytes. Bytes beyond the 29th are ignored.
bool SMonsterInfo::Read(const std::uint8_t* bytes, std::size_t size) {
    if (bytes == nullptr || size < kPacketLength) {
        return false;
    }
    CByteReader reader(bytes, kPacketLength);
    reader.U16(packetId);
    reader.U16(job);
    reader.I16(level);
    // The parameter hides the field of the same name, hence this->.
    reader.I16(this->size);
    reader.I32(hp);
    reader.I16(value270);
    reader.I16(race);
    reader.I16(value412);
    reader.I16(element);
    for (std::uint8_t& resistance : resistances) {
        reader.U8(resistance);
    }
    return reader.Ok();
}

UIMonsterInfoWnd::~UIMonsterInfoWnd() = default;

const char* UIMonsterInfoWnd::SizeText(int size) { return size >= 0 && size <= 2 ? MsgStr(443 + size) : ""; }

const char* UIMonsterInfoWnd::RaceText(int race) { return race >= 0 && race <= 9 ? kRaces[race] : ""; }

void UIMonsterInfoWnd::OnCreate(int width, int height) {
    AddABStateButton(*this, kOkId, width - 46, height - 24, "btn_ok", nullptr);
    SetDefaultCommand(kOkId);
}

int UIMonsterInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT:
    case UIM_CANCEL: {
        const int command = message == UIM_DEFAULT ? GetDefaultCommand() : GetCancelCommand();
        // Both keys take the same way as a click, so closing is decided in one place, under
        // UIM_COMMAND.
        SendMsg(this, UIM_COMMAND, command, 0, 0, 0);
        return 0;
    }
    case UIM_COMMAND:
        if (a == kOkId) {
            g_windowMgr.DestroyWindowLater(this);
        }
        return 0;
    case UIM_LINKCLICK: return 0;
    case UIM_MONSTERINFO:
        if (a != 0 && b > 0) {
            // The fields are copied during the call, so the packet need not outlive it. When Read
            // refuses a short packet, the earlier record stays on show.
            m_info.Read(reinterpret_cast<const std::uint8_t*>(a), static_cast<std::size_t>(b));
        }
        Invalidate();
        return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

void UIMonsterInfoWnd::OnDraw() {
    ClearDC(SkinChipColor(2, 2));
    const int top = DrawTitleBar(false, nullptr, m_w);
    DrawBackground(top, m_w, nullptr);
    DrawButtonBar(2, m_w, 1);
    // White text one pixel right and down, then black over it, gives the title a light edge.
    TextOut(17, 3, MsgStr(406), 0, 0, 12, 0xFFFFFF);
    TextOut(16, 2, MsgStr(406), 0, 0, 12, kBlack);

    std::string name;
    if (CGameMode* mode = GetCurGameMode()) {
        name = mode->GetActorName(g_gameState.m_examinedMonsterId);
    }
    // Cuts the name at its first '#': "Wolf#2" shows as "Wolf", and a name without one stays
    // whole.
    name = name.substr(0, name.find('#'));
    TextOut(120, 19, MsgStr(407), 0, 0, 12, kBlack);
    TextOut(160, 19, name.c_str(), 0, 0, 12, kBlack);
    TextOut(120, 32, MsgStr(410), 0, 0, 12, kBlack);
    TextOut(160, 32, SizeText(m_info.size), 0, 0, 12, kBlack);

    // value270 and value412 carry the number of the message that labels them.
    const struct {
        int label, y, value;
    } values[] = {{408, 50, m_info.level}, {409, 70, m_info.hp}, {270, 90, m_info.value270}};
    for (const auto& row : values) {
        TextOut(120, row.y, MsgStr(row.label), 0, 0, 12, kBlack);
        TextOut(160, row.y, std::to_string(row.value).c_str(), 0, 0, 12, kBlack);
    }
    TextOut(260, 50, MsgStr(411), 0, 0, 12, kBlack);
    TextOut(300, 50, RaceText(m_info.race), 0, 0, 12, kBlack);
    TextOut(260, 70, MsgStr(412), 0, 0, 12, kBlack);
    TextOut(300, 70, std::to_string(m_info.value412).c_str(), 0, 0, 12, kBlack);
    TextOut(260, 90, MsgStr(413), 0, 0, 12, kBlack);
    // Values 20 apart share a text: 23 and 43 both give 3, message 417. Remainders 10 to 19 draw
    // nothing, nor do negative values, whose remainder is not above zero unless it is 0.
    const int element = m_info.element % 20;
    if (element >= 0 && element <= 9) {
        TextOut(300, 90, MsgStr(414 + element), 0, 0, 12, kBlack);
    }

    const DWORD frame = SkinChipColor(22, 2);
    const DWORD inner = SkinChipColor(2, 2);
    for (int i = 0; i < SMonsterInfo::kResistances; ++i) {
        // The cells fill downwards, three to a column: resistance 5 sits in column 1, row 2, at
        // (200, 146).
        const int x = 120 + 80 * (i / 3);
        const int y = 110 + 18 * (i % 3);
        FillRect(x, y, 70, 16, frame);
        FillRect(x + 1, y + 1, 68, 14, inner);
        char text[96];
        // Messages 415 to 423 are also the texts of elements 1 to 9 above, so resistance i belongs
        // to element i + 1.
        std::snprintf(text, sizeof(text), "%s:%d", MsgStr(415 + i), m_info.resistances[i]);
        TextOutCentered(x, y + 2, text, 70, 0, 12, frame);
    }

    const std::string job = g_gameState.GetJobNameString(m_info.job);
    const std::string sprite = std::string(kMonsterFolder) + job + ".spr";
    const std::string action = std::string(kMonsterFolder) + job + ".act";
    CResMgr& resources = CResMgr::GetInstance();
    // An empty job name would leave a bare extension as the file name. Both files must exist
    // before either is loaded, otherwise the picture is left out.
    if (!job.empty() && resources.IsExist(sprite) && resources.IsExist(action)) {
        DrawActMotionFit(resources.GetAs<CSprRes>(sprite.c_str()), resources.GetAs<CActRes>(action.c_str()), 2, 19, 116,
                         152, 0, true, nullptr);
    }
}

/*
 * Collects a new character name, checks it and sends it as a login packet. OpenFor makes the
 * window and hands it the record through SendMsg, which keeps a copy; that copy supplies the
 * character id, so it must arrive before OK is pressed. The OK button and the default command both
 * end in Rename, which runs the checks in CheckName, drops reserved names, asks the player and
 * only then sends. A refusal leaves the window open for another try.
 */
#include "ui/windows/hud/ui_change_name_wnd.h"

#include <algorithm>
#include <cctype>

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/login/login_requests.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/code_page.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr std::uint16_t kRenamePacket = 0x8FC;
constexpr UINT kNameCodePage = 949;
constexpr int kTaggedNameMsg = 2812;
constexpr int kNotAsciiMsg = 2018;
constexpr int kShortNameMsg = 21;
constexpr int kForbiddenMsg = 20;
constexpr int kEdgeBlankMsg = 199;
constexpr int kLongNameMsg = 531;
constexpr int kConfirmMsg = 1213;
constexpr DWORD kAsciiOnlyService = 1;
constexpr int kEditX = 60;
constexpr int kEditY = 44;

// An empty name counts as blank; testing that first also keeps front and back from being called on
// an empty string.
bool HasEdgeBlank(const std::string& name) { return name.empty() || name.front() == ' ' || name.back() == ' '; }

bool HasHighByte(const std::string& name) {
    // Plain char may be signed, in which case a high byte would be negative and never exceed 127
    // without the cast.
    return std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) > 127; });
}

std::string Lower(const std::string& text) {
    std::string lower = text;
    // tolower is undefined for negative values other than EOF, hence the cast to unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return lower;
}

// Names the request never carries: the reserved town name, and "[gm" at the start.
bool IsReservedName(const std::string& name) {
    const std::string lower = Lower(name);
    if (name.find("Norvale") != std::string::npos || lower.find("norvale") != std::string::npos) {
        return true;
    }
    // The tag counts at offsets 0 to 2: "[GM]Bob" and "ab[gm" are reserved, "abc[gm" at offset 3
    // is not.
    const std::size_t tag = lower.find("[gm");
    return tag != std::string::npos && tag <= 2;
}

} // namespace

void UIChangeNameWnd::OnCreate(int width, int height) {
    // Both buttons are placed from the right and bottom edges, so they follow the window size.
    m_ok = AddABStateButton(*this, CMD_OK, width - 93, height - 24, "btn_ok", nullptr);
    m_cancel = AddABStateButton(*this, CMD_CANCEL, width - 46, height - 24, "btn_cancel", nullptr);
    m_nameEdit = new UIBitmapEditCtrl();
    m_nameEdit->SetBitmap(UIFile("login_interface\\name-edit.bmp"));
    // The edit takes its size from the bitmap, which therefore has to be set first.
    m_nameEdit->Create(m_nameEdit->GetWidth(), m_nameEdit->GetHeight());
    m_nameEdit->Move(kEditX, kEditY);
    m_nameEdit->m_maxLength = kMaxNameLength;
    m_nameEdit->SetId(CMD_OK);
    AddChild(m_nameEdit);
    g_windowMgr.SetFocus(m_nameEdit);
    SetDefaultCommand(CMD_OK);
}

void UIChangeNameWnd::OnDraw() {
    const std::string path = UIFile("login_interface\\change_name.bmp");
    if (const CBitmapRes* face = CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str()))) {
        DrawBitmap(0, 0, face, false);
    }
}

int UIChangeNameWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    switch (message) {
    // Re-enters as an ordinary command, so the default action takes the same path as the OK
    // button.
    case UIM_DEFAULT: return SendMsg(this, UIM_COMMAND, GetDefaultCommand(), 0, 0, 0);
    case kSetRecordMsg:
        // The argument is a pointer carried as an integer. The record is copied at once, so it
        // need only live for this call; zero is ignored.
        if (a != 0) {
            m_record = *reinterpret_cast<const CHARACTER_INFO*>(a);
            m_hasRecord = true;
            if (m_nameEdit != nullptr) {
                m_nameEdit->SetText(m_record.name.c_str());
            }
        }
        return 0;
    case UIM_COMMAND:
        if (a == CMD_OK) {
            Rename();
        } else if (a == CMD_CANCEL) {
            // Destruction is put off because this object is still handling the message.
            g_windowMgr.DestroyWindowLater(this);
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

bool UIChangeNameWnd::IsNameLengthBelow(const char* name, int limit) {
    int width = 0;
    for (const char* p = name; p != nullptr && *p != '\0'; ++p) {
        // A lead byte right before the terminator counts 1, so the extra step cannot run past the
        // end. Two double-byte characters and "ab" give 4 + 2 = 6. A null name has width 0.
        if (IsDBCSLeadByteEx(kNameCodePage, static_cast<BYTE>(*p)) && p[1] != '\0') {
            width += 2;
            ++p;
        } else {
            width += 1;
        }
    }
    return width < limit;
}

std::string UIChangeNameWnd::BuildRenameRequest(std::int32_t charId, const std::string& name) {
    CByteWriter request;
    request.U16(kRenamePacket);
    request.I32(charId);
    // Cut, then padded with zeros, so the field has the same size for every name. A name that
    // passed CheckName is at most 23 bytes, which leaves a closing zero in the 24.
    std::string field = name.substr(0, CHARACTER_INFO::kNameSize);
    field.resize(CHARACTER_INFO::kNameSize, '\0');
    request.Bytes(field.data(), field.size());
    return request.Data();
}

void UIChangeNameWnd::Refuse(int message, bool clearEdit) {
    ShowOkBox(MsgStr(message));
    // With clearEdit the player starts over; otherwise the text stays to be corrected.
    if (clearEdit && m_nameEdit != nullptr) {
        m_nameEdit->SetText("");
    }
}

bool UIChangeNameWnd::CheckName(const std::string& name) {
    // The first failed check ends the run, so the order decides which message is shown.
    if (HasTextTag(name)) {
        Refuse(kTaggedNameMsg, true);
        return false;
    }
    if (g_clientInfo.ServiceType == kAsciiOnlyService && HasHighByte(name)) {
        Refuse(kNotAsciiMsg, true);
        return false;
    }
    if (name.size() < static_cast<std::size_t>(kMinNameBytes)) {
        Refuse(kShortNameMsg, false);
        return false;
    }
    if (!g_forbiddenWordFilter.IsClean(name.c_str())) {
        Refuse(kForbiddenMsg, false);
        // The one case that can show two boxes: a forbidden name that also begins or ends with a
        // space.
        if (HasEdgeBlank(name)) {
            Refuse(kEdgeBlankMsg, false);
        }
        return false;
    }
    if (HasEdgeBlank(name)) {
        Refuse(kEdgeBlankMsg, false);
        return false;
    }
    // Both the byte count and the display width must stay below 24, so 23 passes and 24 is
    // refused.
    if (name.size() >= static_cast<std::size_t>(kMaxNameLength) || !IsNameLengthBelow(name.c_str(), kMaxNameLength)) {
        Refuse(kLongNameMsg, true);
        return false;
    }
    return true;
}

void UIChangeNameWnd::Rename() {
    if (m_nameEdit == nullptr) {
        return;
    }
    const std::string name = m_nameEdit->GetText();
    if (!CheckName(name)) {
        return;
    }
    // The copy takes the new name before the confirmation, so GetRecord returns it even if the
    // player says no.
    m_record.name = name;
    // A reserved name ends here without a message box, and the window stays open.
    if (IsReservedName(name)) {
        return;
    }
    if (AskYesNo(FormatMsgText(MsgStr(kConfirmMsg), {name}).c_str()) != CMD_YES) {
        return;
    }
    SLoginSession& session = g_gameState.m_loginSession;
    // Stored before the packet goes out, so the session already knows the pending rename when an
    // answer comes.
    session.renameCharId = m_record.charId;
    session.renameName = name;
    SendLoginPacket(BuildRenameRequest(m_record.charId, name));
    g_windowMgr.DestroyWindowLater(this);
}

UIChangeNameWnd* UIChangeNameWnd::OpenFor(const CHARACTER_INFO& record) {
    if (g_windowMgr.GetWindow(WID_CHANGENAMEWND) != nullptr) {
        g_windowMgr.DeleteWindow(WID_CHANGENAMEWND);
    }
    auto* window = dynamic_cast<UIChangeNameWnd*>(g_windowMgr.MakeWindow(WID_CHANGENAMEWND));
    // The cast gives null both for no window and for one of another type; no record is handed over
    // then.
    if (window != nullptr) {
        window->SendMsg(nullptr, kSetRecordMsg, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    }
    return window;
}

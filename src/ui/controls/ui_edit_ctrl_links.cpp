// Navigation links in the edit control: a link inserted into the text is shown as a
// marker, "<" + its display form + ">", with a link button over it; the link text keeps
// the full link code in place of each marker.
#include <algorithm>
#include <string>
#include <vector>

#include "locale/language.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_navi_link_button.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr char kNaviOpen[] = "<NAVIL>";
constexpr char kNaviClose[] = "</NAVIL>";
constexpr std::size_t kNaviCloseLength = sizeof(kNaviClose) - 1;
// The link buttons' caption: red 240, green 104, blue 158, size 12.
constexpr COLORREF kLinkColour = 240 | 104 << 8 | 158 << 16;
constexpr int kLinkSize = 12;
// The mail compose window's body edit.
constexpr int kMailBodyId = 480;

bool HoldsNaviTag(const std::string& text) {
    return text.find(kNaviOpen) != std::string::npos || text.find(kNaviClose) != std::string::npos;
}

// The text with its first complete navigation link replaced.
std::string ReplaceNaviLink(const std::string& text, const std::string& replacement) {
    const std::size_t open = text.find(kNaviOpen);
    const std::size_t close = open == std::string::npos ? std::string::npos : text.find(kNaviClose, open);
    if (close == std::string::npos) {
        return text;
    }
    return text.substr(0, open) + replacement + text.substr(close + kNaviCloseLength);
}

std::string LinkCodeOf(UIWindow* button) {
    const auto* link = dynamic_cast<UINaviLinkButton*>(button);
    return link != nullptr ? link->GetLinkCode() : std::string();
}

} // namespace

std::string UIEditCtrl::MarkerOf(const std::string& linkCode) {
    return "<" + EllipsizeTextW(CTagMgr::FormatNaviLink(linkCode, false), m_w / 2) + ">";
}

// The marker rules apply everywhere while no mail is being written, and in the mail
// compose window only to its body.
bool UIEditCtrl::MayRepairMarkers() {
    UIWindow* compose = g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND);
    if (compose == nullptr) {
        return true;
    }
    UIWindow* focus = g_windowMgr.GetFocus();
    return focus != nullptr && focus->GetId() == kMailBodyId && focus->IsDescendantOf(compose);
}

void UIEditCtrl::RemoveLinkButton(UIWindow* button) {
    m_linkButtons.erase(std::remove(m_linkButtons.begin(), m_linkButtons.end(), button), m_linkButtons.end());
    RemoveChild(button, true);
}

void UIEditCtrl::ClearLinkButtons() {
    const std::vector<UIWindow*> buttons = m_linkButtons;
    m_linkButtons.clear();
    for (UIWindow* button : buttons) {
        RemoveChild(button, true);
    }
}

// A refused link (too long for the field) changes nothing, the earlier link included.
// The new link's text is its marker, so that the button finds it however its display
// form was shortened.
void UIEditCtrl::InsertNaviLink(const char* text) {
    const std::string link = text;
    const std::string marker = MarkerOf(link);
    const std::string current = GetText();
    const bool isLink = HoldsNaviTag(link);
    const std::string inserted = ReplaceNaviLink(link, marker);
    if (isLink && current.size() + inserted.size() > static_cast<std::size_t>(std::max(m_maxLength, 0))) {
        return;
    }
    // The field holds one navigation link: the buttons go, the last marker found is replaced.
    std::size_t oldAt = std::string::npos;
    std::size_t oldLength = 0;
    for (UIWindow* button : std::vector<UIWindow*>(m_linkButtons)) {
        if (button->GetId() != CMD_LINK_NAVI) {
            continue;
        }
        const std::string oldMarker = MarkerOf(LinkCodeOf(button));
        const std::size_t at = current.find(oldMarker);
        if (at != std::string::npos) {
            oldAt = at;
            oldLength = oldMarker.size();
        }
        RemoveLinkButton(button);
    }
    if (!isLink) {
        SetText(link.c_str());
        return;
    }
    std::string next = current + inserted;
    if (oldAt != std::string::npos) {
        next = current.substr(0, oldAt) + marker + current.substr(oldAt + oldLength);
    }
    SetText(next.c_str());
    MoveCaretToEnd();
    auto* button = new UINaviLinkButton();
    button->SetText(marker.c_str(), kLinkColour, 0, kLinkSize, false, false);
    button->SetId(CMD_LINK_NAVI);
    button->SetLinkCode(CTagMgr::ExtractNaviLink(link).c_str());
    AddChild(button);
    m_linkButtons.push_back(button);
}

void UIEditCtrl::SnapCaretOutOfMarker(int markerStart, int displayLength) {
    CLanguage* language = Language();
    if (!IsFocused() || !MayRepairMarkers()) {
        return;
    }
    const int caret = language->Caret;
    const int markerEnd = markerStart + displayLength + 2;
    if (caret <= markerStart || caret >= markerEnd) {
        return;
    }
    const int target = caret < markerStart + displayLength / 2 + 1 ? markerEnd : markerStart;
    const int anchor = language->Anchor == caret ? target : language->Anchor;
    language->SetSelection(anchor, target);
}

bool UIEditCtrl::CheckLinkMarker(UIWindow* button) {
    const std::string marker = MarkerOf(LinkCodeOf(button));
    const std::string display = marker.substr(1, marker.size() - 2);
    std::size_t at = m_text.find(display);
    if (at == std::string::npos) {
        RemoveLinkButton(button);
        return true;
    }
    const int caret = IsFocused() ? Language()->Caret : m_caret;
    for (; at != std::string::npos; at = m_text.find(display, at + 1)) {
        const std::size_t after = at + display.size();
        const bool open = at > 0 && m_text[at - 1] == '<';
        const bool close = after < m_text.size() && m_text[after] == '>';
        if (open && close) {
            return false;
        }
        // One bracket was just deleted next to the caret: the rest of the marker goes.
        const bool lostClose = open && !close && caret == static_cast<int>(after);
        const bool lostOpen = !open && close && caret == static_cast<int>(at);
        if ((lostClose || lostOpen) && MayRepairMarkers()) {
            m_text.erase(lostClose ? at - 1 : at, display.size() + 1);
            if (IsFocused()) {
                Language()->ClearInput();
                Language()->InsertText(m_text);
            }
            RemoveLinkButton(button);
            return true;
        }
    }
    return true;
}

void UIEditCtrl::LayoutLinkButtons() {
    const bool anyLink = std::any_of(m_linkButtons.begin(), m_linkButtons.end(),
                                     [](UIWindow* button) { return button->GetId() == CMD_LINK_NAVI; });
    if (!anyLink) {
        return;
    }
    m_linkText.clear();
    std::string shown;
    std::string rest = m_text;
    for (UIWindow* button : std::vector<UIWindow*>(m_linkButtons)) {
        if (CheckLinkMarker(button)) {
            rest = IsFocused() ? Language()->InputText : m_text;
            break;
        }
        const std::string code = LinkCodeOf(button);
        const std::string marker = MarkerOf(code);
        const std::size_t at = rest.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        shown += rest.substr(0, at);
        const int before = static_cast<int>(shown.size());
        if (m_scroll != 0 && m_scroll >= before) {
            button->Move(1000, m_textY - 1);
        } else {
            button->Move(Width(shown.substr(static_cast<std::size_t>(m_scroll)), before - m_scroll) + 2, m_textY - 1);
        }
        SnapCaretOutOfMarker(before, static_cast<int>(marker.size()) - 2);
        m_linkText += rest.substr(0, at) + code;
        rest = rest.substr(at + marker.size());
        shown += marker;
    }
    m_linkText += rest;
}

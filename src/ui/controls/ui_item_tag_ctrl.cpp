/*
 * Keeps the item labels in an input's text matched with tags that hold a link button and a link
 * code. An insertion asks CanAddTag first, then puts the label into the edit and adds the tag. On
 * each refresh the owner's text is copied into m_hostText, and BuildLinkText sorts the tags, drops
 * broken ones, places the buttons and writes m_linkText. The derived managers differ in which
 * window holds the buttons and how a text position becomes a pixel position. Label searches depend
 * on m_hostWidth, so it must be set before labels are built or looked up.
 */
#include "ui/controls/ui_item_tag_ctrl.h"

#include <algorithm>

#include "gamedata/item_record.h"
#include "locale/client_info.h"
#include "locale/language.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_item_tag_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Measuring and the button captions share this size, so that button widths match their labels.
constexpr int kFontSize = 12;
constexpr int kButtonHeight = 16;
// Buttons are put out of sight by moving them to this coordinate; they stay children of their
// window and come back at the next placement.
constexpr int kHiddenX = 1000;
constexpr int kLabelGap = 2;

int PixelWidth(const std::string& text) { return UIWindow::GetTextWidth(text.c_str(), 0, 0, kFontSize); }

int Size(const std::string& text) { return static_cast<int>(text.size()); }

// Looks the edit up anew at each call, so no pointer to it is kept after its window closes. The
// result is null if the window offers no hooks or its host is not a UIEditCtrl.
UIEditCtrl* HostEditOf(int windowId) {
    UIWindowHooks* hooks = HooksOf(g_windowMgr.GetWindow(windowId));
    return hooks != nullptr ? dynamic_cast<UIEditCtrl*>(hooks->GetItemTagHostEdit()) : nullptr;
}

int FocusId() {
    UIWindow* focus = g_windowMgr.GetFocus();
    return focus != nullptr ? focus->GetId() : -1;
}

} // namespace

UIItemTagCtrl::UIItemTagCtrl() = default;

// During destruction a virtual call resolves to this class, so an override of DetachTagButton in a
// derived manager would not run here.
UIItemTagCtrl::~UIItemTagCtrl() { ClearTags(); }

// The limit is half the host width, so a width of 200 leaves 100 pixels for the name. The same
// name can shorten differently at another width, and then its label in the text is no longer
// found.
std::string UIItemTagCtrl::ShortName(const std::string& name) const {
    return EllipsizeWide(name, m_hostWidth / 2, 0, kFontSize, false);
}

std::string UIItemTagCtrl::LabelOf(const std::string& name) const { return "<" + ShortName(name) + ">"; }

void UIItemTagCtrl::SetInputText(const std::string& text) {
    if (CLanguage* language = Language()) {
        language->ClearInput();
        language->InsertText(text);
    }
}

bool UIItemTagCtrl::CanAddTag(const std::string&, int) { return true; }

void UIItemTagCtrl::AttachTagButton(UIItemTagButton* button) {
    if (UIWindow* focus = g_windowMgr.GetFocus()) {
        focus->AddChild(button);
    }
}

// The button goes from whatever window holds it now, so that it never outlives it.
void UIItemTagCtrl::DetachTagButton(UIItemTagButton* button) {
    if (button == nullptr) {
        return;
    }
    if (UIWindow* parent = button->GetParent()) {
        parent->RemoveChild(button, true);
    } else {
        // Reached when no window took the button, for instance because AttachTagButton found no
        // host; the tag is then its sole owner.
        delete button;
    }
}

void UIItemTagCtrl::PlaceTagButton(UIItemTagButton*, const std::string&, int, int) {}

std::string UIItemTagCtrl::AppendTagText(const std::string& name) {
    m_hostText += LabelOf(name);
    return m_hostText;
}

void UIItemTagCtrl::SetHostText(const std::string& text, int width) {
    m_hostText = text;
    m_hostWidth = width;
}

void UIItemTagCtrl::AddItemTag(const SItemRecord& item, COLORREF colour) {
    const std::string name = item.GetDisplayName();
    const std::string label = LabelOf(name);
    auto* button = new UIItemTagButton();
    button->SetText(label.c_str(), colour, 0, kFontSize, false, false);
    button->SetToolTip(("<" + name + ">").c_str());
    button->Resize(PixelWidth(label), kButtonHeight);
    button->SetId(CMD_LINK_ITEM);
    button->Move(0, 0);
    button->m_item = item;
    AttachTagButton(button);
    // The order 0 is provisional. The larger tag count makes the next BuildLinkText call
    // ReorderTags, which assigns the real one.
    m_tags.push_back(
        STagItem{button, EncodeBase62(static_cast<std::uint32_t>(item.GetItemId())), name, EncodeItemLink(item), 0});
}

void UIItemTagCtrl::ClearTags() {
    std::vector<STagItem> tags;
    // The list is emptied before the first button goes, so code that runs during a removal finds
    // no tag with a deleted button.
    tags.swap(m_tags);
    for (STagItem& tag : tags) {
        DetachTagButton(tag.button);
    }
}

// Sorts the tags by where their labels stand in the text and drops those without one. For "<B> and
// <A>" with tags A, B the result is B with order 0, then A with order 1. A matched tag leaves
// m_tags at once, so two equal labels take two different tags.
bool UIItemTagCtrl::ReorderTags() {
    std::string text = m_hostText;
    std::vector<STagItem> ordered;
    int k = 0;
    for (std::size_t open = text.find('<'); open != std::string::npos; open = text.find('<')) {
        std::string q = text.substr(open);
        const std::size_t close = q.find('>');
        if (close == std::string::npos) {
            // With no '>' behind it this '<' opens no label, so the scan steps over it.
            text.erase(0, open + 1);
            continue;
        }
        text.erase(0, text.find('>') + 1);
        q.resize(close + 1);
        const auto found = std::find_if(m_tags.begin(), m_tags.end(), [&](const STagItem& tag) {
            return q.find(ShortName(tag.name)) != std::string::npos;
        });
        if (found != m_tags.end()) {
            found->order = k++;
            ordered.push_back(*found);
            m_tags.erase(found);
        }
    }
    // Matched tags have already been moved out of m_tags, so this deletes just the buttons of
    // unmatched ones. Assigning the ordered list without this call would leak those buttons.
    ClearTags();
    m_tags = std::move(ordered);
    return true;
}

// Looks at the bracketed occurrences of the tag's short name. The order tells equal labels apart:
// for "<A> <A" with the caret at 6, the tag of order 0 stops at the first, intact label, while the
// tag of order 1 passes it, finds the second one broken and removes it. On true the later tags
// have moved down one index, so a caller's loop over m_tags must not go on as before.
bool UIItemTagCtrl::CheckTagLabel(std::size_t index) {
    STagItem& tag = m_tags[index];
    const std::string name = ShortName(tag.name);
    const std::string& text = m_hostText;
    std::size_t at = text.find(name);
    if (name.empty() || at == std::string::npos) {
        DetachTagButton(tag.button);
        m_tags.erase(m_tags.begin() + static_cast<std::ptrdiff_t>(index));
        return true;
    }
    CLanguage* language = Language();
    const int caret = language != nullptr ? language->Caret : 0;
    int intact = 0;
    for (; at != std::string::npos; at = text.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        const bool open = at > 0 && text[at - 1] == '<';
        const bool close = after < text.size() && text[after] == '>';
        // The bare name without brackets is ordinary typed text, not a damaged label.
        if (!open && !close) {
            continue;
        }
        if (open && close) {
            if (++intact > tag.order) {
                return false;
            }
        } else if (((open && caret == static_cast<int>(after)) || (close && caret == static_cast<int>(at))) &&
                   MayRepairMarkers()) {
            // One bracket was just deleted at the caret: the rest of the label goes.
            const std::size_t from = open ? at - 1 : at;
            // In "<A> <A" the cut runs from 4 to 6 and leaves "<A> ". It goes to the input
            // language's text; m_hostText keeps the old text until the next SetHostText.
            const std::size_t to = close ? after + 1 : after;
            SetInputText(text.substr(0, from) + text.substr(to));
            DetachTagButton(tag.button);
            m_tags.erase(m_tags.begin() + static_cast<std::ptrdiff_t>(index));
            return true;
        }
        // A tag of order 0 is judged by the first bracketed occurrence alone.
        if (tag.order == 0) {
            return false;
        }
    }
    return false;
}

// Returns the scroll offset of the focused input and cuts the scrolled-off bytes from the text, so
// that its pixel width starts at the visible edge. With a scroll of 5 and 8 bytes before the
// label, the last 3 remain. For other controls it returns 0 and leaves the text as the caller set
// it.
int UIItemTagCtrl::GetVisibleText(std::string& text, const std::string& before) {
    const int id = FocusId();
    if (id != CTRL_WHISPER_INPUT && id != CTRL_NPC_TEXT_INPUT && id != CTRL_CHAT_LINE && id != CTRL_CHATROOM_INPUT) {
        return 0;
    }
    const auto* edit = dynamic_cast<UIEditCtrl*>(g_windowMgr.GetFocus());
    const int first = edit != nullptr ? edit->GetScroll() : 0;
    if (Size(before) >= first) {
        text = before.substr(static_cast<std::size_t>(std::max(first, 0)));
    }
    return first;
}

void SnapCaretOutOfLabel(const std::string& before, int nameLength) {
    CLanguage* language = g_clientInfo.CurrentLanguage;
    if (language == nullptr) {
        return;
    }
    const int start = Size(before);
    // The 2 stands for the brackets. With 4 bytes in front and a name of 6, the label covers 4 to
    // 12: a caret at 5 to 7 jumps to 12 and one at 8 to 11 jumps to 4, so stepping in from either
    // side crosses the whole label. Carets at 4 and 12 stay.
    const int end = start + nameLength + 2;
    const int caret = language->Caret;
    if (caret <= start || caret >= end) {
        return;
    }
    const int target = caret < start + nameLength / 2 + 1 ? end : start;
    language->SetSelection(target, target);
}

void UIItemTagCtrl::BuildLinkText() {
    m_linkText.clear();
    // The walk below moves forward through the text, so tags must stand in text order. The count
    // is stored after sorting because ReorderTags may drop tags.
    if (static_cast<int>(m_tags.size()) != m_lastTagCount) {
        ReorderTags();
        m_lastTagCount = static_cast<int>(m_tags.size());
    }
    std::string rest = m_hostText;
    std::string before;
    for (std::size_t i = 0; i < m_tags.size(); ++i) {
        // A removal shifts the tags and may change the input, so this pass stops and the remaining
        // text is added unchanged. The count now differs from m_lastTagCount, which makes the next
        // pass sort again.
        if (CheckTagLabel(i)) {
            break;
        }
        const STagItem& tag = m_tags[i];
        const std::string name = ShortName(tag.name);
        const std::string label = "<" + name + ">";
        const std::size_t at = rest.find(label);
        // The tag stays, but without an intact label ahead its button is not moved and no link
        // code is written.
        if (at == std::string::npos) {
            continue;
        }
        const std::string piece = rest.substr(0, at);
        before += piece;
        std::string text = before;
        const int first = GetVisibleText(text, before);
        // Once the input is scrolled, a label that starts at or before the first visible byte is
        // hidden: with an offset of 10, a label at 10 goes and one at 11 stays.
        const int hiddenX = first != 0 && Size(before) <= first ? kHiddenX : 0;
        PlaceTagButton(tag.button, text, hiddenX, 0);
        if (MayRepairMarkers()) {
            SnapCaretOutOfLabel(before, Size(name));
        }
        // The text "a <B> c" becomes "a ", the opening marker, the code of B, the closing marker
        // and " c".
        m_linkText += piece + kItemLinkOpen + tag.linkCode + kItemLinkClose;
        rest = rest.substr(at + label.size());
        before += label;
    }
    m_linkText += rest;
}

// ---- the variants ----

namespace {

// Steps 2 to 5 of every variant's answer: at most three tags, and the label must fit
// the host input's maximum length.
bool FitsOneMore(UIItemTagCtrl& manager, UIEditCtrl* host, const std::string& label) {
    if (static_cast<int>(manager.m_tags.size()) >= UIItemTagCtrl::kMaxTags) {
        return false;
    }
    // The trial text stays in m_hostText whatever the answer, so callers must set m_hostText again
    // before they append the label. Without a host the text counts as empty and the default limit
    // applies. Lengths are in bytes, and a text that exactly fills the limit passes.
    manager.m_hostText = (host != nullptr ? host->GetText() : std::string()) + label;
    const int maxLength = host != nullptr ? host->m_maxLength : UIEditCtrl::kDefaultMaxLength;
    return maxLength >= Size(manager.m_hostText);
}

} // namespace

bool UIItemTagOnChat::CanAddTag(const std::string& name, int width) {
    const int id = FocusId();
    if (id != CTRL_WHISPER_INPUT && id != CTRL_CHATROOM_INPUT && !g_windowMgr.IsChatInputActive()) {
        // An attempt while no chat input is active also drops the existing tags and their buttons.
        ClearTags();
        return false;
    }
    if (static_cast<int>(m_tags.size()) >= kMaxTags) {
        return false;
    }
    // Must precede LabelOf, which shortens the name by this width.
    m_hostWidth = width;
    return FitsOneMore(*this, m_host, LabelOf(name));
}

void UIItemTagOnChat::AttachTagButton(UIItemTagButton* button) {
    if (m_host != nullptr) {
        m_host->AddChild(button);
    }
}

void UIItemTagOnChat::PlaceTagButton(UIItemTagButton* button, const std::string& text, int hiddenX, int) {
    if (m_host == nullptr || button == nullptr) {
        return;
    }
    // The button is a child of the edit itself, so the text width plus the gap is already its x:
    // 40 pixels of text give 42.
    const int x = hiddenX != 0 ? hiddenX : PixelWidth(text) + kLabelGap;
    button->Move(x, m_host->GetTextY() - 1);
}

UIEditCtrl* UIItemTagOnMail::HostEdit() { return HostEditOf(WID_TSDEXCOMPOSEWND); }

bool UIItemTagOnMail::CanAddTag(const std::string& name, int width) {
    if (static_cast<int>(m_tags.size()) >= kMaxTags) {
        return false;
    }
    m_hostWidth = width;
    return FitsOneMore(*this, HostEdit(), LabelOf(name));
}

void UIItemTagOnMail::AttachTagButton(UIItemTagButton* button) {
    if (UIWindow* compose = g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND)) {
        compose->AddChild(button);
    }
}

// Finds the wrapped line that the label starts on, then places the button relative to the compose
// window, its parent. m_lines must match the current text, so SetLines has to be called before
// BuildLinkText.
void UIItemTagOnMail::PlaceTagButton(UIItemTagButton* button, const std::string& text, int, int) {
    UIWindow* compose = g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND);
    UIEditCtrl* body = HostEdit();
    if (compose == nullptr || body == nullptr || button == nullptr) {
        return;
    }
    // The body's place inside the compose window.
    int ex = 0;
    int ey = 0;
    body->GetGlobalCoor(ex, ey);
    int cx = 0;
    int cy = 0;
    compose->GetGlobalCoor(cx, cy);
    // Global positions become compose-window ones: a body at (120, 90) in a window at (100, 50)
    // gives (20, 40).
    ex -= cx;
    ey -= cy;
    const auto* lines = dynamic_cast<UIEditCtrl3*>(body);
    const int lineHeight = lines != nullptr ? lines->m_lineHeight : UIEditCtrl3::kLineHeight;
    const int first = lines != nullptr ? lines->m_firstVisibleLine : 0;
    const int visible = body->GetHeight() / std::max(lineHeight, 1);
    std::size_t consumed = 0;
    int consumedWidth = 0;
    int k = 0;
    for (const std::string& line : m_lines) {
        // A line is consumed just when it fits the remaining bytes, so the unsigned subtraction
        // cannot wrap. With lines "hello " and "abc" and the text "hello ab", the first line is
        // consumed, k becomes 1 and the 2 bytes left end the loop. A label right at a line's end
        // counts as being on the next line.
        if (text.size() - consumed < line.size()) {
            break;
        }
        consumed += line.size();
        consumedWidth += PixelWidth(line);
        ++k;
    }
    if (k < first || k >= first + visible) {
        button->Move(kHiddenX, kHiddenX);
        return;
    }
    button->Move(ex + kLabelGap + PixelWidth(text) - consumedWidth, (k - first) * lineHeight + ey);
}

UIEditCtrl* UIItemTagOnMegaPhone::HostEdit() { return HostEditOf(WID_NPCTEXTEDITDIALOGWND); }

bool UIItemTagOnMegaPhone::CanAddTag(const std::string& name, int width) {
    if (static_cast<int>(m_tags.size()) >= kMaxTags) {
        return false;
    }
    m_hostWidth = width;
    const std::string label = LabelOf(name);
    m_labelWidth = PixelWidth(label);
    return FitsOneMore(*this, HostEdit(), label);
}

void UIItemTagOnMegaPhone::AttachTagButton(UIItemTagButton* button) {
    if (UIWindow* dialog = g_windowMgr.GetWindow(WID_NPCTEXTEDITDIALOGWND)) {
        dialog->AddChild(button);
    }
}

void UIItemTagOnMegaPhone::PlaceTagButton(UIItemTagButton* button, const std::string& text, int hiddenX, int) {
    UIEditCtrl* edit = HostEdit();
    if (!g_windowMgr.IsNpcTextEditDialogOpen() || edit == nullptr || edit->GetId() != CTRL_NPC_TEXT_INPUT ||
        button == nullptr) {
        return;
    }
    // The button belongs to the dialog and not to the edit, so the edit's own position is added.
    int x = edit->GetX() + PixelWidth(text) + kLabelGap;
    // A label that would run past the right edge is hidden: 150 pixels of text and a label of 60
    // exceed a width of 200.
    if (m_labelWidth + PixelWidth(text) > edit->GetWidth()) {
        x = kHiddenX;
    } else if (hiddenX != 0) {
        x = hiddenX;
    }
    button->Move(x, edit->GetY() + 1);
}

// ---- insertion and refresh ----

bool InsertTaggedItem(UIItemTagCtrl& manager, UIEditCtrl& edit, const SItemRecord& item, COLORREF colour) {
    // A refused label leaves the edit's text untouched. On success the label enters the edit
    // before the tag is made, so the next refresh finds a label for it.
    const std::string name = item.GetDisplayName();
    if (!manager.CanAddTag(name, edit.GetWidth())) {
        return false;
    }
    // CanAddTag may have left the label at the end of m_hostText, so the edit's text is read
    // again; otherwise the label would appear twice.
    manager.m_hostText = edit.GetText();
    const std::string text = manager.AppendTagText(name);
    edit.SetText(text.c_str());
    edit.MoveCaretToEnd();
    manager.AddItemTag(item, colour);
    return true;
}

bool RefreshItemTags(UIItemTagCtrl& manager, UIEditCtrl& edit) {
    manager.SetHostText(edit.GetText(), edit.GetWidth());
    manager.BuildLinkText();
    // The count is the one stored at the last sorting. If CheckTagLabel removes the last tag
    // during this pass, the result is still true and turns false at the next refresh.
    return manager.m_lastTagCount != 0;
}

void InsertItemLinkIntoFocus(const SItemRecord& item) {
    UIWindow* focus = g_windowMgr.GetFocus();
    if (focus == nullptr) {
        return;
    }
    // The NPC dialog and the mail window insert through their own hook, while chat lines are
    // called directly. An input that is not a UIChatEditCtrl is skipped by the cast.
    switch (focus->GetId()) {
    case CTRL_NPC_TEXT_INPUT:
        if (UIWindowHooks* dialog = HooksOf(g_windowMgr.GetWindow(WID_NPCTEXTEDITDIALOGWND))) {
            dialog->InsertItemLink(item);
        }
        break;
    case CTRL_WHISPER_INPUT:
    case CTRL_CHATROOM_INPUT:
        if (auto* line = dynamic_cast<UIChatEditCtrl*>(focus)) {
            line->InsertItemLink(item);
        }
        break;
    case CTRL_CHAT_LINE:
        if (UIWindowHooks* chat = HooksOf(g_windowMgr.GetWindow(WID_NEWCHATWND))) {
            if (auto* line = dynamic_cast<UIChatEditCtrl*>(chat->GetChatInputLine())) {
                line->InsertItemLink(item);
            }
        }
        break;
    case CTRL_MAIL_BODY:
        if (UIWindowHooks* compose = HooksOf(g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND))) {
            compose->InsertItemLink(item);
        }
        break;
    default: break;
    }
}

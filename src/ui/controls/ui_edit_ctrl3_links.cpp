// Links in the multi-line edit: item links shown as labels with a button over each, and
// the navigation-link markers placed line by line.
#include <algorithm>

#include "gamedata/item_record.h"
#include "ui/controls/item_link.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_item_tag_button.h"
#include "ui/controls/ui_navi_link_button.h"
#include "ui/framework/tag_mgr.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr int kFontSize = 12;
// Position given as both x and y to a tag button whose line is scrolled out of view, which puts it
// left of and above the control.
constexpr int kHiddenTag = -100;
constexpr int kHiddenLink = -1000;
// The minus 1 drops the terminating null. sizeof gives the text length only while kItemLinkOpen
// and kItemLinkClose are character arrays; as pointers they would yield the pointer size.
constexpr std::size_t kOpenLength = sizeof(kItemLinkOpen) - 1;
constexpr std::size_t kCloseLength = sizeof(kItemLinkClose) - 1;

int PixelWidth(const std::string& text, std::size_t bytes) {
    bytes = std::min(bytes, text.size());
    // A prefix of 0 bytes has to be answered here: a length of 0 is what this code passes to
    // GetTextWidth to measure a whole label.
    return bytes > 0 ? UIWindow::GetTextWidth(text.c_str(), static_cast<int>(bytes), 0, kFontSize) : 0;
}

} // namespace

// A text with item links is shown with labels; a code that does not decode stays as it
// was written, and the text is converted once.
void UIEditCtrl3::SetText(const char* text) {
    const std::string given = text != nullptr ? text : "";
    // The flag stops recursion. ConvertItemLinks calls SetText again with the converted text,
    // which can still hold a code that did not decode and so would start another conversion.
    if (!m_converting && ContainsItemLinkTag(given)) {
        ConvertItemLinks(given);
    } else {
        UIEditCtrl::SetText(given.c_str());
    }
    if (m_parent != nullptr) {
        m_parent->Invalidate();
    }
}

// The three outputs are written only when both tags are found, so after false they hold their
// earlier values. The end position is one past the closing tag, which lets callers pass it
// straight back as the next search start.
bool UIEditCtrl3::FindNextItemLink(const std::string& text, std::size_t from, std::size_t& open, std::string& code,
                                   std::size_t& end) {
    const std::size_t start = text.find(kItemLinkOpen, from);
    if (start == std::string::npos) {
        return false;
    }
    // The search for the closing tag starts behind the opening one, so an empty code is a valid
    // find. An opening tag without a closing one ends the whole scan, and the callers treat the
    // rest as plain text.
    const std::size_t close = text.find(kItemLinkClose, start + kOpenLength);
    if (close == std::string::npos) {
        return false;
    }
    open = start;
    code = text.substr(start + kOpenLength, close - start - kOpenLength);
    end = close + kCloseLength;
    return true;
}

std::string UIEditCtrl3::ReplaceItemLinksByLabels(const std::string& text) {
    std::string out;
    std::size_t from = 0;
    std::size_t open = 0;
    std::size_t end = 0;
    std::string code;
    while (FindNextItemLink(text, from, open, code, end)) {
        std::string name;
        out += text.substr(from, open - from);
        // This label must come out the same as the one ConvertItemLinks builds, because
        // CreateLineTagButtons finds the place of a button by searching the line for that text. A
        // code without a name is copied back with its tags.
        out += GetItemLinkName(code, name) ? MakeItemLinkLabel(name, m_w) : text.substr(open, end - open);
        from = end;
    }
    // Appends what follows the last link, or the entire text when there was none, since the start
    // position is then still 0.
    return out + text.substr(from);
}

void UIEditCtrl3::ClearTagButtons() {
    for (const std::vector<UIItemTagButton*>& buttons : m_tagButtons) {
        for (UIItemTagButton* button : buttons) {
            RemoveChild(button, true);
        }
    }
    // The removed buttons must not stay in the lists: GetTagButtons hands these pointers to the
    // placing and colouring code.
    m_tagButtons.clear();
}

std::vector<UIItemTagButton*> UIEditCtrl3::GetTagButtons() const {
    std::vector<UIItemTagButton*> all;
    for (const std::vector<UIItemTagButton*>& buttons : m_tagButtons) {
        all.insert(all.end(), buttons.begin(), buttons.end());
    }
    return all;
}

// The colour is stored for buttons made later and also applied to those that exist. Each existing
// button keeps its font, size, outline and underline, and gets its width measured again with the 1
// pixel of slack used at creation.
void UIEditCtrl3::SetLinkButtonColor(COLORREF colour) {
    m_linkLabelColour = colour;
    for (UIItemTagButton* button : GetTagButtons()) {
        button->m_hoverColor = colour;
        button->SetText(button->GetText().c_str(), colour, button->GetFont(), button->GetSize(), button->IsOutlined(),
                        button->IsUnderlined());
        button->Resize(UIWindow::GetTextWidth(button->GetText().c_str(), 0, 0, kFontSize) + 1, button->GetHeight());
    }
}

// The labels of this line, in order, take the next decoded links; each button's x is the
// width of the line in front of its label.
void UIEditCtrl3::CreateLineTagButtons(const std::string& line, int lineIndex, std::vector<std::string>& labels,
                                       std::vector<SItemRecord>& items) {
    std::size_t from = 0;
    while (!labels.empty()) {
        const std::size_t at = line.find(labels.front(), from);
        // A label that is not in this line ends the work for the line. It stays at the front of
        // the list, so the caller's next line looks for it first.
        if (at == std::string::npos) {
            return;
        }
        const std::string label = labels.front();
        auto* button = new UIItemTagButton();
        button->SetText(label.c_str(), m_linkLabelColour, 0, kFontSize, false, false);
        button->SetToolTip(items.front().GetDisplayName().c_str());
        button->SetId(CMD_LINK_ITEM);
        button->SetTextClipped(UIWindow::GetTextWidth(label.c_str(), 0, 0, kFontSize) + 1, kFontSize + 2);
        button->m_item = items.front();
        button->m_line = lineIndex;
        button->m_lineX = PixelWidth(line, at);
        button->m_textY = 0;
        AddChild(button);
        // The last group must exist already; ConvertItemLinks appends an empty one before it walks
        // the lines.
        m_tagButtons.back().push_back(button);
        // Labels and items are parallel lists, so both lose their front entry together. If only
        // one did, later buttons would carry the wrong item.
        labels.erase(labels.begin());
        items.erase(items.begin());
        // Continuing behind the label keeps equal labels apart. With two equal 5-byte labels at
        // offsets 0 and 6, the second search starts at 5 and finds 6 rather than 0 again.
        from = at + label.size();
    }
}

// A new text replaces the buttons of the previous one.
void UIEditCtrl3::ConvertItemLinks(const std::string& text) {
    ClearTagButtons();
    const std::string shown = ReplaceItemLinksByLabels(text);
    std::vector<std::string> lines;
    std::vector<bool> breaks;
    // The wrap is done on the text with labels, not on the one with codes, because the line index
    // and x of each button refer to what is shown.
    SplitLines(shown, lines, breaks);
    ReflowLines(lines, breaks);
    m_lineCount = static_cast<int>(lines.size()) + (m_enterForwards != 0 ? 1 : 0);
    const bool barBefore = m_barShown != 0;
    UpdateScrollBar();
    // A bar that has just appeared narrows the wrap width, so lines made before it would give
    // buttons wrong line numbers and offsets. They are wrapped once more at the new width.
    if (m_barShown != 0 && !barBefore) {
        lines.clear();
        breaks.clear();
        SplitLines(shown, lines, breaks);
        ReflowLines(lines, breaks);
    }
    // The decoded links in text order, with their labels.
    std::vector<std::string> labels;
    std::vector<SItemRecord> items;
    std::size_t from = 0;
    std::size_t open = 0;
    std::size_t end = 0;
    std::string code;
    // This pass runs over the original text, as the codes are gone from the shown one. Codes that
    // fail to decode add nothing, so the lists match the labels that were put in.
    while (FindNextItemLink(text, from, open, code, end)) {
        ItemLinkFieldTable table;
        SplitItemLinkFields(code, table);
        SItemRecord item;
        item.Clear();
        if (DecodeItemLink(table, item)) {
            labels.push_back(MakeItemLinkLabel(item.GetDisplayName(), m_w));
            items.push_back(item);
        }
        from = end;
    }
    m_tagButtons.emplace_back();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        CreateLineTagButtons(lines[i], static_cast<int>(i), labels, items);
    }
    // The flag is set just around this call, so SetText stores the text instead of converting it
    // again and clearing the buttons made above.
    m_converting = true;
    SetText(shown.c_str());
    m_converting = false;
}

void UIEditCtrl3::PlaceLineTagButtons(int x0, int y, int first, int last, int line) {
    for (UIItemTagButton* button : GetTagButtons()) {
        if (button->m_line < first || button->m_line > last - 1) {
            button->Move(kHiddenTag, kHiddenTag);
        } else if (button->m_line == line) {
            // With x0 3, a label offset of 40 and y 14, the button goes to 42, 15.
            button->Move(x0 + button->m_lineX - 1, y + 1);
        }
    }
}

void UIEditCtrl3::PlaceLineLinkButtons(const std::string& line, std::size_t lineStart, int x0, int y, int lineIndex,
                                       int first, int last) {
    // The loop runs over a copy, so a change to m_linkButtons in the body cannot invalidate the
    // iteration.
    for (UIWindow* button : std::vector<UIWindow*>(m_linkButtons)) {
        if (button->GetId() != CMD_LINK_NAVI) {
            continue;
        }
        const auto known = m_naviLines.find(button);
        // A button that has not been placed yet has no known line and is left alone here.
        if (known != m_naviLines.end() && (known->second < first || known->second > last - 1)) {
            button->Move(kHiddenLink, kHiddenLink);
        }
    }
    // This exit comes after the hiding pass on purpose: buttons scrolled out of view must be moved
    // away even when the current line holds no marker.
    if (line.find('<') == std::string::npos && line.find('>') == std::string::npos) {
        return;
    }
    for (UIWindow* button : std::vector<UIWindow*>(m_linkButtons)) {
        if (button->GetId() != CMD_LINK_NAVI) {
            continue;
        }
        if (CheckLinkMarker(button)) {
            // Once CheckLinkMarker returns true the pointer serves only as a map key, and its
            // entry goes so that no later call looks at that button's line.
            m_naviLines.erase(button);
            continue;
        }
        const auto* link = dynamic_cast<UINaviLinkButton*>(button);
        const std::string code = link != nullptr ? link->GetLinkCode() : std::string();
        const std::string marker = MarkerOf(code);
        const std::size_t at = line.find(marker);
        if (at == std::string::npos) {
            continue;
        }
        // The remembered line is what lets the first loop of a later call hide this button after
        // scrolling.
        m_naviLines[button] = lineIndex;
        button->Move(x0 + PixelWidth(line, at) - 1, y);
        // The marker offset is turned from a line position into one in the whole text: a line
        // starting at 20 with the marker at 5 gives 25.
        SnapCaretOutOfMarker(static_cast<int>(lineStart + at), static_cast<int>(marker.size()) - 2);
        // m_lineLinkTexts must already have an entry for this line, as the index is not checked.
        // In that copy the short marker is replaced by the full link code; if the marker is no
        // longer there, the entry stays unchanged.
        std::string& linkText = m_lineLinkTexts[static_cast<std::size_t>(lineIndex)];
        const std::size_t inLink = linkText.find(marker);
        if (inLink != std::string::npos) {
            linkText.replace(inLink, marker.size(), code);
        }
    }
}

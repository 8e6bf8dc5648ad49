/*
 * Builds, measures and paints an actor's name plate, with lines running across or, in the vertical
 * class, as columns. SetNameInfo or SetText fills m_lines and sizes the window, and OnDraw later
 * paints from those lines, fetching icon and mark by name or kind each time. Text must be set
 * before the icon: SetIconName adds its room to the measured text size, while setting text sizes
 * the window without that room. Measuring and drawing share NameSize and NameBold so that the text
 * fits.
 */
#include "ui/controls/ui_name_balloon_text.h"

#include <algorithm>

#include "actors/actor_name_card_holder.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/emblem_res.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_text_walk.h"

namespace {

constexpr int kMinTextWidth = 32;
constexpr int kIconSide = 24;
constexpr int kIconRoom = 25;

std::string UIName(const char* rest) { return std::string(kUIFolder) + rest; }

} // namespace

UINameBalloonText::~UINameBalloonText() = default;

// A font height of zero or less in the client settings falls back to 12.
int UINameBalloonText::NameSize() { return g_clientInfo.NameFontHeight > 0 ? g_clientInfo.NameFontHeight : 12; }

bool UINameBalloonText::NameBold() { return g_clientInfo.NameBalloonBold; }

int UINameBalloonText::LineWidth(const std::string& line) const {
    return UIWindow::GetTextWidth(line.c_str(), static_cast<int>(line.size()), 0, NameSize(), NameBold());
}

CBitmapRes* UINameBalloonText::LoadMark(int monsterKind) {
    // Other kinds have no picture; the null result makes OnDraw leave the text where it is.
    if (monsterKind != kBoss && monsterKind != kElite) {
        return nullptr;
    }
    const std::string name = UIName(monsterKind == kBoss ? "montype_boss.bmp" : "montype_elite.bmp");
    return CResMgr::GetInstance().GetAs<CBitmapRes>(name.c_str());
}

CBitmapRes* UINameBalloonText::LoadIcon() const {
    if (m_iconName.empty() || !CResMgr::GetInstance().IsExist(m_iconName)) {
        return nullptr;
    }
    if (m_iconName.find(".bmp") != std::string::npos) {
        return LoadUIBitmap(m_iconName);
    }
    CEmblemRes* emblem = CResMgr::GetInstance().GetAs<CEmblemRes>(m_iconName.c_str());
    // Points at a bitmap inside the emblem resource, so the caller must not delete it.
    return emblem != nullptr ? &emblem->m_bitmap : nullptr;
}

void UINameBalloonText::SetIconName(const char* name) {
    // Null keeps the present icon, while a name that does not exist clears it.
    if (name == nullptr) {
        return;
    }
    m_iconName.clear();
    if (!CResMgr::GetInstance().IsExist(name)) {
        return;
    }
    m_iconName = name;
    // A text width of 60 becomes 85. A plate lower than 25 is set to the icon's 24; a higher one
    // keeps its height.
    Resize(m_textWidth + kIconRoom, m_h < kIconRoom ? kIconSide : m_h);
    Invalidate();
}

void UINameBalloonText::SetNameInfo(const CActorNameCard& card, bool cutAtHash, int monsterKind) {
    m_lines.clear();
    std::string name = card.name;
    if (cutAtHash) {
        // "Guard#2" becomes "Guard". Without a '#', find gives npos and substr keeps the whole
        // name.
        name = name.substr(0, name.find('#'));
    }
    const bool compact = g_clientInfo.NameBalloonLayout;
    // The card's extra line stands above the name and never widens the plate.
    const std::string& extraLine = card.groupName;
    if (!extraLine.empty()) {
        m_lines.push_back(extraLine);
    }
    bool lastWidens = true;
    if (compact) {
        // Must start from 0, because the width left by the previous card would otherwise survive
        // the std::max further down.
        m_textWidth = 0;
        if (!card.guildPositionName.empty()) {
            m_lines.push_back(card.guildPositionName);
            m_textWidth = std::max(kMinTextWidth, LineWidth(card.guildPositionName) + 8);
        }
        m_lines.push_back(name);
    } else {
        if (!card.titleName.empty()) {
            name = "[" + card.titleName + "] " + name;
        }
        const std::string line = card.partyName.empty() ? name : name + " (" + card.partyName + ")";
        m_lines.push_back(line);
        m_textWidth = std::max(kMinTextWidth, LineWidth(line) + 8);
        if (card.guildName.empty()) {
            // The name line is then the last one and has already been measured, so measuring it
            // again is skipped.
            lastWidens = false;
        } else {
            m_lines.push_back(card.guildName + " [" + card.guildPositionName + "]");
        }
    }
    if (lastWidens) {
        // In the compact layout the last line is the name, in the other one the guild line. The 8
        // pixels leave 4 on each side, matching the drawing start at x = 4.
        m_textWidth = std::max(m_textWidth, LineWidth(m_lines.back()) + 8);
    }
    m_monsterKind = static_cast<BYTE>(monsterKind);
    const int n = static_cast<int>(m_lines.size());
    // Each line takes the font size plus 2: two lines at size 12 give 2 * 14 + 6 = 34, and one
    // line gives 20, the same height SetText uses.
    const int linesHeight = n * (NameSize() + 2) + 6;
    if (monsterKind == kNoMark) {
        Resize(m_textWidth, linesHeight);
    } else if (CBitmapRes* mark = LoadMark(monsterKind)) {
        Resize(mark->GetWidth() + m_textWidth, std::max(mark->GetHeight(), linesHeight));
    }
    Invalidate();
}

int UINameBalloonText::SetText(const char* text) {
    const std::string line = text != nullptr ? text : "";
    // Setting the same text again stops here, without measuring or redrawing. Null counts as an
    // empty text.
    if (!m_lines.empty() && m_lines.front() == line) {
        return 0;
    }
    m_lines.assign(1, line);
    m_textWidth = std::max(kMinTextWidth, LineWidth(line) + 8);
    Resize(m_textWidth, NameSize() + 8);
    Invalidate();
    return 0;
}

void UINameBalloonText::OnDraw() {
    ClearDC(kControlColorKey);
    int x = 4;
    if (CBitmapRes* icon = LoadIcon()) {
        DrawBitmap(4, (m_h - kIconSide) / 2, icon, true);
        // The icon spans 4 to 28, and 4 more pixels separate it from the text.
        x = 32;
    }
    if (CBitmapRes* mark = LoadMark(m_monsterKind)) {
        DrawBitmap(0, 0, mark, true);
        // The mark's width was added to the plate in SetNameInfo, so the text is moved by the same
        // amount.
        x += mark->GetWidth();
    }
    int y = 4;
    for (const std::string& line : m_lines) {
        TextOutOutline(x, y, line.c_str(), static_cast<int>(line.size()), m_fontColor, m_bgFontColor, 0, NameSize(),
                       NameBold());
        y += NameSize() + 2;
    }
}

UIVerticalNameBalloonText::~UIVerticalNameBalloonText() = default;

int UIVerticalNameBalloonText::ColumnLength(const std::string& text) {
    return UIWindow::GetVerticalTextHeight(text.c_str(), static_cast<int>(text.size()), 0, NameSize(), NameBold());
}

void UIVerticalNameBalloonText::SetIconName(const char* name) {
    if (name == nullptr || *name == '\0') {
        return;
    }
    m_iconName = name;
    // The icon sits above the column, so its 25 pixels go to the height: a column of 60 gives 85.
    Resize(m_w < kIconRoom ? kIconSide : m_w, m_columnLength + kIconRoom);
    Invalidate();
}

void UIVerticalNameBalloonText::SetNameInfo(const CActorNameCard& card, bool cutAtHash, int monsterKind) {
    // The base builds m_lines and sets a size for horizontal text; the Resize below replaces that
    // size.
    UINameBalloonText::SetNameInfo(card, cutAtHash, monsterKind);
    int longest = 0;
    for (const std::string& line : m_lines) {
        // Every line counts here, the card's extra line included, unlike the width of the
        // horizontal plate.
        longest = std::max(longest, ColumnLength(line));
    }
    m_columnLength = std::max(kMinTextWidth, longest + 8);
    // Lines become columns, so their number sets the width: two at size 12 give 34.
    Resize(static_cast<int>(m_lines.size()) * (NameSize() + 2) + 6, m_columnLength);
    Invalidate();
}

int UIVerticalNameBalloonText::SetText(const char* text) {
    const std::string line = text != nullptr ? text : "";
    if (!m_lines.empty() && m_lines.front() == line) {
        return 0;
    }
    m_lines.assign(1, line);
    m_columnLength = std::max(kMinTextWidth, ColumnLength(line) + 8);
    Resize(NameSize() + 8, m_columnLength);
    Invalidate();
    return 0;
}

void UIVerticalNameBalloonText::DrawColumn(int x, int y, const std::string& text) {
    uitext::ForEachChar(text.c_str(), static_cast<int>(text.size()), [&](const char* c, int bytes) {
        TextOutOutline(x, y, c, bytes, m_fontColor, m_bgFontColor, 0, NameSize(), NameBold());
        // The lambda holds y by reference, so each character starts where the one before it ended.
        y += UIWindow::GetTextHeight(c, bytes, 0, NameSize(), NameBold());
    });
}

void UIVerticalNameBalloonText::OnDraw() {
    ClearDC(kControlColorKey);
    int top = 4;
    if (CBitmapRes* icon = LoadIcon()) {
        DrawBitmap((m_w - kIconSide) / 2, 0, icon, true);
        // The icon is drawn from the top edge and is 24 high, which leaves 4 pixels before the
        // first character.
        top = 28;
    }
    int x = 4;
    for (const std::string& line : m_lines) {
        DrawColumn(x, top, line);
        x += NameSize() + 2;
    }
}

#include "ui/controls/ui_trans_balloon_text.h"

#include <cstring>

#include "platform/win32/code_page.h"

namespace {

// Line metrics of the 12-pixel interface font.
constexpr int kCharWidth = 6;
constexpr int kLineHeight = 14;
constexpr int kMargin = 4;

} // namespace

UITransBalloonText::UITransBalloonText() = default;

UITransBalloonText::~UITransBalloonText() = default;

void UITransBalloonText::SetText(const char* text, int wrapBytes) {
    m_lines.clear();
    const std::string source = text != nullptr ? text : "";
    const std::size_t wrap = wrapBytes > 1 ? static_cast<std::size_t>(wrapBytes) : 2;
    std::string line;
    for (std::size_t i = 0; i < source.size();) {
        const bool lead = IsDBCSLeadByte(static_cast<BYTE>(source[i])) && i + 1 < source.size();
        const std::size_t step = lead ? 2 : 1;
        if (source[i] == '\n') {
            m_lines.push_back(line);
            line.clear();
            ++i;
            continue;
        }
        if (line.size() + step > wrap) {
            m_lines.push_back(line);
            line.clear();
        }
        line.append(source, i, step);
        i += step;
    }
    if (!line.empty() || m_lines.empty()) {
        m_lines.push_back(line);
    }
    std::size_t widest = 0;
    for (const std::string& l : m_lines) {
        widest = l.size() > widest ? l.size() : widest;
    }
    Resize(static_cast<int>(widest) * kCharWidth + 2 * kMargin,
           static_cast<int>(m_lines.size()) * kLineHeight + 2 * kMargin);
}

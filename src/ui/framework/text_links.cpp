/*
 * Splits tagged spans out of a text and records where each one's display text begins once tags and
 * hidden info are gone. ParseNaviLinks and ParseUrlLinks only choose the tag pair, while
 * ParseLinks walks the text once and carries a running offset from span to span. Results are
 * appended, so records already in the vector stay.
 */
#include "ui/framework/text_links.h"

#include "ui/framework/ui_window.h"

namespace {

constexpr const char kInfoOpen[] = "<INFO>";
constexpr const char kInfoClose[] = "</INFO>";

// The length of a piece of text as it is displayed.
int DisplayedLength(const std::string& text, std::size_t from, std::size_t to) {
    return static_cast<int>(UIWindow::RemoveInfoSections(text.substr(from, to - from)).size());
}

STextLink MakeLink(const std::string& inner, int offset) {
    STextLink link;
    link.offset = offset;
    const std::size_t info = inner.find(kInfoOpen);
    if (info == std::string::npos) {
        link.display = inner;
        return link;
    }
    link.display = inner.substr(0, info);
    const std::size_t start = info + sizeof(kInfoOpen) - 1;
    const std::size_t stop = inner.find(kInfoClose, start);
    // Without a closing info tag the info runs to the end of the span. Text behind a closing info
    // tag reaches neither field.
    link.info = inner.substr(start, stop == std::string::npos ? std::string::npos : stop - start);
    return link;
}

} // namespace

void ParseLinks(const std::string& text, const char* openTag, const char* closeTag, std::vector<STextLink>& out) {
    if (openTag == nullptr || closeTag == nullptr || *openTag == '\0' || *closeTag == '\0') {
        return;
    }
    const std::string open = openTag;
    const std::string close = closeTag;
    std::size_t start = text.find(open);
    if (start == std::string::npos) {
        return;
    }
    int offset = DisplayedLength(text, 0, start);
    while (start != std::string::npos) {
        const std::size_t innerStart = start + open.size();
        const std::size_t stop = text.find(close, innerStart);
        if (stop == std::string::npos) {
            return;
        }
        STextLink link = MakeLink(text.substr(innerStart, stop - innerStart), offset);
        offset += static_cast<int>(link.display.size());
        out.push_back(std::move(link));
        const std::size_t after = stop + close.size();
        start = text.find(open, after);
        // For "ab<URL>cd</URL>e<URL>f</URL>" the offsets are 2 and 5: two characters ahead, then
        // "cd" and "e" added.
        offset += DisplayedLength(text, after, start == std::string::npos ? text.size() : start);
    }
}

void ParseNaviLinks(const std::string& text, std::vector<STextLink>& out) {
    ParseLinks(text, "<NAVI>", "</NAVI>", out);
}

void ParseUrlLinks(const std::string& text, std::vector<STextLink>& out) { ParseLinks(text, "<URL>", "</URL>", out); }

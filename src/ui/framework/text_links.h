// Links in texts shown by text viewers: "<NAVI>" and "<URL>" spans, each with a display
// text and hidden info ("<INFO>" ... "</INFO>") inside.
#pragma once

#include <string>
#include <vector>

struct STextLink {
    int offset = 0; // of the display text within the displayed text (tags and info removed)
    std::string display;
    std::string info;
};

// Appends a record per opening tag that has its closing tag; an opening tag without
// one ends the parse.
void ParseLinks(const std::string& text, const char* openTag, const char* closeTag, std::vector<STextLink>& out);
void ParseNaviLinks(const std::string& text, std::vector<STextLink>& out);
void ParseUrlLinks(const std::string& text, std::vector<STextLink>& out);

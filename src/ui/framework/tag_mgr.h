// The tag manager singleton: recognises, builds and converts the navigation links
// ("<NAVIL>" ... "</NAVIL>"), the message references ("<MSG>" ... "</MSG>") and the
// no-reply marker ("<NR>") in chat and message texts, and holds the base-62 number
// codec of the navigation and item links. Every operation works on its arguments only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CTagMgr {
public:
    // Removing the no-reply marker: whether there was one, and the text without it.
    struct NrResult {
        bool found;
        std::string text;
    };

    CTagMgr();
    virtual ~CTagMgr();

    // False when the instance exists already (it is kept) or could not be made.
    static bool CreateInstance();
    // Deletes the instance.
    static void Release();
    static CTagMgr* GetInstance();

    bool IsOk() const { return m_flag != 0; }

    // True when the text holds any of "<NAVIL>", "</NAVIL>", "<ITEML>", "</ITEML>".
    static bool HasLinkTag(const std::string& text);
    // At least two digits of "0-9a-zA-Z", the highest first.
    static std::string EncodeBase62(std::uint32_t value);
    // A character that is no digit adds nothing but keeps its place; 32-bit wrap-around.
    static std::int32_t DecodeBase62(const std::string& text);
    // The first navigation link's name and cell (the four characters before "</NAVIL>");
    // true when a name was found. Without a closing tag the outputs stay as they were and
    // the answer is true; with fewer than four characters before it they stay too and the
    // answer is false.
    static bool ParseNaviLink(const std::string& text, std::string& name, int& x, int& y);
    // "<name x,y>" (name only when both coordinates are 1000 or more); without brackets
    // "name x,y".
    static std::string FormatNaviLink(const std::string& text, bool withBrackets);
    // The first complete navigation link replaced by its bracketed form.
    static std::string TranslateTags(const std::string& text);
    // The first navigation link with its tags; to the end without a closing tag; the
    // whole text without an opening tag.
    static std::string ExtractNaviLink(const std::string& text);
    // Every message reference replaced by its expanded message text, references inside
    // the inserted texts too (at most 64 expansions); a reference without its closing tag
    // gives the text back unchanged.
    static std::string TranslateMsgTags(const std::string& text);
    // The message's text with the reference's comma-separated arguments filled into its
    // conversions, one argument per conversion.
    static std::string ExpandMsgStr(const std::string& content, int messageId);
    static void SplitByComma(const std::string& text, std::vector<std::string>& out);
    static NrResult StripNrTag(const std::string& text);

private:
    int m_flag = 0;
};

// The forbidden words of "manner.txt": masked in the chat lines the player sends, and
// refused in names and titles. Texts are compared lower-cased (A-Z only) and stepped
// character by character in the service code page, so a match never starts inside a
// double-byte character.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "locale/text_table_reader.h"

class CForbiddenWordFilter {
public:
    // Appends the file's words (mode 1: every '#'-ended field and every line), trimmed and
    // lower-cased; false when the file cannot be opened. The list is not emptied first.
    bool Load(const char* fileName);

    // True when no listed word starts at any character of the text; the contents of item
    // links ("<ITEML>" ... "</ITEML>") are not examined.
    bool IsClean(const char* text) const;
    bool ContainsForbiddenWord(const char* text) const { return !IsClean(text); }

    // Replaces every listed word with one '*' per character of the word. The text never
    // grows, so the buffer form works in place.
    void MaskText(std::string& text) const;

    const std::vector<std::string>& GetWords() const { return m_words; }

    // Forgets every word (tests).
    void Reset();

private:
    // The first listed word whose bytes stand at `position` of the lower-cased text and end
    // on a character boundary; its length in characters goes to `characters`.
    const std::string* MatchAt(const std::string& lowered, std::size_t position, std::size_t& characters) const;

    CTextTableReader m_reader;
    std::vector<std::string> m_words;
};

extern CForbiddenWordFilter g_forbiddenWordFilter;

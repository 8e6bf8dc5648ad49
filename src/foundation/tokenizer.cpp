/*
 * Splits a line into tokens with a small state machine and gives access to them by index. Split
 * replaces the stored tokens on each call, so references obtained from the index operator do not
 * outlast the next one.
 */
#include "foundation/tokenizer.h"

#include <cwctype>

#include "foundation/error_msg.h"

namespace {

// White space as the C library's iswspace sees it, for bytes below 0x80 only.
bool IsBlank(char c) {
    unsigned char b = static_cast<unsigned char>(c);
    return b < 0x80 && std::iswspace(static_cast<wint_t>(b)) != 0;
}

} // namespace

void CTokenizer::Split(const std::string& line) {
    enum class State { Word, Quoted, Gap };
    m_tokens.clear();
    State state = State::Word;
    std::string token;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (state == State::Gap) {
            if (IsBlank(c)) {
                continue;
            }
            state = State::Word;
        }
        if (state == State::Quoted) {
            if (c == '"') {
                m_tokens.push_back(token);
                token.clear();
                state = State::Gap;
            } else {
                token += c;
            }
            continue;
        }
        // Word.
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') {
            return; // the rest of the line is a comment; the token being built is dropped
        }
        if (IsBlank(c)) {
            // A blank at the very start of the line has no word before it, so no empty token is
            // stored.
            if (i > 0) {
                m_tokens.push_back(token);
            }
            token.clear();
            state = State::Gap;
        } else if (c == '"') {
            token.clear();
            state = State::Quoted;
        } else {
            token += c;
        }
    }
    // Stores a last word or an unclosed quoted text. After a blank or a closing quote the token is
    // already stored; an empty line gives one empty token.
    if (state != State::Gap) {
        m_tokens.push_back(token);
    }
}

const std::string& CTokenizer::operator[](int index) const {
    // Static, so the reference returned for a bad index stays valid after the call.
    static const std::string empty;
    if (index >= 0 && static_cast<std::size_t>(index) < m_tokens.size()) {
        return m_tokens[static_cast<std::size_t>(index)];
    }
    ErrorMsg("Error in CTokenizer :: operator []");
    for (const std::string& token : m_tokens) {
        ErrorMsg(token.c_str());
    }
    return empty;
}

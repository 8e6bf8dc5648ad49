// Splits one line of a text data file into white-space separated tokens, with
// double-quoted groups and "//" comments.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CTokenizer {
public:
    // Empties the token list and fills it from the line.
    void Split(const std::string& line);

    // The token at `index`; out of range shows the line in error boxes and gives an empty token.
    const std::string& operator[](int index) const;

    std::size_t GetCount() const { return m_tokens.size(); }
    const std::vector<std::string>& GetTokens() const { return m_tokens; }

private:
    std::vector<std::string> m_tokens;
};

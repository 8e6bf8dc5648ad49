// Texts in the sources are bytes in the service code page, written as escapes with the
// readable text in a comment: no string or character literal under src may hold a
// byte above 0x7F (a UTF-8 literal would reach the boxes and files as garbage).
// Comments may hold any text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

bool IsIdentifierByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

bool IsHighByte(char c) { return static_cast<unsigned char>(c) > 0x7F; }

// Reads C++ source text and notes the lines of literals that hold a high byte.
class LiteralScan {
public:
    explicit LiteralScan(const std::string& text) : m_text(text) {}

    // The line of each literal holding a byte above 0x7F, in text order.
    std::vector<int> Run() {
        while (m_pos < m_text.size()) {
            Step();
        }
        return m_found;
    }

private:
    bool At(std::size_t pos, char c) const { return pos < m_text.size() && m_text[pos] == c; }

    void Advance() {
        if (m_text[m_pos] == '\n') {
            ++m_line;
        }
        ++m_pos;
    }

    void Step() {
        const char c = m_text[m_pos];
        if (c == '/' && At(m_pos + 1, '/')) {
            while (m_pos < m_text.size() && m_text[m_pos] != '\n') {
                ++m_pos;
            }
        } else if (c == '/' && At(m_pos + 1, '*')) {
            m_pos += 2;
            while (m_pos < m_text.size() && !(m_text[m_pos] == '*' && At(m_pos + 1, '/'))) {
                Advance();
            }
            m_pos += 2;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            Number();
        } else if (IsIdentifierByte(c)) {
            Word();
        } else if (c == '"' || c == '\'') {
            Quoted(c);
        } else {
            Advance();
        }
    }

    // A number, with its digit separators (1'000) and exponent signs.
    void Number() {
        ++m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            const char before = m_text[m_pos - 1];
            if (IsIdentifierByte(c) || c == '.' ||
                ((c == '+' || c == '-') && (before == 'e' || before == 'E' || before == 'p' || before == 'P'))) {
                ++m_pos;
            } else if (c == '\'' && m_pos + 1 < m_text.size() && IsIdentifierByte(m_text[m_pos + 1])) {
                m_pos += 2;
            } else {
                break;
            }
        }
    }

    // An identifier; a raw-string prefix goes on into the raw string. Other prefixes
    // (L, u, U, u8) leave the quote that follows to the next step.
    void Word() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsIdentifierByte(m_text[m_pos])) {
            ++m_pos;
        }
        const std::string word = m_text.substr(start, m_pos - start);
        if (At(m_pos, '"') && (word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R")) {
            Raw();
        }
    }

    // R"delimiter( ... )delimiter"
    void Raw() {
        const int line = m_line;
        const std::size_t open = m_text.find('(', m_pos);
        const std::string close = ")" + m_text.substr(m_pos + 1, open - m_pos - 1) + "\"";
        std::size_t end = open == std::string::npos ? std::string::npos : m_text.find(close, open);
        end = end == std::string::npos ? m_text.size() : end + close.size();
        bool high = false;
        while (m_pos < end) {
            high = high || IsHighByte(m_text[m_pos]);
            Advance();
        }
        Note(high, line);
    }

    // A string or character literal, up to its closing quote or the end of the line.
    void Quoted(char quote) {
        const int line = m_line;
        bool high = false;
        ++m_pos;
        while (m_pos < m_text.size() && m_text[m_pos] != quote && m_text[m_pos] != '\n') {
            if (m_text[m_pos] == '\\' && m_pos + 1 < m_text.size()) {
                Advance();
            }
            high = high || IsHighByte(m_text[m_pos]);
            Advance();
        }
        if (At(m_pos, quote)) {
            ++m_pos;
        }
        Note(high, line);
    }

    void Note(bool high, int line) {
        if (high) {
            m_found.push_back(line);
        }
    }

    const std::string& m_text;
    std::size_t m_pos = 0;
    int m_line = 1;
    std::vector<int> m_found;
};

std::vector<int> HighByteLiteralLines(const std::string& text) { return LiteralScan(text).Run(); }

TEST(SourceText, TheScanFindsHighBytesInLiteralsOnlyAndNamesTheirLines) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {"a UTF-8 string", "ErrorMsg(\"\xEA\xB0\x80\");", {1}},
        {"an escaped string", "ErrorMsg(\"\\xB0\\xA1\"); // \"\xEA\xB0\x80\" in code page 949", {}},
        {"a line comment", "int a; // \"\xEA\xB0\x80\"\nint b;", {}},
        {"a block comment", "/* one\n \"\xEA\xB0\x80\"\n */ const char* s = \"ok\";", {}},
        {"the line of the literal", "int a;\n\nconst char* s =\n    \"\xC0\xAF\";", {4}},
        {"a character literal", "char c = '\xC0';", {1}},
        {"a digit separator opens no literal", "int n = 1'000; // '\xC0'\nint m = 2'0;", {}},
        {"a prefixed string", "auto s = u8\"\xC0\"; auto w = L\"ok\";", {1}},
        {"a raw string", "auto r = R\"x(a \")\" \xC0 )x\"; auto q = \"ok\";", {1}},
        {"a raw string across lines", "auto r = R\"(\nline\n)\";\nauto s = \"\xC0\";", {4}},
        {"an escaped quote keeps the string open", "s = \"\\\"\xC0\";", {1}},
        {"an escaped backslash closes it", "s = \"a\\\\\"; // \xC0", {}},
        {"two literals on two lines", "a(\"\xC0\");\nb('\xC1');", {1, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HighByteLiteralLines(c.text), c.lines) << c.what;
    }
}

TEST(SourceText, LiteralsUnderSrcHoldOnlyAsciiBytes) {
    const std::filesystem::path src = std::filesystem::path(TESSARAN_SOURCE_DIR) / "src";
    const std::vector<std::string> sourceExtensions = {".h", ".hpp", ".c", ".cc", ".cpp", ".inl"};
    std::vector<std::string> offenders;
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() ||
            std::find(sourceExtensions.begin(), sourceExtensions.end(), extension) == sourceExtensions.end()) {
            continue;
        }
        ++files;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string relative = std::filesystem::relative(entry.path(), src).generic_string();
        for (int line : HighByteLiteralLines(text)) {
            offenders.push_back("src/" + relative + ":" + std::to_string(line));
        }
    }
    EXPECT_GT(files, 100); // the tree was found
    std::string listed;
    for (const std::string& offender : offenders) {
        listed += offender + "\n";
    }
    EXPECT_TRUE(offenders.empty()) << "literals with bytes above 0x7F (write them as escapes in the service code "
                                      "page, the readable text in a comment):\n"
                                   << listed;
}

} // namespace

#include "ui/framework/tag_mgr.h"

#include <cstdlib>
#include <cstring>

#include "foundation/msg_format.h"
#include "foundation/singleton_instance.h"
#include "locale/msg_str.h"

namespace {

CTagMgr* g_instance = nullptr;

constexpr char kNaviOpen[] = "<NAVIL>";
constexpr char kNaviClose[] = "</NAVIL>";
constexpr char kItemOpen[] = "<ITEML>";
constexpr char kItemClose[] = "</ITEML>";
constexpr char kMsgOpen[] = "<MSG>";
constexpr char kMsgClose[] = "</MSG>";
constexpr char kNoReply[] = "<NR>";
constexpr char kMsgStrCall[] = "MsgStr(";
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::uint32_t kBase = 62;
// Four characters before the closing tag hold the two coordinates.
constexpr std::size_t kCoordChars = 4;
// A coordinate of this or more names no position.
constexpr int kNoPosition = 1000;
// The print buffer of a navigation link and of one formatted message piece.
constexpr std::size_t kNaviTextMax = 127;
constexpr std::size_t kMsgPieceMax = 163;
// Message references expanded in one text at most.
constexpr int kMaxMsgExpansions = 64;

constexpr std::size_t Len(const char* text) { return std::char_traits<char>::length(text); }

int DigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A' + 36;
    }
    return -1;
}

// The decimal number at the start of a text, as atoi reads it (0 when none).
long ReadInteger(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// One formatted piece: the prefix (text up to and with one conversion) filled with the
// argument, the conversion letter choosing how the argument is read.
std::string FormatPiece(const std::string& prefix, char conversion, const std::string& argument) {
    std::string piece;
    switch (conversion) {
    case 's':
        if (const std::size_t call = argument.find(kMsgStrCall); call != std::string::npos) {
            // "MsgStr(" + id + ")": the characters from the eighth to the one before the last.
            const std::size_t first = Len(kMsgStrCall);
            const std::string number =
                argument.size() > first + 1 ? argument.substr(first, argument.size() - first - 1) : std::string();
            piece = FormatMsgText(prefix.c_str(), {MsgStr(static_cast<int>(ReadInteger(number)))});
        } else {
            piece = FormatMsgText(prefix.c_str(), {argument});
        }
        break;
    case 'd': piece = FormatMsgText(prefix.c_str(), {ReadInteger(argument)}); break;
    case 'f': piece = FormatMsgText(prefix.c_str(), {std::strtod(argument.c_str(), nullptr)}); break;
    default: break;
    }
    if (piece.size() > kMsgPieceMax) {
        piece.resize(kMsgPieceMax);
    }
    return piece;
}

} // namespace

CTagMgr::CTagMgr() : m_flag(1) {}

CTagMgr::~CTagMgr() = default;

bool CTagMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CTagMgr::Release() { DestroySingletonInstance(g_instance); }

CTagMgr* CTagMgr::GetInstance() { return g_instance; }

bool CTagMgr::HasLinkTag(const std::string& text) {
    for (const char* tag : {kNaviOpen, kNaviClose, kItemOpen, kItemClose}) {
        if (text.find(tag) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string CTagMgr::EncodeBase62(std::uint32_t value) {
    std::string reversed;
    do {
        reversed.push_back(kDigits[value % kBase]);
        value /= kBase;
    } while (value >= kBase);
    reversed.push_back(kDigits[value]);
    return std::string(reversed.rbegin(), reversed.rend());
}

std::int32_t CTagMgr::DecodeBase62(const std::string& text) {
    std::uint32_t result = 0;
    for (char c : text) {
        const int digit = DigitValue(c);
        result = result * kBase + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
    }
    return static_cast<std::int32_t>(result);
}

bool CTagMgr::ParseNaviLink(const std::string& text, std::string& name, int& x, int& y) {
    const std::size_t close = text.find(kNaviClose);
    // No closing tag: nothing to read, and that is not a failure.
    if (close == std::string::npos) {
        return true;
    }
    // No room for the coordinates before the closing tag: nothing can be read.
    if (close < kCoordChars) {
        return false;
    }
    x = DecodeBase62(text.substr(close - 4, 2));
    y = DecodeBase62(text.substr(close - 2, 2));
    const std::string head = text.substr(0, close - kCoordChars);
    if (const std::size_t open = head.find(kNaviOpen); open != std::string::npos) {
        name = head.substr(open + Len(kNaviOpen));
    }
    return !name.empty();
}

std::string CTagMgr::FormatNaviLink(const std::string& text, bool withBrackets) {
    std::string name;
    int x = 0;
    int y = 0;
    ParseNaviLink(text, name, x, y);
    std::string out;
    if (x >= kNoPosition && y >= kNoPosition) {
        out = withBrackets ? FormatMsgText("<%s>", {name}) : name;
    } else {
        out = FormatMsgText(withBrackets ? "<%s %d,%d>" : "%s %d,%d", {name, x, y});
    }
    if (out.size() > kNaviTextMax) {
        out.resize(kNaviTextMax);
    }
    return out;
}

std::string CTagMgr::TranslateTags(const std::string& text) {
    const std::size_t open = text.find(kNaviOpen);
    if (open == std::string::npos) {
        return text;
    }
    const std::size_t close = text.find(kNaviClose, open);
    if (close == std::string::npos) {
        return text;
    }
    const std::size_t end = close + Len(kNaviClose);
    return text.substr(0, open) + FormatNaviLink(text.substr(open, end - open), true) + text.substr(end);
}

std::string CTagMgr::ExtractNaviLink(const std::string& text) {
    const std::size_t open = text.find(kNaviOpen);
    if (open == std::string::npos) {
        return text;
    }
    const std::size_t close = text.find(kNaviClose, open);
    if (close == std::string::npos) {
        return text.substr(open);
    }
    return text.substr(open, close + Len(kNaviClose) - open);
}

std::string CTagMgr::TranslateMsgTags(const std::string& text) {
    std::string current = text;
    // Every pass searches from the start again, so a reference inside a message text is
    // expanded too; the cap ends a message that refers to itself.
    for (int expansions = 0; expansions < kMaxMsgExpansions; ++expansions) {
        const std::size_t open = current.find(kMsgOpen);
        if (open == std::string::npos) {
            return current;
        }
        const std::size_t contentStart = open + Len(kMsgOpen);
        const std::size_t close = current.find(kMsgClose, contentStart);
        if (close == std::string::npos) {
            return text;
        }
        const std::string content = current.substr(contentStart, close - contentStart);
        const std::string expanded = ExpandMsgStr(content, static_cast<int>(ReadInteger(content)));
        current = current.substr(0, open) + expanded + current.substr(close + Len(kMsgClose));
    }
    return current;
}

std::string CTagMgr::ExpandMsgStr(const std::string& content, int messageId) {
    std::string out = MsgStr(messageId);
    const std::size_t comma = content.find(',');
    if (comma == std::string::npos) {
        return out;
    }
    std::vector<std::string> arguments;
    SplitByComma(content.substr(comma + 1), arguments);
    for (const std::string& argument : arguments) {
        const std::size_t percent = out.find('%');
        if (percent == std::string::npos) {
            continue;
        }
        // Flags, width and precision are the bytes below 'A' (signed, so 0x80-0xFF too).
        std::size_t letter = percent + 1;
        while (letter < out.size() && static_cast<signed char>(out[letter]) < 'A') {
            ++letter;
        }
        if (letter >= out.size()) {
            break;
        }
        const std::string prefix = out.substr(0, letter + 1);
        const std::string rest = out.substr(letter + 1);
        out = FormatPiece(prefix, out[letter], argument) + rest;
    }
    return out;
}

void CTagMgr::SplitByComma(const std::string& text, std::vector<std::string>& out) {
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string::npos; comma = text.find(',', start)) {
        out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    if (start < text.size()) {
        out.push_back(text.substr(start));
    }
}

CTagMgr::NrResult CTagMgr::StripNrTag(const std::string& text) {
    const std::size_t found = text.find(kNoReply);
    if (found == std::string::npos) {
        return {false, text};
    }
    std::string stripped = text;
    stripped.erase(found, Len(kNoReply));
    return {true, stripped};
}

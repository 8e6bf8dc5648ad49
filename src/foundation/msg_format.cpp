/*
 * Walks a format string once, copying plain text and rebuilding each known conversion from its
 * parsed parts, so the printf family gets specs put together here and not the caller's own.
 * FormatMsgText parses flags, width, precision and conversion letter and takes arguments in order
 * through ArgCursor. AppendConversion then chooses the value type from the letter and the
 * argument's kind, with the MsgArg accessors converting between kinds. Text arguments are held as
 * plain pointers, so the strings behind them must live until the call returns.
 */
#include "foundation/msg_format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "foundation/text_utils.h"

namespace {

// Without this cap a text from data could ask for a field of any size.
constexpr int kMaxFieldWidth = 1024;

// Appends the printf output of one conversion; `spec` takes width and precision as "*".
template <typename T>
void AppendFormatted(std::string& out, const std::string& spec, int width, int precision, T value) {
    const char* format = spec.c_str();
    std::string piece;
    // A negative width or precision means it was not given. The branches must pass exactly the int
    // arguments for which Spec put a star into the format, or the value would be read from the
    // wrong place.
    if (width >= 0 && precision >= 0) {
        FormatString(piece, format, width, precision, value);
    } else if (width >= 0) {
        FormatString(piece, format, width, value);
    } else if (precision >= 0) {
        FormatString(piece, format, precision, value);
    } else {
        FormatString(piece, format, value);
    }
    out += piece;
}

// Keeps the flags a conversion accepts.
std::string FilterFlags(const std::string& flags, const char* allowed) {
    std::string kept;
    for (char c : flags) {
        // A repeated flag is kept once: "--+0" filtered with "-0" gives "-0".
        if (std::strchr(allowed, c) != nullptr && kept.find(c) == std::string::npos) {
            kept += c;
        }
    }
    return kept;
}

// Flags "-", width 8, precision 2, length "ll" and conversion 'd' give "%-*.*lld"; the numbers
// themselves are passed later, in AppendFormatted.
std::string Spec(const std::string& flags, int width, int precision, const char* length, char conversion) {
    std::string spec = "%" + flags;
    if (width >= 0) {
        spec += '*';
    }
    if (precision >= 0) {
        spec += ".*";
    }
    return spec + length + conversion;
}

// Hands out the arguments in order without owning them; once they run out, Take keeps returning
// null.
class ArgCursor {
public:
    ArgCursor(const MsgArg* first, const MsgArg* last) : m_next(first), m_end(last) {}
    const MsgArg* Take() { return m_next != m_end ? m_next++ : nullptr; }

private:
    const MsgArg* m_next;
    const MsgArg* m_end;
};

int ReadNumber(const char*& p) {
    long value = 0;
    while (*p >= '0' && *p <= '9') {
        // Capping at each digit keeps the sum from overflowing however long the number is, while
        // the digits are still consumed: "5000" goes 5, 50, 500, 1024. With no digits the result
        // is 0, so "%.f" means precision 0, as in printf.
        value = std::min<long>(value * 10 + (*p - '0'), kMaxFieldWidth);
        ++p;
    }
    return static_cast<int>(value);
}

void AppendText(std::string& out, const std::string& flags, int width, int precision, const std::string& text) {
    AppendFormatted(out, Spec(FilterFlags(flags, "-"), width, precision, "", 's'), width, precision, text.c_str());
}

void AppendConversion(std::string& out, char conversion, const std::string& flags, int width, int precision,
                      const MsgArg& arg) {
    const bool text = arg.GetKind() == MsgArg::Kind::Text;
    switch (conversion) {
    case 'd':
    case 'i':
        if (text) {
            AppendText(out, flags, width, precision, arg.AsText());
        } else {
            // The "ll" length must stay paired with the 64-bit value from AsSigned; a mismatch is
            // undefined behaviour.
            AppendFormatted(out, Spec(FilterFlags(flags, "-+ 0"), width, precision, "ll", 'd'), width, precision,
                            arg.AsSigned());
        }
        break;
    case 'u':
    case 'o':
    case 'x':
    case 'X':
    case 'p':
        if (text) {
            AppendText(out, flags, width, precision, arg.AsText());
        } else {
            // A 'p' is printed as "%#llx" and loses the flags it was written with. For 'u' the '#'
            // is filtered out, because C leaves that pair undefined.
            const char shown = conversion == 'p' ? 'x' : conversion;
            const std::string kept = conversion == 'p' ? std::string("#") : FilterFlags(flags, "-#0");
            AppendFormatted(out,
                            Spec(conversion == 'u' ? FilterFlags(flags, "-0") : kept, width, precision, "ll", shown),
                            width, precision, arg.AsUnsigned());
        }
        break;
    case 'c': {
        // The byte goes through unsigned char so that values above 127 do not turn negative. A
        // number keeps its low 8 bits (321 becomes 65, 'A'), and an empty text prints a space.
        int byte = text ? static_cast<unsigned char>(arg.AsText().empty() ? ' ' : arg.AsText()[0])
                        : static_cast<int>(static_cast<unsigned char>(arg.AsSigned()));
        AppendFormatted(out, Spec(FilterFlags(flags, "-"), width, -1, "", 'c'), width, -1, byte);
        break;
    }
    case 's': AppendText(out, flags, width, precision, arg.AsText()); break;
    default: // f F e E g G a A
        if (text) {
            AppendText(out, flags, width, precision, arg.AsText());
        } else {
            AppendFormatted(out, Spec(FilterFlags(flags, "-+ #0"), width, precision, "", conversion), width, precision,
                            arg.AsReal());
        }
        break;
    }
}

} // namespace

long long MsgArg::AsSigned() const {
    switch (m_kind) {
    case Kind::Signed: return m_signed;
    case Kind::Unsigned: return static_cast<long long>(m_unsigned);
    case Kind::Real:
        // Converting a double outside the range of long long is undefined, so NaN, infinities and
        // magnitudes from 9.2e18 up give 0. Others are cut towards zero: -2.9 gives -2.
        if (!std::isfinite(m_real) || std::fabs(m_real) >= 9.2e18) {
            return 0;
        }
        return static_cast<long long>(m_real);
    case Kind::Text: return std::strtoll(m_text, nullptr, 10);
    }
    return 0;
}

unsigned long long MsgArg::AsUnsigned() const {
    // Negative numbers wrap at 64 bits, so an int of -1 printed with %x shows sixteen f digits.
    return m_kind == Kind::Unsigned ? m_unsigned : static_cast<unsigned long long>(AsSigned());
}

double MsgArg::AsReal() const {
    switch (m_kind) {
    case Kind::Signed: return static_cast<double>(m_signed);
    case Kind::Unsigned: return static_cast<double>(m_unsigned);
    case Kind::Real: return m_real;
    case Kind::Text: return std::strtod(m_text, nullptr);
    }
    return 0.0;
}

std::string MsgArg::AsText() const {
    char buffer[64];
    switch (m_kind) {
    case Kind::Signed: std::snprintf(buffer, sizeof(buffer), "%lld", m_signed); return buffer;
    case Kind::Unsigned: std::snprintf(buffer, sizeof(buffer), "%llu", m_unsigned); return buffer;
    case Kind::Real: std::snprintf(buffer, sizeof(buffer), "%g", m_real); return buffer;
    case Kind::Text: return m_text;
    }
    return std::string();
}

std::string FormatMsgText(const char* format, std::initializer_list<MsgArg> args) {
    std::string out;
    if (format == nullptr) {
        return out;
    }
    ArgCursor cursor(args.begin(), args.end());
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        const char* specStart = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        std::string flags;
        // strchr also matches the terminating zero, so the end of the string has to be tested
        // first.
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) {
            flags += *p++;
        }
        int width = -1;
        if (*p == '*') {
            ++p;
            if (const MsgArg* arg = cursor.Take()) {
                long long value = arg->AsSigned();
                // As in printf, a negative width means left-aligned with the positive width. The
                // comparison comes before the negation because the lowest long long has no
                // positive counterpart; -2000 becomes '-' with width 1024.
                if (value < 0) {
                    flags += '-';
                    value = value < -kMaxFieldWidth ? kMaxFieldWidth : -value;
                }
                width = static_cast<int>(std::min<long long>(value, kMaxFieldWidth));
            }
        } else if (*p >= '0' && *p <= '9') {
            width = ReadNumber(p);
        }
        int precision = -1;
        if (*p == '.') {
            ++p;
            if (*p == '*') {
                ++p;
                const MsgArg* arg = cursor.Take();
                // A missing or negative precision counts as not given.
                long long value = arg != nullptr ? arg->AsSigned() : -1;
                precision = value < 0 ? -1 : static_cast<int>(std::min<long long>(value, kMaxFieldWidth));
            } else {
                precision = ReadNumber(p);
            }
        }
        // Length modifiers are dropped: the arguments carry their own size.
        while (*p != '\0' && std::strchr("hlLqjztI", *p) != nullptr) {
            const bool sized = *p == 'I'; // I, I32, I64
            ++p;
            while (sized && *p >= '0' && *p <= '9') {
                ++p;
            }
        }
        const char conversion = *p;
        // The text ended inside a conversion, so the started piece is kept: "50%" stays "50%".
        if (conversion == '\0') {
            out.append(specStart);
            break;
        }
        ++p;
        if (std::strchr("diuoxXpcsfFeEgGaAn", conversion) == nullptr) {
            out.append(specStart, p);
            continue;
        }
        const MsgArg* arg = cursor.Take();
        // The argument of %n has been taken by now, so later conversions still meet their own.
        // When arguments run out, the plain text that follows is still copied.
        if (arg == nullptr || conversion == 'n') {
            continue;
        }
        AppendConversion(out, conversion, flags, width, precision, *arg);
    }
    return out;
}

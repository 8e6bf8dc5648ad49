// printf-style formatting for texts that come from data (message texts are used as
// format strings). The arguments travel with their types, and a conversion never reads
// more arguments than were given: a conversion without an argument gives nothing, an
// argument of another kind is converted (a number for %s prints its digits, a text for
// %d prints the text), %n writes nothing and unknown conversions stay as written.
#pragma once

#include <initializer_list>
#include <string>

class MsgArg {
public:
    enum class Kind { Signed, Unsigned, Real, Text };

    MsgArg(int value) : m_kind(Kind::Signed), m_signed(value) {}
    MsgArg(long value) : m_kind(Kind::Signed), m_signed(value) {}
    MsgArg(long long value) : m_kind(Kind::Signed), m_signed(value) {}
    MsgArg(unsigned value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    MsgArg(unsigned long value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    MsgArg(unsigned long long value) : m_kind(Kind::Unsigned), m_unsigned(value) {}
    MsgArg(double value) : m_kind(Kind::Real), m_real(value) {}
    MsgArg(const char* value) : m_kind(Kind::Text), m_text(value != nullptr ? value : "") {}
    MsgArg(const std::string& value) : m_kind(Kind::Text), m_text(value.c_str()) {}

    Kind GetKind() const { return m_kind; }
    long long AsSigned() const;
    unsigned long long AsUnsigned() const;
    double AsReal() const;
    std::string AsText() const;

private:
    Kind m_kind;
    long long m_signed = 0;
    unsigned long long m_unsigned = 0;
    double m_real = 0.0;
    const char* m_text = "";
};

// Formats `format` with `args`. Widths and precisions are capped at 1,024.
std::string FormatMsgText(const char* format, std::initializer_list<MsgArg> args);

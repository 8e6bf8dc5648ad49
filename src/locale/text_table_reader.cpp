/*
 * Cuts a text table into fields without copying them one by one. ReadFields loads the localized
 * file; SplitText copies it into one buffer, overwrites separators with zero bytes and hands out
 * pointers into that buffer, which m_buffers keeps alive after the call. The mode selects
 * variations: 1 to 3 let a carriage return end a field, 2 adds a null after a '#' field, 4 decodes
 * escapes.
 */
#include "locale/text_table_reader.h"

#include <cstring>
#include <string>

#include "foundation/data_file_access.h"
#include "locale/client_info.h"
#include "locale/language.h"

namespace {

bool StartsComment(const char* text) { return text[0] == '/' && text[1] == '/'; }

// Decodes \r, then \n, then \" in place; the text never grows.
void DecodeEscapes(char* field) {
    static const struct {
        char letter;
        char replacement;
    } kEscapes[] = {{'r', '\r'}, {'n', '\n'}, {'"', '"'}};
    // The backslash itself has no escape: two backslashes and an n become one backslash and a
    // newline.
    for (const auto& escape : kEscapes) {
        char* out = field;
        for (const char* in = field; *in != '\0'; ++in) {
            if (in[0] == '\\' && in[1] == escape.letter) {
                *out++ = escape.replacement;
                ++in;
            } else {
                *out++ = *in;
            }
        }
        *out = '\0';
    }
}

} // namespace

bool CTextTableReader::ReadFields(std::vector<char*>& fields, const char* fileName, int mode) {
    // Cleared before the early returns, so a failed read leaves no pointers from an earlier table.
    fields.clear();
    if (fields.capacity() < 4096) {
        fields.reserve(4096);
    }
    if (fileName == nullptr) {
        return false;
    }
    std::string name = fileName;
    if (CLanguage* language = g_clientInfo.CurrentLanguage) {
        name = language->GetLocalizedPath(name.c_str());
    }
    std::string bytes;
    if (!ReadDataFile(name.c_str(), bytes)) {
        return false;
    }
    SplitText(fields, bytes.data(), bytes.size(), mode);
    return true;
}

void CTextTableReader::SplitText(std::vector<char*>& fields, const char* text, std::size_t size, int mode) {
    fields.clear();
    auto buffer = std::make_unique<char[]>(size + 1);
    if (size > 0) {
        std::memcpy(buffer.get(), text, size);
    }
    buffer[size] = '\0';
    char* const first = buffer.get();
    char* const last = first + size;
    const bool crEndsField = mode == 1 || mode == 2 || mode == 3;
    char* fieldStart = first;
    for (char* p = first; p < last; ++p) {
        if (*p == '\n') {
            fieldStart = p + 1;
        } else if (*p == '\r') {
            *p = '\0';
            // For "a#b" and a line end, mode 1 gives a and b, while mode 4 gives only a.
            if (crEndsField && *fieldStart != '\0' && !StartsComment(fieldStart)) {
                fields.push_back(fieldStart);
            }
            fieldStart = p + 1;
        } else if (*p == '#') {
            // A '#' inside a comment does not end it; the comment runs on to the line end.
            if (p - fieldStart >= 2 && StartsComment(fieldStart)) {
                continue;
            }
            *p = '\0';
            if (mode == 4) {
                DecodeEscapes(fieldStart);
            }
            fields.push_back(fieldStart);
            if (mode == 2) {
                fields.push_back(nullptr);
            }
            fieldStart = p + 1;
        }
    }
    // Moving the owner leaves the characters where they are, so the field pointers stay valid.
    m_buffers.push_back(std::move(buffer));
}

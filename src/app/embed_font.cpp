/*
 * Loads embedded fonts through the system's font-embedding library, whose handle and reference
 * text live in one global instance. CreateEmbedFont must come before SetEmbedFontReference, which
 * does nothing without an instance, and before LoadEmbeddedFont, which hands the opened file to
 * the library with a read callback and turns the answer into one of the header's results.
 */
#include "app/embed_font.h"

#include <cstring>
#include <string>

#include "app/main_window.h"
#include "foundation/error_msg.h"
#include "foundation/text_utils.h"
#include "platform/fonts/t2embed.h"
#include "platform/win32/code_page.h"
#include "platform/win32/win_file.h"

CEmbedFont* g_embedFont = nullptr;

namespace {

// "%s 파일 없음!" in code page 949.
constexpr const char* kMissingFileFormat = "%s \xC6\xC4\xC0\xCF \xBE\xF8\xC0\xBD!";

// The library pulls the font data through this callback; stream is the file handle passed to
// TTLoadEmbeddedFont, and a result of 0 means a failed read or the end of the file.
unsigned long ReadFromFile(void* stream, void* buffer, unsigned long size) {
    DWORD read = 0;
    if (!ReadFile(static_cast<HANDLE>(stream), buffer, static_cast<DWORD>(size), &read, nullptr)) {
        return 0;
    }
    return read;
}

std::u16string Wide(const char* text) { return platform::ToWide(text != nullptr ? text : "", CP_ACP); }

} // namespace

const char* const kEmbeddedFontFiles[kEmbeddedFontCount] = {
    "Font01_10.eot", "Font02_10.eot", "Font03_10.eot", "Font04_10.eot", "Font09_10.eot",
    "Font05_10.eot", "Font07_10.eot", "Font08_10.eot", "Font06_10.eot",
};

CEmbedFont::CEmbedFont() = default;

CEmbedFont::~CEmbedFont() {
    if (m_library != nullptr) {
        platform::CloseFontEmbeddingLibrary(m_library);
        m_library = nullptr;
    }
}

void CreateEmbedFont() {
    // A second call closes the earlier library through the destructor and starts with an empty
    // reference text.
    delete g_embedFont;
    g_embedFont = new CEmbedFont();
    HMODULE library = platform::OpenFontEmbeddingLibrary();
    // Handles of 32 or less are failures, as the system's library loader gives them.
    g_embedFont->m_library = reinterpret_cast<std::uintptr_t>(library) > 32 ? library : nullptr;
}

void SetEmbedFontReference(const char* text) {
    if (g_embedFont == nullptr) {
        return;
    }
    // Null counts as empty text and clears the reference; longer text is cut to 255 bytes.
    std::size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > CEmbedFont::kReferenceSize - 1) {
        length = CEmbedFont::kReferenceSize - 1;
    }
    if (length > 0) {
        std::memcpy(g_embedFont->m_reference, text, length);
    }
    g_embedFont->m_reference[length] = '\0';
}

int TranslateEmbedFontAnswer(LONG answer) {
    if (answer < 0) {
        return kEmbedFontUnavailable;
    }
    switch (answer) {
    case 0: return kEmbedFontLoaded;
    case kEmbedErrorCompression: return kEmbedFontCompression;
    case kEmbedErrorFontData: return kEmbedFontBadData;
    case kEmbedErrorFontExists:
    case kEmbedErrorFontNameExists: return kEmbedFontAlreadyLoaded;
    case kEmbedErrorReference:
    case kEmbedErrorFamilyNotInFull: return kEmbedFontWrongReference;
    default: return kEmbedFontFailed;
    }
}

int LoadEmbeddedFont(HANDLE* fontReference, const char* fileName) {
    // Cleared first, so the caller gets null on every early return.
    if (fontReference != nullptr) {
        *fontReference = nullptr;
    }
    if (fileName == nullptr) {
        return kEmbedFontFailed;
    }
    // The whole folder, however long: a cut one would name another file.
    std::string path = GetCurrentFolder() + "\\System\\Font\\" + fileName;

    // Opened before the library is checked, so a missing file is reported even when the library is
    // absent.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // The program goes on with the system's fonts instead of ending.
        std::string text;
        ErrorMsg(FormatString(text, kMissingFileFormat, path.c_str()).c_str());
        return kEmbedFontUnavailable;
    }
    if (g_embedFont == nullptr || g_embedFont->m_library == nullptr) {
        CloseHandle(file);
        return kEmbedFontUnavailable;
    }
    std::u16string family = Wide(fileName);
    // Held in a named variable, as loadInfo keeps a pointer to its characters until the load call
    // ends.
    std::u16string reference = Wide(g_embedFont->m_reference);
    TTLOADINFO loadInfo{8, static_cast<unsigned short>(reference.size()), reference.c_str()};
    ULONG privilegeStatus = 0;
    ULONG status = 0;
    HANDLE loaded = nullptr;
    LONG answer = TTLoadEmbeddedFont(&loaded, TTLOAD_PRIVATE, &privilegeStatus, 8, &status, ReadFromFile, file,
                                     family.c_str(), fileName, &loadInfo);
    // Only now may the file be closed, since the callback reads from it during the call.
    CloseHandle(file);
    if (fontReference != nullptr) {
        *fontReference = loaded;
    }
    return TranslateEmbedFontAnswer(answer);
}

void ReleaseEmbedFont() {
    delete g_embedFont;
    g_embedFont = nullptr;
}

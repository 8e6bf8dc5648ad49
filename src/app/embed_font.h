// The program's own TrueType fonts, shipped as embedded-font files in "System\Font\",
// made available to the text layer under their file names as family names.
#pragma once

#include "platform/win32/win_types.h"

class CEmbedFont {
public:
    static constexpr std::size_t kReferenceSize = 256;

    CEmbedFont();
    virtual ~CEmbedFont();
    CEmbedFont(const CEmbedFont&) = delete;
    CEmbedFont& operator=(const CEmbedFont&) = delete;

    HMODULE m_library = nullptr;
    DWORD m_reserved = 0;
    char m_reference[kReferenceSize] = {};
};

// The files the game state loads, in this order.
constexpr int kEmbeddedFontCount = 9;
extern const char* const kEmbeddedFontFiles[kEmbeddedFontCount];

// Results of LoadEmbeddedFont.
constexpr int kEmbedFontLoaded = 1;
constexpr int kEmbedFontAlreadyLoaded = 2;
constexpr int kEmbedFontFailed = -1;
constexpr int kEmbedFontUnavailable = -2;
constexpr int kEmbedFontWrongReference = -3;
constexpr int kEmbedFontBadData = -4;
constexpr int kEmbedFontCompression = -5;

// Makes the instance and opens the font-embedding library.
void CreateEmbedFont();
// The one instance, made at start-up by the game state and released by it; null before and after.
extern CEmbedFont* g_embedFont;
// Copies the text (at most 255 characters) into the reference text.
void SetEmbedFontReference(const char* text);
// Loads "<current folder>\System\Font\<fileName>". A missing file is reported and the
// result is kEmbedFontUnavailable: the text layer then uses the system's fonts.
int LoadEmbeddedFont(HANDLE* fontReference, const char* fileName);
// Closes the library and deletes the instance (the loaded fonts stay available).
void ReleaseEmbedFont();

// The library's answer as a result of LoadEmbeddedFont.
int TranslateEmbedFontAnswer(LONG answer);

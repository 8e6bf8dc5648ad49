// Drawing an item's name in its coloured pieces: the colours of the pieces and the walk
// over a piece's characters that never leaves the piece.
#pragma once

#include "platform/win32/win_types.h"

struct SItemRecord;

// Shadows (GDI words): behind the crafter and the wrapped names, behind a damaged item's
// name, behind every other piece.
constexpr COLORREF kNameCrafterShadow = RGB(224, 224, 224);
constexpr COLORREF kNameDamagedShadow = RGB(250, 80, 80);
constexpr COLORREF kNamePlainShadow = RGB(255, 255, 255);

// The text colour of an item's name as a GDI word: the colour of its extra cards, with
// the pale green of one extra card darkened so that it reads on the light windows.
COLORREF ExtraCardTextColour(const SItemRecord& item);

// One step of a name's text from `pos`, never reaching `end`: a character (one or two
// bytes), or a charset tag while tags are on. Bytes 0: the rest is a character or a tag
// cut short by the end (a lone lead byte, '|' with fewer than two digits).
struct NameCharStep {
    int bytes;
    bool tag;
};
NameCharStep NameCharAt(const char* text, int pos, int end);

// The bytes of [text, text + length) that form whole characters and tags: what is cut
// short at the end is left out.
int WholeNameBytes(const char* text, int length);

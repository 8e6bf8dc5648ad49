// The installed faces, through fontconfig: families of a charset, the face a font name
// resolves to, and a face that has a given character.
#pragma once

#include <string>
#include <vector>

namespace platform::gdi {

struct FaceLocation {
    std::string file;
    int index = 0;
    std::string family; // the family name as installed (UTF-8)
};

// The fontconfig language of a charset ("ko" for HANGUL); empty for charsets that name
// no language (DEFAULT, SYMBOL).
const char* CharsetLanguage(int charset);

// Every family name (UTF-8) of the installed scalable fonts that cover the charset's
// language, each once, sorted; every family for a charset without a language.
std::vector<std::string> ListFamilies(int charset);

// The face for a font request: the named family when it is installed (names compared
// ignoring case), else the installed face fontconfig finds best for the name, weight,
// slant and the charset's language, one that covers the language when there is one.
bool MatchFace(const std::string& family, int charset, bool bold, bool italic, FaceLocation* face);

// An installed scalable face that has the character, preferring faces of the charset's
// language; false when none has it.
bool FindFaceForChar(char32_t character, int charset, bool bold, bool italic, FaceLocation* face);

// Forgets the remembered answers.
void ResetFaceCatalog();

} // namespace platform::gdi

/*
 * Finds font files through fontconfig for a family, charset, weight and slant, or for a single
 * character. MatchFace tries the installed fonts of the family itself first, then fontconfig's
 * substitutes, and gives up the language demand last. FindFaceForChar takes the first scalable
 * font with the character in fontconfig's order of preference and remembers the answer until
 * ResetFaceCatalog. Results are copied into a FaceLocation, so they outlast the patterns they were
 * read from.
 */
#include "platform/gdi/face_catalog.h"
#include "platform/win32/ascii_case.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace platform::gdi {
namespace {

FcConfig* Config() {
    static FcConfig* config = [] {
        FcInit();
        // The library keeps what it loaded until FcFini; no pattern of ours outlives a call.
        std::atexit(FcFini);
        return FcConfigGetCurrent();
    }();
    return config;
}

// All four fields take part in the order; leaving one out would let requests that differ in it
// share a remembered answer.
struct CharKey {
    char32_t character;
    int charset;
    bool bold;
    bool italic;
    bool operator<(const CharKey& other) const {
        return std::tie(character, charset, bold, italic) <
               std::tie(other.character, other.charset, other.bold, other.italic);
    }
};

// Remembered answers of FindFaceForChar (an empty file: no face has it).
std::map<CharKey, FaceLocation>& CharFaces() {
    // Allocated and never freed, so the map can still be used while other statics are destroyed at
    // exit.
    static auto* faces = new std::map<CharKey, FaceLocation>();
    return *faces;
}

bool HasFamily(FcPattern* font, const std::string& family) {
    FcChar8* name = nullptr;
    // A font can carry several family names, for instance one per language, so they are tried
    // until the index runs out.
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (platform::EqualIgnoringAsciiCase(family, reinterpret_cast<const char*>(name))) {
            return true;
        }
    }
    return false;
}

bool CoversLanguage(FcPattern* font, const char* language) {
    if (language[0] == '\0') {
        return true;
    }
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch) {
        return false;
    }
    // A font for the same language in another territory is accepted; only FcLangDifferentLang
    // counts as lacking it.
    return FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(language)) != FcLangDifferentLang;
}

bool IsScalable(FcPattern* font) {
    FcBool scalable = FcFalse;
    return FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable;
}

bool ReadLocation(FcPattern* font, FaceLocation* face) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
        return false;
    }
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    FcChar8* family = nullptr;
    face->file = reinterpret_cast<const char*>(file);
    face->index = index;
    face->family = FcPatternGetString(font, FC_FAMILY, 0, &family) == FcResultMatch
                       ? std::string(reinterpret_cast<const char*>(family))
                       : std::string();
    return true;
}

// A pattern for the request, with the configuration's substitutions applied.
FcPattern* MakePattern(const std::string& family, int charset, bool bold, bool italic) {
    // The caller must destroy the pattern. An empty family or a charset without a language is left
    // out, so it does not steer the match.
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty()) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    }
    const char* language = CharsetLanguage(charset);
    if (language[0] != '\0') {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    }
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // FcFontMatch and FcFontSort expect both substitutions to have been made: the configuration's
    // rules first, then the defaults for what is still open.
    FcConfigSubstitute(Config(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// The installed font of the family closest to the weight and slant.
bool FindInstalledFamily(const std::string& family, bool bold, bool italic, FaceLocation* face) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // The listed fonts carry only the properties named here, so whatever HasFamily, ReadLocation
    // or the score reads must be in this set.
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = FcFontList(Config(), pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (fonts == nullptr) {
        return false;
    }
    const int wantedWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    FcPattern* best = nullptr;
    int bestScore = 0;
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        if (!HasFamily(font, family)) {
            continue;
        }
        int weight = FC_WEIGHT_REGULAR;
        int slant = FC_SLANT_ROMAN;
        FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(font, FC_SLANT, 0, &slant);
        // The wrong slant costs 1000, far more than the gap between regular and bold. For an
        // upright bold request, an upright regular font scores |80 - 200| = 120 and an italic bold
        // one 1000, so the regular one wins. Any slant other than roman counts as italic.
        const int score = std::abs(weight - wantedWeight) + (((slant != FC_SLANT_ROMAN) != italic) ? 1000 : 0);
        FaceLocation candidate;
        if (!ReadLocation(font, &candidate)) {
            continue;
        }
        // Ties go to the lower file name and index, so the choice does not depend on scan order.
        if (best == nullptr || score < bestScore ||
            (score == bestScore && std::tie(candidate.file, candidate.index) < std::tie(face->file, face->index))) {
            best = font;
            bestScore = score;
            *face = candidate;
        }
    }
    FcFontSetDestroy(fonts);
    // The set is gone by now, so `best` is only compared with null. The face gets the name as
    // requested, even where the font's first family name is another.
    if (best != nullptr) {
        face->family = family;
    }
    return best != nullptr;
}

} // namespace

// Charsets outside the list give an empty text, which the callers take as no language demand, not
// as an error.
const char* CharsetLanguage(int charset) {
    switch (charset) {
    case 0: return "en";
    case 128: return "ja";
    case 129:
    case 130: return "ko";
    case 134: return "zh-cn";
    case 136: return "zh-tw";
    case 161: return "el";
    case 162: return "tr";
    case 163: return "vi";
    case 177: return "he";
    case 178: return "ar";
    case 186: return "lt";
    case 204: return "ru";
    case 222: return "th";
    case 238: return "pl";
    default: return "";
    }
}

std::vector<std::string> ListFamilies(int charset) {
    FcPattern* pattern = FcPatternCreate();
    const char* language = CharsetLanguage(charset);
    if (language[0] != '\0') {
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    }
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(Config(), pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // The set sorts the names and merges repeats: the regular and bold files of one family give
    // one entry.
    std::set<std::string> names;
    if (fonts != nullptr) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* name = nullptr;
            for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &name) == FcResultMatch; ++n) {
                names.insert(reinterpret_cast<const char*>(name));
            }
        }
        FcFontSetDestroy(fonts);
    }
    return std::vector<std::string>(names.begin(), names.end());
}

bool MatchFace(const std::string& family, int charset, bool bold, bool italic, FaceLocation* face) {
    // An installed family wins even if it lacks the charset's language, which is checked only for
    // the substitutes below.
    if (!family.empty() && FindInstalledFamily(family, bold, italic, face)) {
        return true;
    }
    FcPattern* pattern = MakePattern(family, charset, bold, italic);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(Config(), pattern, &result);
    const char* language = CharsetLanguage(charset);
    bool found = false;
    // FcFontMatch answers with the nearest font, however poor the fit, so scalability and language
    // are checked here.
    if (match != nullptr && IsScalable(match) && CoversLanguage(match, language)) {
        found = ReadLocation(match, face);
    }
    if (match != nullptr) {
        FcPatternDestroy(match);
    }
    if (!found) {
        // The best match lacks the language: take the best one that has it.
        FcFontSet* sorted = FcFontSort(Config(), pattern, FcFalse, nullptr, &result);
        if (sorted != nullptr) {
            for (int i = 0; i < sorted->nfont && !found; ++i) {
                FcPattern* font = sorted->fonts[i];
                if (IsScalable(font) && CoversLanguage(font, language)) {
                    found = ReadLocation(font, face);
                }
            }
            // No scalable font with the language gave a location: the first scalable one in order
            // of preference is taken instead.
            for (int i = 0; i < sorted->nfont && !found; ++i) {
                if (IsScalable(sorted->fonts[i])) {
                    found = ReadLocation(sorted->fonts[i], face);
                }
            }
            FcFontSetDestroy(sorted);
        }
    }
    FcPatternDestroy(pattern);
    return found;
}

bool FindFaceForChar(char32_t character, int charset, bool bold, bool italic, FaceLocation* face) {
    const CharKey key{character, charset, bold, italic};
    auto known = CharFaces().find(key);
    if (known != CharFaces().end()) {
        *face = known->second;
        // An empty file is a remembered miss; `face` has been overwritten in that case too.
        return !face->file.empty();
    }
    FcPattern* pattern = MakePattern(std::string(), charset, bold, italic);
    FcCharSet* wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    // The pattern holds its own reference to the character set, so this one can go at once.
    FcCharSetDestroy(wanted);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(Config(), pattern, FcFalse, nullptr, &result);
    FaceLocation found;
    if (sorted != nullptr) {
        for (int i = 0; i < sorted->nfont; ++i) {
            FcPattern* font = sorted->fonts[i];
            FcCharSet* chars = nullptr;
            // ReadLocation stands last, so `found` is filled only by a font that is scalable and
            // has the character.
            if (IsScalable(font) && FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) == FcResultMatch &&
                FcCharSetHasChar(chars, character) && ReadLocation(font, &found)) {
                break;
            }
            found = FaceLocation();
        }
        FcFontSetDestroy(sorted);
    }
    FcPatternDestroy(pattern);
    // Misses are stored as well, so a character that no font has is not searched for again under
    // the same key.
    CharFaces()[key] = found;
    *face = found;
    return !found.file.empty();
}

void ResetFaceCatalog() { CharFaces().clear(); }

} // namespace platform::gdi

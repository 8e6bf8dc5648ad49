/*
 * Turns the host's locale into Windows language ids and reads modifier keys from SDL.
 * GetKeyboardLayout and GetUserDefaultLangID take the same path: pick the locale variable, then
 * match it against the table. Nothing is cached, so each call reads the environment again.
 */
#include "platform/ime/input_language.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace platform::ime {
namespace {

struct LocaleLanguage {
    const char* prefix; // language, or language and region
    LANGID langId;
};

// Longer prefixes first, so a region entry wins over its language.
constexpr LocaleLanguage kLocales[] = {
    {"zh_TW", 0x0404}, {"zh_HK", 0x0C04}, {"zh_MO", 0x1404}, {"zh_SG", 0x1004}, {"zh", 0x0804}, {"pt_BR", 0x0416},
    {"pt", 0x0816},    {"es_CL", 0x340A}, {"es", 0x0C0A},    {"en_GB", 0x0809}, {"en", 0x0409}, {"ko", 0x0412},
    {"ja", 0x0411},    {"th", 0x041E},    {"de", 0x0407},    {"it", 0x0410},    {"tr", 0x041F}, {"ar", 0x0401},
    {"ru", 0x0419},    {"vi", 0x042A},    {"fr", 0x040C},    {"id", 0x0421},    {"ms", 0x043E}, {"fil", 0x0464},
    {"el", 0x0408},    {"he", 0x040D},    {"pl", 0x0415},    {"cs", 0x0405},    {"hu", 0x040E}, {"uk", 0x0422},
};

// The first variable that is set and not empty wins. The pointer belongs to the environment, so it
// should be used at once and not kept.
const char* CurrentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return "";
}

} // namespace

LANGID LangIdFromLocale(const char* locale) {
    if (locale == nullptr) {
        return 0x0409;
    }
    std::string name(locale);
    // The first match wins: "zh_CN.UTF-8" fails the regional entries and reaches "zh", giving
    // 0x0804. Names without an entry, such as "C", fall through to the default.
    for (const LocaleLanguage& entry : kLocales) {
        std::size_t length = std::strlen(entry.prefix);
        if (name.compare(0, length, entry.prefix) != 0) {
            continue;
        }
        // The prefix must end at a separator: "it" must not match "ita".
        char next = name.size() > length ? name[length] : '\0';
        if (next == '\0' || next == '_' || next == '.' || next == '@' || next == '-') {
            return entry.langId;
        }
    }
    return 0x0409;
}

bool IsModifierKeyHeld(int virtualKey) {
    SDL_Keymod mods = SDL_GetModState();
    switch (virtualKey) {
    // The SDL masks cover the left and right keys together.
    case 0x10: return (mods & KMOD_SHIFT) != 0;
    case 0x11: return (mods & KMOD_CTRL) != 0;
    default: return false;
    }
}

} // namespace platform::ime

HKL GetKeyboardLayout(DWORD) {
    LANGID langId = platform::ime::LangIdFromLocale(platform::ime::CurrentLocale());
    // The id fills both words, so 0x0412 gives 0x04120412.
    return reinterpret_cast<HKL>(static_cast<std::uintptr_t>(MAKELONG(langId, langId)));
}

LANGID GetUserDefaultLangID() { return platform::ime::LangIdFromLocale(platform::ime::CurrentLocale()); }

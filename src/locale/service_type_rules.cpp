#include "locale/service_type_rules.h"

#include "locale/client_info.h"

namespace {

// The substitution: letters rotate by 13 within their case, and 0xB0-0xBF swap their low
// four bits end for end (0xB0 <-> 0xBF). Both halves are their own inverse.
unsigned char Unscramble(unsigned char c) {
    if (c >= 'a' && c <= 'z') {
        return static_cast<unsigned char>('a' + (c - 'a' + 13) % 26);
    }
    if (c >= 'A' && c <= 'Z') {
        return static_cast<unsigned char>('A' + (c - 'A' + 13) % 26);
    }
    if (c >= 0xB0 && c <= 0xBF) {
        return static_cast<unsigned char>(0xB0 + (0x0F - (c - 0xB0)));
    }
    return c;
}

} // namespace

void UnscrambleText(std::string& text) {
    if (g_clientInfo.ServiceType != 0) {
        return;
    }
    for (char& c : text) {
        c = static_cast<char>(Unscramble(static_cast<unsigned char>(c)));
    }
}

bool IsSpecialActorId(unsigned int id) {
    if (g_clientInfo.ServiceType != 0) {
        return false;
    }
    return (id >= 2919549 && id <= 2919552) || id == 2919554;
}

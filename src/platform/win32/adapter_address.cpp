/*
 * Finds a hardware address by listing the network folder of Linux's sysfs, sorting the adapter
 * names and parsing each address file until one is usable.
 */
#include "platform/win32/adapter_address.h"

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace platform {

namespace {

constexpr char kNetFolder[] = "/sys/class/net";

// Two hex digits at most are read per part, so each value fits a byte. An all-zero address is
// written to out but still answers false.
bool ParseAddress(const std::string& text, std::uint8_t out[6]) {
    unsigned values[6] = {};
    if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x", &values[0], &values[1], &values[2], &values[3], &values[4],
                    &values[5]) != 6) {
        return false;
    }
    bool any = false;
    for (int i = 0; i < 6; ++i) {
        out[i] = static_cast<std::uint8_t>(values[i]);
        any = any || values[i] != 0;
    }
    return any;
}

} // namespace

bool GetAdapterAddress(std::uint8_t out[6]) {
    DIR* folder = opendir(kNetFolder);
    if (folder == nullptr) {
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && name != "lo") {
            names.push_back(name);
        }
    }
    closedir(folder);
    // readdir promises no order, so sorting keeps the choice stable. It compares characters:
    // "eth10" comes before "eth2".
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream file(std::string(kNetFolder) + "/" + name + "/address");
        std::string text;
        // An adapter whose address cannot be read or parsed is passed over.
        if (std::getline(file, text) && ParseAddress(text, out)) {
            return true;
        }
    }
    return false;
}

} // namespace platform

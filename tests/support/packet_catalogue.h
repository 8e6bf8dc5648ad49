// The shared catalogue of packet layouts, kept beside the repository.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace testsupport {

// The catalogue's path beside the source tree, or empty when it is not there.
inline std::filesystem::path FindPacketCatalogue(const std::filesystem::path& source) {
    for (const auto& candidate :
         {source / ".." / "shared" / "packets.tsv", source / ".." / ".." / "shared" / "packets.tsv"}) {
        if (std::filesystem::exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

// CI always lays the catalogue beside the checkout: there a missing one is a failure, not a skip.
inline bool PacketCatalogueRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

} // namespace testsupport

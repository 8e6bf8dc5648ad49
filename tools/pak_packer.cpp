// Packs a folder into a data archive.
//
//   tpak_pack [-k KIND] [-e EXT=KIND]... [-p PREFIX] <folder> <archive>
//
// Every file under the folder becomes an entry named PREFIX + its path below the
// folder, with "\" between the parts (PREFIX is "data\" unless given). KIND is one
// of stored, compressed, full, head, full-stored, head-stored; -k sets the default
// (compressed) and -e the kind of one extension (e.g. -e gnd=head).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/t_pak.h"
#include "platform/win32/path_map.h"
#include "t_pak_writer.h"

namespace {

// The result doubles as the exit status for bad arguments; failures while reading or writing exit
// with 1 instead.
int Usage() {
    std::fprintf(stderr, "usage: tpak_pack [-k KIND] [-e EXT=KIND]... [-p PREFIX] <folder> <archive>\n"
                         "kinds: stored, compressed, full, head, full-stored, head-stored\n");
    return 2;
}

// Changes only A to Z and ignores the locale, so the other bytes of a name stay as they are.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

bool ReadWhole(const std::filesystem::path& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    // An empty file sets the fail bit on buffer, not on in, so it still counts as read and gives
    // empty data.
    buffer << in.rdbuf();
    out = buffer.str();
    return static_cast<bool>(in) || in.eof();
}

} // namespace

int main(int argc, char** argv) {
    BYTE defaultFlags = TPAK_COMPRESSED;
    std::map<std::string, BYTE> byExtension;
    std::string prefix = "data\\";
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // An option that comes last without its value misses this branch and ends in the usage
        // message below.
        if ((arg == "-k" || arg == "-e" || arg == "-p") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "-k") {
                if (!ParseTPakEntryKind(value, &defaultFlags)) {
                    return Usage();
                }
            } else if (arg == "-e") {
                // Splits at the first "=" and normalises the extension the way the file loop does:
                // ".GND=head" is stored under "gnd". "=stored" is accepted too and applies to
                // files without an extension. A repeated extension takes the last kind given.
                std::size_t eq = value.find('=');
                BYTE flags = 0;
                if (eq == std::string::npos || !ParseTPakEntryKind(value.substr(eq + 1), &flags)) {
                    return Usage();
                }
                std::string ext = LowerAscii(value.substr(0, eq));
                if (!ext.empty() && ext[0] == '.') {
                    ext.erase(0, 1);
                }
                byExtension[ext] = flags;
            } else {
                prefix = value;
            }
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        return Usage();
    }
    std::filesystem::path folder(positional[0]);
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "tpak_pack: %s is not a folder\n", positional[0].c_str());
        return 1;
    }

    std::vector<std::filesystem::path> files;
    for (const auto& item : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (item.is_regular_file()) {
            files.push_back(item.path());
        }
    }
    // Directory iteration has no fixed order; sorting adds the same tree to the writer in the same
    // sequence each time.
    std::sort(files.begin(), files.end());

    CTPakWriter writer;
    for (const std::filesystem::path& file : files) {
        std::string relative = std::filesystem::relative(file, folder).generic_string();
        // A file at texture/a.BMP below the folder becomes texture\a.BMP. The prefix is put in
        // front exactly as given, so it has to bring its own trailing backslash.
        std::replace(relative.begin(), relative.end(), '/', '\\');
        std::string ext = LowerAscii(file.extension().string());
        if (!ext.empty()) {
            // extension() includes the dot, which the keys of byExtension do not have.
            ext.erase(0, 1);
        }
        auto rule = byExtension.find(ext);
        TPakWriterEntry entry;
        entry.name = prefix + platform::HostNameToGame(relative);
        entry.flags = rule != byExtension.end() ? rule->second : defaultFlags;
        // One unreadable file ends the run before WriteTo is given the archive path, so no archive
        // is written from a partial set of files.
        if (!ReadWhole(file, entry.data)) {
            std::fprintf(stderr, "tpak_pack: cannot read %s\n", file.string().c_str());
            return 1;
        }
        writer.Add(std::move(entry));
    }
    if (!writer.WriteTo(positional[1])) {
        std::fprintf(stderr, "tpak_pack: cannot write %s\n", positional[1].c_str());
        return 1;
    }
    std::printf("%zu entries written to %s\n", writer.GetCount(), positional[1].c_str());
    return 0;
}

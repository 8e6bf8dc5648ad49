// Writes sample maps, models, effect animations and layer-priority files in the
// client's formats, made from nothing but our own writers.
//
//   tmap_make map <folder> <name> <width> <height>
//       <folder>/<name>.gnd (version 1.9), <name>.gat (2 x 2 attribute cells per
//       ground cell) and <name>.rsw (version 2.0) naming both, with one model, one
//       sound and one effect; the model goes to <folder>/model/sample/crate.rsm.
//   tmap_make testmap <folder>
//       the maps of the world tests: <folder>/testmap.gnd, .gat and .rsw with their
//       models under <folder>/model/testmap/ and their images under <folder>/texture/.
//   tmap_make model <file.rsm> [cells]   a grid model of cells x cells squares
//   tmap_make anim <file.rsx> [frames]   a vertex-animated quad
//   tmap_make effect <file.str>          a one-layer effect animation
//   tmap_make imf <file.imf>             layer priorities for three layers
//   tmap_make samples <folder>           all of the above under <folder>/data
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win32/code_page.h"
#include "support/imf_writer.h"
#include "support/map_generator.h"
#include "support/rsm_writer.h"
#include "support/rsx_writer.h"
#include "support/str_writer.h"

using namespace testsupport;

namespace {

int Usage() {
    std::fprintf(stderr, "usage: tmap_make map <folder> <name> <width> <height>\n"
                         "       tmap_make testmap <folder>\n"
                         "       tmap_make model <file.rsm> [cells]\n"
                         "       tmap_make anim <file.rsx> [frames]\n"
                         "       tmap_make effect <file.str>\n"
                         "       tmap_make imf <file.imf>\n"
                         "       tmap_make samples <folder>\n");
    return 2;
}

bool Save(const std::filesystem::path& path, const std::string& bytes) {
    std::error_code error;
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path(), error);
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "tmap_make: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%s (%zu bytes)\n", path.string().c_str(), bytes.size());
    return true;
}

// Writes each file of a map under the folder ("\\" in a game path separates folders).
bool SaveMap(const std::filesystem::path& folder, const MapFiles& map) {
    for (const auto& [gamePath, bytes] : map.Write()) {
        // Game paths are in the Korean code page; host names are UTF-8.
        std::string relative = platform::ToUtf8(gamePath, 949);
        std::replace(relative.begin(), relative.end(), '\\', '/');
        if (!Save(folder / relative, bytes)) {
            return false;
        }
    }
    return true;
}

bool MakeMap(const std::filesystem::path& folder, const std::string& name, int width, int height) {
    return SaveMap(folder, MakeHillMap(name, width, height));
}

RsxFile MakeAnim(int frames) {
    RsxFile file;
    file.frameCount = frames;
    file.textures.push_back("effect\\glow.bmp");
    file.mainNode = "quad";
    RsxNode node;
    node.name = "quad";
    node.textures.push_back(0);
    for (int f = 0; f < frames; ++f) {
        float lift = static_cast<float>(f);
        node.frames.push_back({{0.0f, lift, 0.0f}, {1.0f, lift, 0.0f}, {0.0f, lift, 1.0f}, {1.0f, lift, 1.0f}});
    }
    node.texVertexSets.push_back({{0, 0.0f, 0.0f}, {0, 1.0f, 0.0f}, {0, 0.0f, 1.0f}, {0, 1.0f, 1.0f}});
    RsmFace a;
    a.vertex[0] = a.texVertex[0] = 0;
    a.vertex[1] = a.texVertex[1] = 2;
    a.vertex[2] = a.texVertex[2] = 1;
    RsmFace b;
    b.vertex[0] = b.texVertex[0] = 1;
    b.vertex[1] = b.texVertex[1] = 2;
    b.vertex[2] = b.texVertex[2] = 3;
    node.faces = {a, b};
    file.nodes.push_back(node);
    return file;
}

StrFile MakeEffect() {
    StrFile file;
    StrLayer layer;
    layer.textures = {"sample\\spark01", "sample\\spark02.bmp"};
    StrKey first;
    StrKey last;
    last.frame = 30;
    last.color[3] = 0.0f;
    last.texIndex = 1.0f;
    layer.keys = {first, last};
    file.layers.push_back(layer);
    return file;
}

ImfFile MakeImf() {
    ImfFile file;
    // Body, head and headgear; in action 1 the head is drawn before the body.
    for (int layer = 0; layer < 3; ++layer) {
        std::vector<std::vector<ImfMotion>> actions;
        for (int action = 0; action < 2; ++action) {
            int priority = action == 1 && layer < 2 ? 1 - layer : layer;
            actions.push_back({{priority, 0, -layer * 2}, {priority, 1, -layer * 2}});
        }
        file.layers.push_back(actions);
    }
    return file;
}

int ToCount(const char* text, int fallback) {
    if (text == nullptr) {
        return fallback;
    }
    int value = std::atoi(text);
    return value > 0 ? value : -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    std::string command = argv[1];
    std::filesystem::path target = argv[2];
    bool ok = false;
    if (command == "map" && argc == 6) {
        int width = ToCount(argv[4], 0);
        int height = ToCount(argv[5], 0);
        if (width <= 0 || height <= 0 || width > 1024 || height > 1024) {
            return Usage();
        }
        ok = MakeMap(target, argv[3], width, height);
    } else if (command == "testmap" && argc == 3) {
        ok = SaveMap(target, MakeTestmap());
    } else if (command == "model" && argc <= 4) {
        int cells = ToCount(argc == 4 ? argv[3] : nullptr, 4);
        if (cells <= 0 || cells > 180) { // vertex indices are 16-bit
            return Usage();
        }
        ok = Save(target, WriteRsm(MakeGridRsm(cells, 5)));
    } else if (command == "anim" && argc <= 4) {
        int frames = ToCount(argc == 4 ? argv[3] : nullptr, 8);
        if (frames <= 0) {
            return Usage();
        }
        ok = Save(target, WriteRsx(MakeAnim(frames)));
    } else if (command == "effect" && argc == 3) {
        ok = Save(target, WriteStr(MakeEffect()));
    } else if (command == "imf" && argc == 3) {
        ok = Save(target, WriteImf(MakeImf()));
    } else if (command == "samples" && argc == 3) {
        std::filesystem::path data = target / "data";
        ok = MakeMap(data, "meadow", 16, 16) && SaveMap(data, MakeTestmap()) &&
             Save(data / "model" / "sample" / "pulse.rsx", WriteRsx(MakeAnim(8))) &&
             Save(data / "texture" / "effect" / "sample.str", WriteStr(MakeEffect())) &&
             Save(data / "imf" / "sample.imf", WriteImf(MakeImf()));
    } else {
        return Usage();
    }
    return ok ? 0 : 1;
}

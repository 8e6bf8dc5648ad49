// Draws every window on the demo folder: tgallery <output folder> [width height]
// writes one PNG per window, contact_sheet.png and report.txt into the folder (the demo
// folder it draws on is made in <output folder>/demo).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "gallery_sheet.h"
#include "window_gallery.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s <output folder> [width height]\n", argv[0]);
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 1024;
    const int height = argc == 4 ? std::atoi(argv[3]) : 768;
    std::error_code failed;
    const std::string folder = std::filesystem::absolute(argv[1], failed).string();
    std::filesystem::create_directories(folder, failed);
    std::vector<gallery::WindowShot> shots;
    std::string error;
    if (!gallery::DrawEveryWindow(folder + "/demo", width, height, &shots, &error) ||
        !gallery::WriteGallery(folder, shots, width, height, &error)) {
        std::fprintf(stderr, "gallery: %s\n", error.c_str());
        return 1;
    }
    int lacking = 0;
    for (const gallery::WindowShot& shot : shots) {
        lacking += shot.missingFiles.empty() && shot.missingTexts.empty() ? 0 : 1;
    }
    std::printf("gallery: %zu windows drawn into %s (%d lack pictures or texts: see report.txt)\n", shots.size(),
                folder.c_str(), lacking);
    return 0;
}

#include "demo/demo_images.h"

#include <cstdint>

#include "image_writer.h"
#include "locale/ui_path.h"

namespace demo {

namespace {

// A width x height fill with a one-pixel border a shade darker.
std::string Panel(int width, int height, std::uint32_t fill) {
    const std::uint32_t edge = 0xFF000000 | ((fill >> 1) & 0x7F7F7F);
    std::vector<DWORD> pixels(static_cast<std::size_t>(width * height), fill);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                pixels[static_cast<std::size_t>(y * width + x)] = edge;
            }
        }
    }
    return WriteBmp24(width, height, pixels);
}

std::string UIPath(const std::string& rest) { return std::string(kUIFolder) + rest; }

} // namespace

void AddInterfaceImages(std::vector<DemoFile>& files) {
    files.emplace_back(UIPath("bgi_temp.bmp"), Panel(800, 600, 0xFF3C5A46));
}

} // namespace demo

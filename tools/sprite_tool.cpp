// Makes sprite, palette, action and emblem files from ordinary images:
//   sprite_tool pal <8-bit.bmp> <out.pal>          the bitmap's palette
//   sprite_tool spr <out.spr> <image>...           8-bit .bmp files become palette images
//                                                  (palette of the first), 32-bit .tga
//                                                  files 32-bit images
//   sprite_tool act <in.spr> <out.act> [delay]     one action showing each palette image
//                                                  in turn, centred on the origin
//   sprite_tool ebm <24x24.bmp> <out.ebm>          a guild emblem
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <strings.h>
#include <vector>

#include "graphics/formats/bitmap_decode.h"
#include "image_writer.h"
#include "platform/io/byte_reader.h"
#include "sprite_writer.h"

namespace {

// Binary mode keeps the bytes and their count exact, which the offset arithmetic of the format
// readers relies on. An empty file succeeds with an empty string and is left to those readers to
// refuse.
bool ReadFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        return false;
    }
    std::stringstream content;
    content << in.rdbuf();
    *bytes = content.str();
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // One test after the write also covers a failed open, since writing to a stream that did not
    // open leaves it in the failed state.
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool EndsWith(const std::string& text, const char* end) {
    const std::size_t n = std::strlen(end);
    // The length test comes first so that a name shorter than the ending never moves the pointer
    // before its start. Case is ignored, so IMAGE.TGA counts as .tga.
    return text.size() >= n && strcasecmp(text.c_str() + text.size() - n, end) == 0;
}

struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<BYTE> indices; // rows top to bottom
    // Four bytes per colour: red, green, blue and one that ReadIndexedBmp leaves at zero, as it
    // does the entries beyond the bitmap's own colours.
    RawPalette palette{};
};

// An uncompressed 8-bit Windows bitmap as indices and palette.
bool ReadIndexedBmp(const std::string& bytes, IndexedImage* image) {
    CByteReader r(bytes.data(), bytes.size());
    r.Seek(10);
    const std::uint32_t offset = r.U32();
    r.Seek(18);
    const std::int32_t width = r.I32();
    const std::int32_t storedHeight = r.I32();
    r.Seek(28);
    const WORD bits = r.U16();
    const std::uint32_t compression = r.U32();
    r.Seek(46);
    std::uint32_t colours = r.U32();
    // The header reads are checked together here, before any value is used. The limit of 256
    // colours also keeps the palette loop below inside the palette.
    if (!r.Ok() || bytes.compare(0, 2, "BM") != 0 || bits != 8 || compression != 0 || width <= 0 || storedHeight == 0 ||
        colours > 256) {
        return false;
    }
    // In a bitmap header a colour count of 0 means the full table, 256 entries at 8 bits.
    colours = colours == 0 ? 256 : colours;
    const int height = storedHeight < 0 ? -storedHeight : storedHeight;
    // Bitmap rows are padded to a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8, and
    // a width of 8 stays 8.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 3) & ~std::size_t{3};
    // The loops below read straight from the buffer without the reader's checks, so both the
    // colour table and the last padded row must be shown to fit first.
    if (54 + colours * 4 > bytes.size() || offset + rowBytes * static_cast<std::size_t>(height) > bytes.size()) {
        return false;
    }
    for (std::uint32_t i = 0; i < colours; ++i) {
        const auto* p = reinterpret_cast<const BYTE*>(bytes.data()) + 54 + i * 4;
        // The file stores blue, green, red; the palette wants red first.
        image->palette[i * 4] = p[2];
        image->palette[i * 4 + 1] = p[1];
        image->palette[i * 4 + 2] = p[0];
    }
    image->width = width;
    image->height = height;
    image->indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) {
        // A positive height means the rows are stored bottom up: with height 3, stored row 0 lands
        // in row 2. A negative height marks a bitmap already stored top down.
        const int row = storedHeight < 0 ? i : height - 1 - i;
        // Steps by rowBytes in the file but copies only width bytes, so the padding is dropped and
        // the indices end up tightly packed.
        std::memcpy(image->indices.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width),
                    bytes.data() + offset + static_cast<std::size_t>(i) * rowBytes, static_cast<std::size_t>(width));
    }
    return true;
}

int MakePal(const std::string& in, const std::string& out) {
    std::string bytes;
    IndexedImage image;
    if (!ReadFile(in, &bytes) || !ReadIndexedBmp(bytes, &image)) {
        std::fprintf(stderr, "%s is not an 8-bit bitmap\n", in.c_str());
        return 1;
    }
    return WriteFile(out, WritePal(image.palette)) ? 0 : 1;
}

// Images are added in argument order. The output is written only after the last one, so an
// unreadable or unsuitable input ends the run without touching the output file.
int MakeSpr(const std::string& out, const std::vector<std::string>& inputs) {
    CSprWriter writer(0x201);
    bool havePalette = false;
    for (const std::string& in : inputs) {
        std::string bytes;
        if (!ReadFile(in, &bytes)) {
            return 1;
        }
        // The extension alone picks the decoder; a name that does not end in .tga is read as an
        // 8-bit bitmap.
        if (EndsWith(in, ".tga")) {
            CDecodedImage image;
            if (!DecodeTga(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), &image)) {
                std::fprintf(stderr, "%s is not a 24- or 32-bit Targa image\n", in.c_str());
                return 1;
            }
            writer.Add32BitImage(image.width, image.height, image.pixels);
            continue;
        }
        IndexedImage image;
        if (!ReadIndexedBmp(bytes, &image)) {
            std::fprintf(stderr, "%s is not an 8-bit bitmap\n", in.c_str());
            return 1;
        }
        // Later bitmaps contribute only their indices, so they must have been drawn with the first
        // one's palette to keep their colours. Targa images before the first bitmap do not count.
        if (!havePalette) {
            writer.SetPalette(image.palette);
            havePalette = true;
        }
        writer.AddPaletteImage(image.width, image.height, image.indices);
    }
    return WriteFile(out, writer.Write()) ? 0 : 1;
}

int MakeAct(const std::string& in, const std::string& out, float delay) {
    std::string bytes;
    if (!ReadFile(in, &bytes)) {
        return 1;
    }
    CByteReader r(bytes.data(), bytes.size());
    r.Skip(2);
    const WORD version = r.U16();
    const WORD count = r.U16();
    // From 0x200 on, another 16-bit field follows the count; it has to be read past for the first
    // image's width to be found.
    if (version >= 0x200) {
        r.U16();
    }
    CActWriterFile file;
    file.version = 0x205;
    file.actions.emplace_back();
    // One delay for the one action: the two lists run in parallel.
    file.delays.push_back(delay);
    for (WORD i = 0; i < count; ++i) {
        const int width = r.U16();
        const int height = r.U16();
        // Pixels are stepped over, as only the sizes matter here. From 0x201 the data is preceded
        // by its 16-bit length, read inside this expression; before that it is one byte per pixel,
        // so 10 x 20 skips 200 bytes.
        r.Skip(version >= 0x201 ? r.U16() : static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        CActWriterMotion motion;
        CActWriterClip clip;
        clip.clip.spriteIndex = i;
        // Stored from the image's top-left corner: half the size puts its centre on the origin.
        clip.clip.x = width / 2 + width % 2;
        // Odd sizes round up, for x and y alike: 25 gives 12 + 1 = 13, while 24 gives 12.
        clip.clip.y = height / 2 + height % 2;
        clip.imageWidth = width;
        clip.imageHeight = height;
        motion.clips.push_back(clip);
        // Each image becomes a motion of its own with a single clip, which is what makes the
        // action show them one after another.
        file.actions[0].push_back(motion);
    }
    // Checked after the loop, so that a file ending partway through its images is refused too;
    // nothing has been written by then.
    if (!r.Ok() || bytes.compare(0, 2, "SP") != 0) {
        std::fprintf(stderr, "%s is not a sprite file\n", in.c_str());
        return 1;
    }
    return WriteFile(out, WriteAct(file)) ? 0 : 1;
}

int MakeEbm(const std::string& in, const std::string& out) {
    std::string bytes;
    if (!ReadFile(in, &bytes)) {
        return 1;
    }
    CDecodedImage image;
    // The decoded pixels are not used: decoding only proves that the bitmap is readable, and
    // WriteEbm is given the file's original bytes.
    if (!DecodeBmp(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size(), true, &image)) {
        std::fprintf(stderr, "%s is not a 24 x 24 bitmap of 8 or 24 bits\n", in.c_str());
        return 1;
    }
    const std::string ebm = WriteEbm(bytes);
    // An empty result from WriteEbm counts as failure, and the output file is then not created.
    return !ebm.empty() && WriteFile(out, ebm) ? 0 : 1;
}

int Usage() {
    std::fputs("usage: sprite_tool pal <8-bit.bmp> <out.pal>\n"
               "       sprite_tool spr <out.spr> <image.bmp|image.tga>...\n"
               "       sprite_tool act <in.spr> <out.act> [delay]\n"
               "       sprite_tool ebm <24x24.bmp> <out.ebm>\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Each command needs at least two operands, so argv[2] and argv[3] can be used below without
    // further tests. Exit codes are 0 for success, 1 for a failed conversion and 2 for wrong
    // usage.
    if (argc < 4) {
        return Usage();
    }
    const std::string command = argv[1];
    if (command == "pal" && argc == 4) {
        return MakePal(argv[2], argv[3]);
    }
    if (command == "spr") {
        // Here the output comes first, unlike in the other commands, because the rest of the line
        // is an open-ended list of images.
        return MakeSpr(argv[2], std::vector<std::string>(argv + 3, argv + argc));
    }
    if (command == "act" && argc <= 5) {
        return MakeAct(argv[2], argv[3], argc == 5 ? static_cast<float>(std::atof(argv[4])) : 4.0f);
    }
    if (command == "ebm" && argc == 4) {
        return MakeEbm(argv[2], argv[3]);
    }
    return Usage();
}

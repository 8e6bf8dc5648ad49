// Writes a seed corpus for each fuzz target, made by our writers:
//   fuzz_seeds <folder>  ->  <folder>/spr, pal, act, rma, bitmap, emblem, draw_motion, tpak,
//                            packet_framing, packet_dispatch, item_chunks, item_link
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/t_pak.h"
#include "graphics/formats/spr_rle.h"
#include "image_writer.h"
#include "platform/jpeg/jpeg_file.h"
#include "sprite_writer.h"
#include "t_pak_writer.h"

namespace {

std::filesystem::path g_root;

void Seed(const char* target, const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder = g_root / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

std::vector<DWORD> Pattern(int width, int height) {
    std::vector<DWORD> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(0xFF000000u | static_cast<DWORD>(i * 0x10305));
    }
    return pixels;
}

void SpriteSeeds() {
    const std::vector<BYTE> indices = {1, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 4};
    for (WORD version : {WORD{0x100}, WORD{0x101}, WORD{0x200}, WORD{0x201}}) {
        CSprWriter writer(version);
        writer.AddPaletteImage(4, 3, indices);
        writer.AddPaletteImage(2, 1, {7, 0});
        writer.Add32BitImage(2, 2, Pattern(2, 2));
        Seed("spr", "v" + std::to_string(version) + ".spr", writer.Write());
    }
    // Streams that miss pixels or pass the image still load.
    CSprWriter loose(0x201);
    loose.AddEncodedImage(4, 3, {1, 0, 3});
    loose.AddEncodedImage(2, 1, {7, 0, 9, 5});
    Seed("spr", "loose.spr", loose.Write());
    RawPalette palette{};
    palette[4] = 255;
    Seed("pal", "palette.pal", WritePal(palette));
    for (WORD version : {WORD{0x100}, WORD{0x200}, WORD{0x201}, WORD{0x203}, WORD{0x204}, WORD{0x205}}) {
        CActWriterFile file;
        file.version = version;
        CActWriterMotion motion;
        CActWriterClip clip;
        clip.clip.spriteIndex = 0;
        clip.imageWidth = 4;
        clip.imageHeight = 3;
        motion.clips = {clip, clip};
        motion.anchors = {{1, 2, 3}};
        motion.eventId = 0;
        file.actions = {{motion, motion}, {}};
        file.events = {"atk"};
        Seed("act", "v" + std::to_string(version) + ".act", WriteAct(file));
    }
    Seed("rma", "model.rma", "#rsxname a.rsx\n#action 2 4 0 1 5 6\n#interiorzoom 1.5\n#interiorframes 1 2\n");
    std::string motion = {4, 3, 100, 100, 0, 0};
    for (BYTE b : EncodeSprRle(indices.data(), indices.size())) {
        motion += static_cast<char>(b);
    }
    Seed("draw_motion", "image", motion);
}

void ImageSeeds() {
    const std::vector<DWORD> pixels = Pattern(5, 3);
    Seed("bitmap", "24.bmp", std::string(1, '\0') + WriteBmp24(5, 3, pixels));
    std::vector<BYTE> indices(15, 2);
    Seed("bitmap", "8.bmp", std::string(1, '\0') + WriteBmp8(5, 3, indices, pixels));
    Seed("bitmap", "disguised.bmp", std::string(1, '\0') + WriteDisguisedBmp24(5, 3, pixels));
    CTgaWriterOptions runLength;
    runLength.runLength = true;
    Seed("bitmap", "plain.tga", std::string(1, '\1') + WriteTga(5, 3, pixels));
    Seed("bitmap", "packed.tga", std::string(1, '\1') + WriteTga(5, 3, pixels, runLength));
    CTgaWriterOptions topDown;
    topDown.topDown = true;
    Seed("bitmap", "top_down.tga", std::string(1, '\1') + WriteTga(5, 3, pixels, topDown));
    std::vector<BYTE> bgr(16 * 8 * 3);
    for (std::size_t i = 0; i < bgr.size(); ++i) {
        bgr[i] = static_cast<BYTE>(i * 5);
    }
    const std::filesystem::path jpeg = g_root / "seed.jpg";
    if (platform::jpeg::WriteBgrFile(jpeg.string(), bgr.data(), 16, 8, 48)) {
        std::ifstream in(jpeg, std::ios::binary);
        Seed("bitmap", "photo.jpg", std::string(1, '\2') + std::string(std::istreambuf_iterator<char>(in), {}));
        std::filesystem::remove(jpeg);
    }
    Seed("emblem", "emblem.ebm", WriteEbm(WriteBmp24(24, 24, Pattern(24, 24))));
}

void ArchiveSeeds() {
    const BYTE kinds[] = {0,
                          TPAK_COMPRESSED,
                          TPAK_CIPHERED,
                          TPAK_COMPRESSED | TPAK_CIPHERED,
                          TPAK_HEAD_CIPHERED,
                          TPAK_COMPRESSED | TPAK_HEAD_CIPHERED};
    for (bool tableFirst : {false, true}) {
        CTPakWriter writer;
        writer.SetTableFirst(tableFirst);
        for (BYTE flags : kinds) {
            const std::string name = "data\\kind" + std::to_string(flags) + ".txt";
            writer.Add(name, std::string(40 + flags * 7, static_cast<char>('a' + flags)) + name, flags);
        }
        Seed("tpak", tableFirst ? "table_first.tpa" : "table_last.tpa", writer.Build());
    }
    CTPakWriter single;
    single.Add("data\\sprite\\a.spr", "sprite", TPAK_COMPRESSED);
    Seed("tpak", "single.tpa", single.Build());
}

// Steps of the framing target: 0 arrive, 1 take, 2 raw read, 3 put back.
std::string Arrive(const std::string& bytes) {
    std::string step;
    for (std::size_t at = 0; at < bytes.size(); at += 256) {
        const std::string part = bytes.substr(at, 256);
        step += '\0';
        step += static_cast<char>(part.size() - 1);
        step += part;
    }
    return step;
}

std::string Packet(int id, const std::string& body, bool variable) {
    std::string packet{static_cast<char>(id & 0xFF), static_cast<char>(id >> 8)};
    if (variable) {
        const std::size_t length = body.size() + 4;
        packet += static_cast<char>(length & 0xFF);
        packet += static_cast<char>(length >> 8);
    }
    return packet + body;
}

void FramingSeeds() {
    const std::string take(1, '\1');
    const std::string enter = Packet(0x73, std::string(9, 'e'), false); // fixed, 11 bytes
    const std::string chat = Packet(0x8D, "\1\2\3\4hello", true);       // variable
    const std::string unknown = Packet(0x8AE, "unlisted", true);        // not in the table
    Seed("packet_framing", "whole", Arrive(enter + chat + unknown) + take);
    Seed("packet_framing", "split",
         Arrive(enter.substr(0, 1)) + take + Arrive(enter.substr(1) + chat.substr(0, 3)) + take +
             Arrive(chat.substr(3)) + take);
    Seed("packet_framing", "raw",
         Arrive(chat) + std::string("\2\4", 2) + std::string("\6\x7F", 2) + std::string("\3\3", 2) + chat.substr(0, 4) +
             take);
    Seed("packet_framing", "short_length", Arrive(Packet(0x8D, "", true).substr(0, 2) + std::string("\2\0", 2)) + take);
    Seed("packet_framing", "long", Arrive(Packet(0x8D, std::string(1000, 'x'), true)) + take);
}

// One dispatch step: the row picked by its index in the routing table, the length, the
// source, then the bytes after the id.
std::string DispatchStep(unsigned row, unsigned length, bool replay, const std::string& body) {
    std::string step;
    for (unsigned byte : {row, row >> 8, length, length >> 8}) {
        step += static_cast<char>(byte & 0xFF);
    }
    step += static_cast<char>(replay ? 1 : 0);
    return step + body.substr(0, length >= 2 ? length - 2 : 0);
}

void DispatchSeeds() {
    // Rows 0 (a fixed id), 6 (a variable id) and an inline row, at and around their lengths.
    Seed("packet_dispatch", "mixed",
         DispatchStep(0, 11, false, std::string(9, 'a')) + DispatchStep(6, 60, false, std::string(58, 'b')) +
             DispatchStep(6, 3, true, "c") + DispatchStep(500, 2, false, ""));
    std::string all;
    for (unsigned row = 0; row < 694; ++row) {
        all += DispatchStep(row, 70, (row & 1) != 0, std::string(68, static_cast<char>(row)));
    }
    Seed("packet_dispatch", "every_row", all);
}

// One snapshot chunk: a 16-bit tag, a 32-bit length, the data.
std::string ItemChunk(unsigned tag, const std::string& data) {
    const auto length = static_cast<unsigned>(data.size());
    std::string chunk;
    for (unsigned byte : {tag, tag >> 8, length, length >> 8, length >> 16, length >> 24}) {
        chunk += static_cast<char>(byte & 0xFF);
    }
    return chunk + data;
}

void ItemChunkSeeds() {
    const std::string number("\x07\0\0\0", 4);
    std::string record = ItemChunk(281, "");
    for (unsigned tag = 283; tag <= 298; ++tag) {
        record += ItemChunk(tag, tag == 290 ? number + number + number + number : tag == 292 ? "Name" : number);
    }
    Seed("item_chunks", "whole", record + ItemChunk(282, ""));
    Seed("item_chunks", "no_end", ItemChunk(281, "") + ItemChunk(292, std::string(300, 'n')));
}

// The three worked item-link codes.
void ItemLinkSeeds() {
    Seed("item_link", "refined", "000021jn%07&00)00)00)00");
    Seed("item_link", "plain", "0000008g&00)00)00)00)00");
    Seed("item_link", "carded", "000021jn&00)12x)00)00)00+01,00-05");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: fuzz_seeds <folder>\n", stderr);
        return 2;
    }
    g_root = argv[1];
    SpriteSeeds();
    ImageSeeds();
    ArchiveSeeds();
    FramingSeeds();
    DispatchSeeds();
    ItemChunkSeeds();
    ItemLinkSeeds();
    return 0;
}

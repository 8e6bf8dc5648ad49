// Writes a seed corpus for each fuzz target, made by our writers:
//   fuzz_seeds <folder>  ->  <folder>/spr, pal, act, rma, bitmap, emblem, draw_motion, tpak,
//                            packet_framing, packet_dispatch, item_chunks, item_link,
//                            login_dispatch, replay, replay_dispatch, live_dispatch,
//                            client_info, msg_table, item_text_tables, tokenizer, lua_chunk,
//                            skeletal_model, workbook, entry_queue_binary
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "entry_queue_binary.h"
#include "foundation/t_pak.h"
#include "graphics/formats/spr_rle.h"
#include "image_writer.h"
#include "lua_chunk_fixture.h"
#include "modes/replay/replay_mgr.h"
#include "net/connection.h"
#include "net/packet_length_table.h"
#include "packets/dispatch/game_packet_routes.h"
#include "support/game_routes.h"
#include "platform/jpeg/jpeg_file.h"
#include "platform/xls/biff8_writer.h"
#include "platform/xls/compound_file.h"
#include "skeletal_model_writer.h"
#include "sprite_writer.h"
#include "t_pak_writer.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

// Builds small sample inputs, well-formed ones and deliberately damaged ones, and writes each as
// one file in its target's folder. The seed functions assemble strings of bytes and pass them to
// Seed, which places them under this root, so main sets it before the first of them runs. The step
// helpers lay out bytes the way the matching target reads them back, and the login and replay
// seeds share TablePacket. The replay and navigation seeds also drive global managers, which they
// destroy or reset when done.
std::filesystem::path g_root;

// Creates the target's folder on first use. Binary mode matters: text mode could turn the line
// ends inside the bytes into others. A second seed of the same target and name replaces the first.
void Seed(const char* target, const std::string& name, const std::string& bytes) {
    const std::filesystem::path folder = g_root / target;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary) << bytes;
}

// Each step adds 1, 3 and 5 to the three low bytes, so pixel 2 is 0xFF02060A and neighbours differ
// in every channel. In the 24 by 24 image the product outgrows 24 bits, but the top byte is
// already full, so alpha stays 0xFF.
std::vector<DWORD> Pattern(int width, int height) {
    std::vector<DWORD> pixels;
    for (int i = 0; i < width * height; ++i) {
        pixels.push_back(0xFF000000u | static_cast<DWORD>(i * 0x10305));
    }
    return pixels;
}

void SpriteSeeds() {
    // Twelve indexes for a 4 by 3 image, with runs of three, one and four zeros to give the
    // run-length encoding something to pack.
    const std::vector<BYTE> indices = {1, 0, 0, 0, 2, 0, 3, 0, 0, 0, 0, 4};
    // The version goes into the file name in decimal: 0x201 becomes v513.spr.
    for (WORD version : {WORD{0x100}, WORD{0x101}, WORD{0x200}, WORD{0x201}}) {
        CSprWriter writer(version);
        writer.AddPaletteImage(4, 3, indices);
        writer.AddPaletteImage(2, 1, {7, 0});
        writer.Add32BitImage(2, 2, Pattern(2, 2));
        Seed("spr", "v" + std::to_string(version) + ".spr", writer.Write());
    }
    // Streams that miss pixels or pass the image still load.
    CSprWriter loose(0x201);
    // A 0 starts a run and the next byte is its length, so this stream gives 1 + 3 = 4 of the 12
    // pixels.
    loose.AddEncodedImage(4, 3, {1, 0, 3});
    // One pixel, nine zeros and one more pixel make 11 for an image of only 2.
    loose.AddEncodedImage(2, 1, {7, 0, 9, 5});
    Seed("spr", "loose.spr", loose.Write());
    RawPalette palette{};
    palette[4] = 255;
    Seed("pal", "palette.pal", WritePal(palette));
    // The same motions are written in each version, so the seeds differ only in what the writer
    // does with the version.
    for (WORD version : {WORD{0x100}, WORD{0x200}, WORD{0x201}, WORD{0x203}, WORD{0x204}, WORD{0x205}}) {
        CActWriterFile file;
        file.version = version;
        CActWriterMotion motion;
        CActWriterClip clip;
        clip.clip.spriteIndex = 0;
        // The size matches the first palette image of the sprite seeds, which is also 4 by 3.
        clip.imageWidth = 4;
        clip.imageHeight = 3;
        motion.clips = {clip, clip};
        motion.anchors = {{1, 2, 3}};
        // Event 0 is the only entry of the list set below, so the id is in range.
        motion.eventId = 0;
        // The first action holds two equal motions of two clips each; the second holds none, which
        // covers an action without motions.
        file.actions = {{motion, motion}, {}};
        file.events = {"atk"};
        Seed("act", "v" + std::to_string(version) + ".act", WriteAct(file));
    }
    Seed("rma", "model.rma", "#rsxname a.rsx\n#action 2 4 0 1 5 6\n#interiorzoom 1.5\n#interiorframes 1 2\n");
    // The first two bytes are the width and height of the image whose encoded indexes follow, so
    // they must agree with the twelve indexes above.
    std::string motion = {4, 3, 100, 100, 0, 0};
    for (BYTE b : EncodeSprRle(indices.data(), indices.size())) {
        motion += static_cast<char>(b);
    }
    Seed("draw_motion", "image", motion);
}

void ImageSeeds() {
    const std::vector<DWORD> pixels = Pattern(5, 3);
    // The first byte of a bitmap seed tells the kinds apart: 0 for BMP, 1 for TGA, 2 for JPEG. It
    // is built with a count because a "\0" literal would convert to an empty string. The width of
    // 5 is chosen well for BMP: a row of 15 bytes is padded to 16.
    Seed("bitmap", "24.bmp", std::string(1, '\0') + WriteBmp24(5, 3, pixels));
    // One byte for each of the 5 * 3 pixels, all index 2, which lies inside the 15 colours passed
    // as the palette.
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
        // The cast wraps the value at 256: byte 51 is 255 and byte 52 is 4.
        bgr[i] = static_cast<BYTE>(i * 5);
    }
    // The JPEG writer takes a path and not a buffer, so the picture passes through a file in the
    // root. If writing fails, there is just no photo seed. The last argument, 48, is the row
    // length in bytes: 16 pixels of 3.
    const std::filesystem::path jpeg = g_root / "seed.jpg";
    if (platform::jpeg::WriteBgrFile(jpeg.string(), bgr.data(), 16, 8, 48)) {
        std::ifstream in(jpeg, std::ios::binary);
        Seed("bitmap", "photo.jpg", std::string(1, '\2') + std::string(std::istreambuf_iterator<char>(in), {}));
        std::filesystem::remove(jpeg);
    }
    Seed("emblem", "emblem.ebm", WriteEbm(WriteBmp24(24, 24, Pattern(24, 24))));
}

// Writes every listed mix of compression and ciphering into one archive, once with the file table
// first and once with it last, and then an archive with a single entry.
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
            // Length and letter follow from the flags, so a mixed-up entry shows in its content.
            // Flags 0 give 40 times 'a' and the 14 characters of the name, 54 bytes in all. The
            // long run of one letter also gives the compressed kinds something to shrink.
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
    // A step's count byte n stands for n + 1 bytes, so one step carries 1 to 256. 300 bytes become
    // a step of 256 (count byte 0xFF) and one of 44 (0x2B); an empty string gives no step, as a
    // length of 0 cannot be expressed.
    for (std::size_t at = 0; at < bytes.size(); at += 256) {
        const std::string part = bytes.substr(at, 256);
        step += '\0';
        step += static_cast<char>(part.size() - 1);
        step += part;
    }
    return step;
}

// The id goes in low byte first. A variable packet then carries its length, which counts the four
// header bytes too: a body of 9 gives 13. A fixed packet has no such field, so the caller must
// pass a body of exactly the right size.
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
    // The first cut falls inside the id, so the first take finds nothing. The second cut leaves
    // three bytes of the chat packet, its id and half its length field, so that take yields only
    // the fixed packet. The last take gets the chat packet.
    Seed("packet_framing", "split",
         Arrive(enter.substr(0, 1)) + take + Arrive(enter.substr(1) + chat.substr(0, 3)) + take +
             Arrive(chat.substr(3)) + take);
    // Reads the four header bytes raw, then asks for all of 127 bytes with only 9 left, which must
    // return nothing. The step after that puts the header back (count byte 3 for 4 bytes), so the
    // take sees the whole packet again.
    Seed("packet_framing", "raw",
         Arrive(chat) + std::string("\2\4", 2) + std::string("\6\x7F", 2) + std::string("\3\3", 2) + chat.substr(0, 4) +
             take);
    // Keeps only the id and sets the length field to 2, below the header's own 4, which is the
    // case where the connection drops everything queued.
    Seed("packet_framing", "short_length", Arrive(Packet(0x8D, "", true).substr(0, 2) + std::string("\2\0", 2)) + take);
    // 1,004 bytes, so Arrive splits the packet over four steps: three of 256 and one of 236.
    Seed("packet_framing", "long", Arrive(Packet(0x8D, std::string(1000, 'x'), true)) + take);
}

// One dispatch step: the row picked by its index in the routing table, the length, the
// source, then the bytes after the id.
std::string DispatchStep(unsigned row, unsigned length, bool replay, const std::string& body) {
    std::string step;
    // Row and length are each written low byte first, as the target puts them together again.
    for (unsigned byte : {row, row >> 8, length, length >> 8}) {
        step += static_cast<char>(byte & 0xFF);
    }
    step += static_cast<char>(replay ? 1 : 0);
    // The body is cut to the length without the id, since the target takes that many bytes before
    // it looks for the next step. A shorter body would make it swallow the start of the following
    // step, so callers pass length - 2 bytes. Below 2 there is no body.
    return step + body.substr(0, length >= 2 ? length - 2 : 0);
}

void DispatchSeeds() {
    // Rows 0 (a fixed id), 6 (a variable id) and an inline row, at and around their lengths.
    Seed("packet_dispatch", "mixed",
         DispatchStep(0, 11, false, std::string(9, 'a')) + DispatchStep(6, 60, false, std::string(58, 'b')) +
             DispatchStep(6, 3, true, "c") + DispatchStep(500, 2, false, ""));
    std::string all;
    // Each step is 5 bytes and a body of 68, with odd rows coming from a replay. The target takes
    // the row modulo its table size, so a row past the end wraps to an earlier one.
    for (unsigned row = 0; row < 694; ++row) {
        all += DispatchStep(row, 70, (row & 1) != 0, std::string(68, static_cast<char>(row)));
    }
    Seed("packet_dispatch", "every_row", all);
}

// One snapshot chunk: a 16-bit tag, a 32-bit length, the data.
std::string ItemChunk(unsigned tag, const std::string& data) {
    const auto length = static_cast<unsigned>(data.size());
    std::string chunk;
    // Six header bytes, low byte first. Tag 292 with "Name" starts 24 01 04 00 00 00; the length
    // counts the data only, not the header.
    for (unsigned byte : {tag, tag >> 8, length, length >> 8, length >> 16, length >> 24}) {
        chunk += static_cast<char>(byte & 0xFF);
    }
    return chunk + data;
}

void ItemChunkSeeds() {
    // The explicit length keeps the three zero bytes, which a plain literal would end at.
    const std::string number("\x07\0\0\0", 4);
    // Tag 281 opens the record and 282 closes it, both without data; the tags between carry the
    // fields.
    std::string record = ItemChunk(281, "");
    for (unsigned tag = 283; tag <= 298; ++tag) {
        // Tag 290 gets four numbers, 16 bytes, and 292 gets text; the others get one number.
        // Together with the opening and closing chunks the whole seed is 184 bytes.
        record += ItemChunk(tag, tag == 290 ? number + number + number + number : tag == 292 ? "Name" : number);
    }
    Seed("item_chunks", "whole", record + ItemChunk(282, ""));
    // Leaves out the closing chunk and gives a text of 300 characters, so the reader meets both a
    // record without an end and a name of unusual length.
    Seed("item_chunks", "no_end", ItemChunk(281, "") + ItemChunk(292, std::string(300, 'n')));
}

// The three worked item-link codes.
void ItemLinkSeeds() {
    Seed("item_link", "refined", "000021jn%07&00)00)00)00");
    Seed("item_link", "plain", "0000008g&00)00)00)00)00");
    Seed("item_link", "carded", "000021jn&00)12x)00)00)00+01,00-05");
}

// Result lists as the route guide writes them: a map, a cell, a character, a monster.
void NaviSeeds() {
    // The map is made first because the character and the monster take it in their constructors,
    // and it is registered with the manager before the results refer to it.
    auto* map = new CNavi_ObjectList(0, "alpha", "Alpha", 100, 100, 5001);
    auto* smith = new CNavi_Object(100, 50, "Smith", "smith", 10, 10, map);
    auto* bat = new CNavi_Object(300, 1002, "Bat", "BAT", 5, 0, map);
    map->AddNpc(smith);
    map->AddMonster(bat);
    g_naviMgr.AddMap(map);
    g_naviMgr.results = {{1, map, -1, -1, "alpha"},
                         {0, map, 12, 30, " old well"},
                         {2, smith, 10, 10, "Smith"},
                         {3, bat, -1000, -1000, "Bat"}};
    const std::vector<BYTE> all = g_naviMgr.SerializeResults();
    Seed("navi_results", "four", std::string(all.begin(), all.end()));
    // Keeps the first result, the map, so the shorter list is the start of the longer one.
    g_naviMgr.results.resize(1);
    const std::vector<BYTE> one = g_naviMgr.SerializeResults();
    Seed("navi_results", "one", std::string(one.begin(), one.end()));
    // The guide's navigation block: idle, and with results, a selection and a target.
    g_naviMgr.results.clear();
    // Taken after the results are cleared, while the map is still registered, so only the guide's
    // own state is idle.
    const std::vector<BYTE> idle = g_naviMgr.MakeReplaySnapshot();
    Seed("navi_snapshot", "idle", std::string(idle.begin(), idle.end()));
    g_naviMgr.results = {{1, map, -1, -1, "alpha"}, {2, smith, 10, 10, "Smith"}, {3, bat, -1000, -1000, "Bat"}};
    // Selection and target are taken from the list just set, so they match entries that the
    // snapshot also holds.
    g_naviMgr.selected = g_naviMgr.results[1];
    g_naviMgr.target = g_naviMgr.results[0];
    g_naviMgr.label = "alpha";
    const std::vector<BYTE> busy = g_naviMgr.MakeReplaySnapshot();
    Seed("navi_snapshot", "busy", std::string(busy.begin(), busy.end()));
    // A shown guide: its restore opens the navigation window again.
    g_naviMgr.guideMode = 1;
    const std::vector<BYTE> shown = g_naviMgr.MakeReplaySnapshot();
    Seed("navi_snapshot", "shown", std::string(shown.begin(), shown.end()));
    // The manager is global and each snapshot reads its present state, so clearing it has to wait
    // until the last one is taken.
    g_naviMgr.Reset(true);
    g_naviMgr.LoadTables(nullptr);
}

// A packet of the id at its table length (a variable one at least `variableLength`), its
// body filled from `fill`.
std::string TablePacket(int id, std::size_t variableLength, const std::string& fill) {
    const bool fixed = IsFixedLengthPacket(id);
    std::size_t length = 0;
    if (fixed) {
        length = static_cast<std::size_t>(CConnection::GetPacketSize(id));
    } else {
        // The table's second value is the least length for a variable id; the caller can ask for
        // more but never gets less.
        length = std::max<std::size_t>(static_cast<std::size_t>(g_packetLengthTable.GetLengthInfo(id).second),
                                       variableLength);
    }
    // At least two bytes, so that writing the id below stays inside the string.
    std::string packet(std::max<std::size_t>(length, 2), '\0');
    packet[0] = static_cast<char>(id & 0xFF);
    packet[1] = static_cast<char>(id >> 8);
    std::size_t at = 2;
    // A variable packet states its own full length in bytes 2 and 3, and its body starts at 4. A
    // fixed one has its body right after the id, at 2.
    if (!fixed && packet.size() >= 4) {
        packet[2] = static_cast<char>(packet.size() & 0xFF);
        packet[3] = static_cast<char>(packet.size() >> 8);
        at = 4;
    }
    // The fill starts over with its first byte at the body's start, wherever that is. With 8 fill
    // bytes and a fixed packet of 11, the ninth body byte is fill[0] again. An empty fill leaves
    // zeros and also avoids a modulo by zero.
    for (std::size_t i = 0; at < packet.size(); ++at, ++i) {
        packet[at] = fill.empty() ? '\0' : fill[i % fill.size()];
    }
    return packet;
}

// The login dispatch: one byte (the account greeting awaited when odd), then the stream.
void LoginSeeds() {
    const int ids[] = {0xAC4, 0xAC9, 0xB07, 0x06A, 0xB02, 0x9A5, 0xACA, 0xAE0, 0x1DC, 0x1BE, 0x1F1, 0x23D,
                       0x1C7, 0x081, 0x1B5, 0x06C, 0x82D, 0x9A0, 0x99D, 0x06B, 0x448, 0x06D, 0x06E, 0x06F,
                       0x070, 0x2CA, 0x828, 0x82A, 0x82C, 0x840, 0x8D5, 0x20D, 0x8E3, 0x28E, 0x290, 0x8FD,
                       0x23E, 0x2AD, 0xADE, 0x074, 0x071, 0xAC5, 0x073, 0x2EB, 0x069};
    const std::string fill("\x01\x00\x00\x00\x7F\x31\x32\x00", 8);
    // The single leading 0 is the even first byte: no greeting is awaited. It stands once before
    // the whole stream, not before each packet.
    std::string all(1, '\0');
    for (int id : ids) {
        // For a variable id the 4 covers the header, and the 160 bytes after it are twenty rounds
        // of the fill.
        const std::string one = TablePacket(id, 4 + 160, fill);
        // Each packet also gets its own file, named by the id in decimal: 0x06A gives id_106. That
        // lets the fuzzer start from one handler without the packets before it.
        Seed("login_dispatch", "id_" + std::to_string(id), std::string(1, '\0') + one);
        all += one;
    }
    Seed("login_dispatch", "all", all);
    // The odd first byte makes the greeting awaited; the four bytes after it, 10,000 with the low
    // byte first, come ahead of the packet.
    Seed("login_dispatch", "greeting", std::string("\x01\x10\x27\x00\x00", 5) + TablePacket(0x06B, 4 + 147, fill));
}

// Replay files of routed packets, written by the replay manager.
std::string WriteReplay(const std::vector<std::string>& records) {
    const std::filesystem::path folder = g_root / "replay-work";
    std::filesystem::create_directories(folder / "Replay");
    const std::filesystem::path before = std::filesystem::current_path();
    // The recorder is given a path relative to the working directory, so that is changed for the
    // time of the recording.
    std::filesystem::current_path(folder);
    std::string bytes;
    {
        // Destroying the manager before and after the recording keeps the state of one file from
        // reaching the next.
        DestroyReplayMgr();
        CReplayMgr& recorder = *GetReplayMgr();
        char name[SReplayHeader::kNameSize] = "Tove";
        char map[SReplayHeader::kMapSize] = "velmora.gat";
        // The first word holds 2026 in its low 16 bits and 5 and 14 in the bytes above; the second
        // holds 10, 20 and 30 in its upper three bytes. The conditions run in order and stop at
        // the first failure, which leaves the result empty.
        if (recorder.SetSessionInfo(2026 | 5 << 16 | 14u << 24, 10 << 8 | 20 << 16 | 30u << 24, name, map, 0, 40, 40, 0,
                                    1, 0, 1) &&
            recorder.Open("Replay\\seed.rrf", REPLAY_OPEN_WRITE) && recorder.WriteHeader(REPLAY_HEADER_START)) {
            recorder.BeginRecords();
            recorder.StartClock();
            recorder.SetState(REPLAY_REC);
            for (const std::string& record : records) {
                recorder.WriteRecord(static_cast<int>(record.size()), reinterpret_cast<const BYTE*>(record.data()), '*',
                                     0);
            }
            // The total time is stamped while the file is still open. Close comes before the file
            // is read back, so that all written data has reached it.
            recorder.StampTotalTime();
            recorder.SetState(REPLAY_IDLE);
            recorder.Close();
            std::ifstream in(folder / "Replay" / "seed.rrf", std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
        DestroyReplayMgr();
    }
    // The working directory has to leave the folder before the folder is deleted: Windows refuses
    // to remove a directory that is in use as one.
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    return bytes;
}

// The first u32 after the id often names an actor: the demo player's account id.
const std::string kActorFill("\x81\x84\x1E\x00\x05\x00\x01\x00", 8);

// Writes one packet for each routed row, in files of 24 rows, and gives the same bytes to the
// reader target and the dispatch target, as both take a whole replay file.
void ReplaySeeds() {
    const auto routes = testsupport::AllGameRoutes();
    std::vector<std::string> records;
    for (std::size_t row = 0; row < routes.size(); ++row) {
        // A variable packet gets 24 bytes beyond the route's minimum, room for repeated entries
        // after the fixed part. The fill's first four bytes, 81 84 1E 00, read as 2,000,001.
        records.push_back(
            TablePacket(routes[row]->id, static_cast<std::size_t>(GetRouteMinimum(*routes[row])) + 24, kActorFill));
        // The second condition writes the last group when it has fewer than 24 rows.
        if (records.size() == 24 || row + 1 == routes.size()) {
            const std::string file = WriteReplay(records);
            // Names the file by its first row: at row 47 with 24 records, 47 + 1 - 24 gives
            // rows_24.
            const std::string name = "rows_" + std::to_string(row + 1 - records.size());
            Seed("replay", name, file);
            Seed("replay_dispatch", name, file);
            records.clear();
        }
    }
    const std::string empty = WriteReplay({});
    Seed("replay", "empty", empty);
    Seed("replay_dispatch", "empty", empty);
}

// The live dispatch: 4 bytes of box answers, then steps of a row, a length and the bytes
// after the id (see fuzz_live_dispatch.cpp).
std::string LiveStep(unsigned row, unsigned length, const std::string& fill) {
    std::string step;
    for (unsigned byte : {row, row >> 8, length, length >> 8}) {
        step += static_cast<char>(byte & 0xFF);
    }
    // Bit 15 of the length is a flag, so only the low 15 bits count bytes. 0x800C means 12 bytes,
    // of which 10 follow the id; lengths up to 2 have no body.
    const std::size_t body = (length & 0x7FFF) > 2 ? (length & 0x7FFF) - 2 : 0;
    for (std::size_t i = 0; i < body; ++i) {
        // The fill must not be empty, or the modulo would divide by zero.
        step += fill[i % fill.size()];
    }
    return step;
}

// Builds two streams side by side over the same rows and lengths: one filled with the actor bytes,
// the other with ones and with a flag on some rows.
void LiveSeeds() {
    const auto routes = testsupport::AllGameRoutes();
    const std::string answers("\x55\x55\x55\x55", 4);
    const std::string ones(8, '\x01');
    std::string group = answers;
    std::string shortGroup = answers;
    for (std::size_t row = 0; row < routes.size(); ++row) {
        const auto length = static_cast<unsigned>(GetRouteMinimum(*routes[row]));
        const bool fixed = IsFixedLengthPacket(routes[row]->id);
        // A fixed id needs exactly its table length; a variable one gets its minimum and 32 bytes
        // more.
        const unsigned total = fixed ? static_cast<unsigned>(CConnection::GetPacketSize(routes[row]->id)) : length + 32;
        group += LiveStep(static_cast<unsigned>(row), total, kActorFill);
        // Bit 15 of the row is a flag beside the index; here rows 0, 4, 8 and so on carry it.
        shortGroup += LiveStep(static_cast<unsigned>(row) | (row % 4 == 0 ? 0x8000u : 0u), total, ones);
        if ((row + 1) % 16 == 0 || row + 1 == routes.size()) {
            // The first row of the group: at row 15, 16 - 16 gives 0. If the table ended at row
            // 19, the last group would hold 4 rows and be named 20 - 4 = 16.
            const std::string first = std::to_string(row + 1 - ((row + 1) % 16 == 0 ? 16 : (row + 1) % 16));
            Seed("live_dispatch", "rows_" + first, group);
            Seed("live_dispatch", "paused_rows_" + first, shortGroup);
            // Every file needs the four answer bytes at its start, so a new group begins with them
            // and not empty.
            group = answers;
            shortGroup = answers;
        }
    }
    // A stream the framing cuts elsewhere: a raw packet whose length field says more.
    Seed("live_dispatch", "raw",
         answers + LiveStep(6, 0x8000u | 12, std::string("\x40\x00", 2)) + LiveStep(0, 11, ones));
}

void TableSeeds() {
    Seed("client_info", "demo",
         "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n<clientinfo>\n  <servicetype>america</servicetype>\n"
         "  <servertype>primary</servertype>\n  <connection>\n    <display>Velmora</display>\n"
         "    <address>127.0.0.1</address>\n    <port>6900</port>\n    <version>20</version>\n"
         "    <langtype>1</langtype>\n    <registrationweb>http://example.org/r</registrationweb>\n"
         "    <loading>\n      <image>a.jpg</image>\n      <image>b.jpg</image>\n    </loading>\n"
         "    <aid>\n      <admin>2000001</admin>\n      <yellow>7</yellow>\n    </aid>\n"
         "    <subconnection>\n      <display>second</display>\n      <address>127.0.0.2</address>\n"
         "      <port>6901</port>\n      <domain>example.org:6902</domain>\n    </subconnection>\n"
         "  </connection>\n  <connection>\n    <address>10.0.0.1</address>\n    <port>1</port>\n"
         "    <servicetype>korea</servicetype>\n    <passwordencrypt></passwordencrypt>\n"
         "    <extendedslot></extendedslot>\n  </connection>\n</clientinfo>\n");
    Seed("client_info", "entities",
         "<clientinfo><connection><display>a &amp; b &lt;c&gt; &#65;</display>"
         "<address/><port>x</port></connection></clientinfo>");
    // A # ends each message, so the seed has a normal one, one with format marks, an empty one and
    // a last one that is never ended.
    Seed("msg_table", "lines", "Hello#\r\nSecond line with %d and %s#\r\n#\r\nlast without end");
    Seed("msg_table", "empty_lines", std::string(40, '#') + "\n\n\r\n#x#y");
    // Covers tabs, a quoted token with a space, a comment after text, a quote left open at the
    // line's end, a line that is only a comment, and an empty quoted token.
    Seed("tokenizer", "lines",
         "alpha beta\t\"gamma delta\" // comment\n\"unclosed quote\n  lead and trail  \r\n//only\n\"\"\n");
    std::string tables;
    // One table entry is an index byte, a 16-bit length with the low byte first, and the text.
    // table(10, "1201#3#\r\n") adds 0A 09 00 and then nine characters.
    const auto table = [&tables](unsigned index, const std::string& text) {
        tables += static_cast<char>(index);
        tables += static_cast<char>(text.size() & 0xFF);
        tables += static_cast<char>(text.size() >> 8);
        tables += text;
    };
    table(0, "501#\r\nRed_Draught#\r\nHeals.#\r\nUnknown_Red#\r\nA red draught.#\r\n");
    table(6, "501#red_draught#\r\n502#gold#\r\n");
    table(10, "1201#3#\r\n");
    table(11, "501#1#2#\r\n");
    table(12, "4001#\r\n");
    table(14, "4001#Sharp#\r\n");
    table(15, "4001#\r\n");
    table(16, "7001#\r\n");
    table(17, "1#Title#icon#image#Describe#Sum#\r\n");
    table(18, "501#\r\nfirst line#\r\nsecond#\r\n");
    Seed("item_text_tables", "script", tables);
    std::string plain;
    // Empties the string for the second script. The helper holds a reference to it, so the entries
    // below go into the emptied string and not behind those already written.
    tables.swap(plain);
    table(2, "501#Red_Draught#\r\n");
    table(3, "501#\r\nline one#\r\nline two#\r\n");
    table(4, "501#Red_Draught#\r\n");
    table(5, "501#\r\nidentified#\r\n");
    table(13, "4001#illust#\r\n");
    Seed("item_text_tables", "event_tables", tables);
}

// Compiles each source and writes the chunk twice, as compiled on this host and narrowed to 32
// bits, so the reader meets both layouts.
void LuaSeeds() {
    const char* sources[] = {"return 1",
                             "local t = {1, 'two', 3.5, true}\nfunction f(a, ...) return #t + a end\nx = f(1)",
                             "local up = 3\nlocal function g() return function() return up end end\ny = g()()"};
    int index = 0;
    for (const char* source : sources) {
        const std::string chunk = testsupport::CompileLuaChunk(source);
        // A source that does not compile gives no seed, yet the index still moves on, so a number
        // always names the same source.
        if (!chunk.empty()) {
            Seed("lua_chunk", "narrow_" + std::to_string(index), testsupport::NarrowLuaChunkTo32Bit(chunk));
            Seed("lua_chunk", "host_" + std::to_string(index), chunk);
        }
        ++index;
    }
    // Plain source text in place of a compiled chunk, for the path that turns such input away.
    Seed("lua_chunk", "source", "return 1\n");
}

void SkeletalSeeds() {
    skm::File file;
    skm::Skeleton skeleton;
    skeleton.name = "bar";
    skm::Bone root;
    root.name = "root";
    skm::Bone tip;
    tip.name = "tip";
    // The parent is an index into the bone list set below, where root is 0.
    tip.parent = 0;
    tip.position[0] = 1.0f;
    skeleton.bones = {root, tip};
    file.skeletons.push_back(skeleton);
    skm::Texture texture;
    texture.fileName = "bar.bmp";
    texture.width = 2;
    texture.height = 2;
    // 2 * 2 pixels of 4 bytes make the 16 bytes; a changed size needs a changed count.
    texture.images = {{skm::Level{2, 2, std::vector<std::uint8_t>(16, 0x80)}}};
    file.textures.push_back(texture);
    skm::Material material;
    material.name = "bar";
    material.maps = {skm::MaterialMap{2, 0}};
    file.materials.push_back(material);
    skm::Mesh weighted;
    weighted.name = "bar";
    weighted.vertexType = 1;
    weighted.vertices.resize(3);
    weighted.vertices[1].position[0] = 1.5f;
    // The two weights add up to 255, the full range of a byte, so this vertex hangs about half on
    // each of two bones.
    weighted.vertices[1].weights[0] = 128;
    weighted.vertices[1].weights[1] = 127;
    // Vertices name bones by their position in the mesh's own list: 1 is "tip". That list in turn
    // refers to the skeleton by name.
    weighted.vertices[1].bones[1] = 1;
    weighted.vertices[2].position[0] = 2.0f;
    weighted.vertices[2].bones[0] = 1;
    weighted.indices = {0, 1, 2};
    weighted.groups = {skm::TriangleGroup{0, 0, 1}};
    weighted.materials = {0};
    weighted.bones = {"root", "tip"};
    // Copied only once the first mesh is complete, so both share the same triangle and material;
    // the name, vertex type and bone list are then replaced.
    skm::Mesh rigid = weighted;
    rigid.name = "plate";
    rigid.vertexType = 0;
    rigid.bones = {"tip"};
    file.meshes = {weighted, rigid};
    // The numbers are positions in the file's lists: skeleton 0 and meshes 0 and 1, so both must
    // be in place.
    file.models.push_back(skm::Model{"bar", 0, {0, 1}});
    skm::Animation bend;
    bend.name = "bend";
    bend.duration = 1.0f;
    bend.timeStep = 0.5f;
    skm::Track track;
    track.bone = "tip";
    // The first key is no rotation and the second, with w last, a quarter turn about z, reached at
    // the animation's end of 1 second.
    track.orientations = {skm::OrientationKey{0.0f, {0, 0, 0, 1}}, skm::OrientationKey{1.0f, {0, 0, 0.7071f, 0.7071f}}};
    // A single key equal to the tip's rest position, so the bone turns without moving.
    track.positions = {skm::VectorKey{0.0f, {1, 0, 0}}};
    bend.tracks = {track};
    file.animations.push_back(bend);
    Seed("skeletal_model", "bar.gr2", skm::Write(file));
    skm::File animationOnly;
    animationOnly.skeletons = file.skeletons;
    // No mesh is stored in this file, so the model's mesh list has to stay empty; the skeleton
    // stays for the track's bone name to refer to.
    animationOnly.models.push_back(skm::Model{"bar", 0, {}});
    animationOnly.animations = file.animations;
    Seed("skeletal_model", "animation.gr2", skm::Write(animationOnly));
}

} // namespace

// Workbooks of the entry-queue table from our record writer (one with texts long enough to
// run over CONTINUE records, one cut inside a record), and the table's binary file.
void WorkbookSeeds() {
    using platform::xls::SheetCell;
    platform::xls::SheetData sheet;
    sheet.name = u"Sheet1";
    sheet.cols = 17;
    for (std::uint16_t row = 0; row < 8; ++row) {
        for (std::uint16_t col = 0; col < 17; ++col) {
            SheetCell cell;
            cell.row = row;
            cell.col = col;
            // Columns 1 and 12 to 16 are text, column 3 is a number with a fraction, and the rest
            // keep the cell's default kind and set only the integer.
            if (col == 1 || col >= 12) {
                cell.kind = SheetCell::Kind::Text;
                // Row 5 gets 3,000 characters that need two bytes each, 6,000 bytes per text; the
                // other rows get a short text ending in a letter of their own, 'a' for row 0.
                cell.text =
                    row == 5 ? std::u16string(3000, u'\uD55C') : u"entry \u00E9" + std::u16string(1, u'a' + row);
            } else if (col == 3) {
                cell.kind = SheetCell::Kind::Number;
                cell.number = 12.9 + row;
            } else {
                // 3,000,000,000 is past the signed 32-bit limit of 2,147,483,647, so row 6 tests
                // large unsigned values. Elsewhere row 2, column 4 holds 24.
                cell.integer = row == 6 ? 3000000000u : row * 10u + col;
            }
            sheet.cells.push_back(cell);
        }
        sheet.rows = row + 1u;
    }
    const std::string stream = platform::xls::WriteBiff8Workbook({sheet});
    std::string file;
    if (platform::xls::MakeCompoundFile("Workbook", stream, file)) {
        Seed("workbook", "table.xls", file);
    }
    // The cut is made in the stream before it is wrapped, so the container itself stays whole and
    // only the workbook reader meets the missing 45 bytes.
    if (platform::xls::MakeCompoundFile("Workbook", stream.substr(0, stream.size() - 45), file)) {
        Seed("workbook", "cut.xls", file);
    }
    // Ten sheets that each declare the largest size, 65,536 rows by 256 columns, and hold
    // three cells: memory must follow the cells, not the size.
    std::vector<platform::xls::SheetData> wholeSheets(10);
    for (platform::xls::SheetData& whole : wholeSheets) {
        whole.name = u"Sheet";
        // Ten such sheets declare 167,772,160 cells in all and hold 30.
        whole.rows = 65'536;
        whole.cols = 256;
        // The first cell, one in the middle and the very last: indexes count from 0, so 65,535 and
        // 255 are the ends of the declared size.
        for (const auto& [row, col] : {std::pair<std::uint16_t, std::uint16_t>{0, 0}, {30'000, 17}, {65'535, 255}}) {
            SheetCell cell;
            cell.row = row;
            cell.col = col;
            cell.integer = row + 1u;
            whole.cells.push_back(cell);
        }
    }
    if (platform::xls::MakeCompoundFile("Workbook", platform::xls::WriteBiff8Workbook(wholeSheets), file)) {
        Seed("workbook", "whole_sheets.xls", file);
    }
    std::vector<SEntryQueueRecord> records(3);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].id = static_cast<std::uint32_t>(7 + i);
        records[i].name = "Field " + std::to_string(i);
        records[i].displayName = "\xC7\xD1";
        // The three records get limit kinds 0, 1 and 2, one of each.
        records[i].limitKind = static_cast<BYTE>(i);
        records[i].imageFile = "field.bmp";
    }
    const std::string binary = WriteEntryQueueBinary(records);
    Seed("entry_queue_binary", "three.bex", binary);
    // Ends 900 bytes early, so the reader runs out of data before the last record is complete.
    Seed("entry_queue_binary", "cut.bex", binary.substr(0, binary.size() - 900));
}

int main(int argc, char** argv) {
    // Takes exactly one argument, the folder; otherwise it returns 2 before anything is written.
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
    LoginSeeds();
    ReplaySeeds();
    LiveSeeds();
    TableSeeds();
    LuaSeeds();
    SkeletalSeeds();
    NaviSeeds();
    WorkbookSeeds();
    return 0;
}

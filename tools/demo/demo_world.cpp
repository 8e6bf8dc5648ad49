#include "demo/demo_world.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "demo/demo_attendance.h"
#include "demo/demo_crafting.h"
#include "demo/demo_effects.h"
#include "demo/demo_images.h"
#include "demo/demo_journal.h"
#include "demo/demo_scripts.h"
#include "demo/demo_sprites.h"
#include "demo/demo_texts.h"
#include "demo/demo_world_tables.h"
#include "foundation/data_path.h"
#include "foundation/res_mgr.h"
#include "image_writer.h"
#include "locale/ui_path.h"
#include "platform/io/byte_writer.h"
#include "skeletal_model_writer.h"
#include "sprite_writer.h"
#include "sprites/sprite_name_tables.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"
#include "support/imf_writer.h"
#include "support/map_generator.h"
#include "support/str_writer.h"
#include "t_pak_writer.h"

namespace demo {

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kAccountId = 2000001;
// Actions of a character's layer files: 13 kinds in 8 directions.
constexpr int kCharActions = 13 * 8;
// Actions of the cursor file: more than the modes set.
constexpr int kCursorActions = 20;

// The archive path of a resource name: its type's folder, then the data-folder rule.
std::string ResourcePath(const std::string& name) {
    const char* extension = GetExtension(name.c_str());
    const char* folder = CResMgr::GetDefaultFolder(extension);
    return CResMgr::MakePath(name.c_str(), folder != nullptr ? folder : "");
}

// The body's two pictures: standing (20 x 44) and sitting (26 x 26, wider and low).
constexpr int kSitWidth = 26;
constexpr int kSitHeight = 26;
// The actions of sitting: the third kind, in its 8 directions.
constexpr int kFirstSitAction = 16;
constexpr int kSitActions = 8;

std::string CharacterBody() {
    CSprWriter sprite;
    sprite.SetPalette(FigurePalette(kBodyColour, 0xFF10305A));
    sprite.AddPaletteImage(20, 44, OutlinedBlock(20, 44));
    sprite.AddPaletteImage(kSitWidth, kSitHeight, OutlinedBlock(kSitWidth, kSitHeight));
    return sprite.Write();
}

// The body's actions: standing in every action but the sitting ones, which show the low
// picture with the neck (the head's anchor) as low as its top.
std::string CharacterBodyAct() {
    CActWriterFile file;
    for (int action = 0; action < kCharActions; ++action) {
        const bool sitting = action >= kFirstSitAction && action < kFirstSitAction + kSitActions;
        const int height = sitting ? kSitHeight : 44;
        CActWriterMotion motion;
        CActWriterClip clip;
        clip.clip.x = 0;
        clip.clip.y = -height / 2;
        clip.imageWidth = sitting ? kSitWidth : 20;
        clip.imageHeight = height;
        clip.clip.spriteIndex = sitting ? 1 : 0;
        motion.clips.push_back(clip);
        motion.anchors.push_back(CActAnchor{0, -height, 0});
        file.actions.push_back({motion});
    }
    return WriteAct(file);
}

// The character's layers at the names the sprite-path builder gives for its job, sex and
// head style. Both sexes get them: the other player on the map wears the same figure.
void AddCharacterLayers(std::vector<DemoFile>& files, const CUIResourceMgr& paths) {
    // The body: its centre 24 above the feet, the neck at 44 above them.
    const std::string body = CharacterBody();
    const std::string bodyAct = CharacterBodyAct();
    // The head sits on the neck; its second clip is the one the selection window draws.
    int head = kCharHead;
    const std::string headSprite = BlockSprite(22, 20, kHeadColour, 0xFF6A4A10);
    const std::string headAct = StillAct(kCharActions, 2, 22, 20, 0, -10, CActAnchor{0, 0, 0});
    // The layer order: the layer of priority 1 is drawn first, so the body has 1 and the head,
    // drawn over it, 0; in every action and direction.
    testsupport::ImfFile imf;
    for (int layer = 0; layer < 2; ++layer) {
        std::vector<std::vector<testsupport::ImfMotion>> actions;
        for (int action = 0; action < kCharActions; ++action) {
            actions.push_back({testsupport::ImfMotion{1 - layer, 0, 0}});
        }
        imf.layers.push_back(actions);
    }
    for (const int sex : {kCharSex, 1 - kCharSex}) {
        files.emplace_back(paths.GetBodyPath2(1, kCharJob, sex, 0), body);
        files.emplace_back(paths.GetBodyPath2(0, kCharJob, sex, 0), bodyAct);
        files.emplace_back(paths.GetHeadPath(1, kCharJob, sex, head), headSprite);
        files.emplace_back(paths.GetHeadPath(0, kCharJob, sex, head), headAct);
        files.emplace_back(paths.GetImfPath(kCharJob, sex, head), testsupport::WriteImf(imf));
    }
}

void AddCharacter(std::vector<DemoFile>& files) {
    // The builder and its tables as start-up readies them, for the time of the call.
    const bool ownTables = GetSpriteNameTables() == nullptr;
    if (ownTables) {
        g_gameState.InitJobSpriteTables();
        SetSpriteNameTables(&g_gameState.m_spriteNames);
    }
    const bool ownBuilder = CUIResourceMgr::GetInstance() == nullptr && CUIResourceMgr::CreateInstance();
    AddCharacterLayers(files, *CUIResourceMgr::GetInstance());
    if (ownBuilder) {
        CUIResourceMgr::DestroyInstance();
    }
    if (ownTables) {
        SetSpriteNameTables(nullptr);
    }
}

void AddCursor(std::vector<DemoFile>& files) {
    // An arrow-like wedge: its tip at the pointer.
    CSprWriter sprite;
    sprite.SetPalette(FigurePalette(0xFFF4F4F4, 0xFF202020));
    const int size = 16;
    std::vector<BYTE> indices(static_cast<std::size_t>(size * size), 0);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x <= y && x < size; ++x) {
            indices[static_cast<std::size_t>(y * size + x)] = x == 0 || x == y || y == size - 1 ? 2 : 1;
        }
    }
    sprite.AddPaletteImage(size, size, indices);
    files.emplace_back("cursors.spr", sprite.Write());
    files.emplace_back("cursors.act", StillAct(kCursorActions, 1, size, size, size / 2, size / 2, CActAnchor{}));
}

void AddShadow(std::vector<DemoFile>& files) {
    CSprWriter sprite;
    sprite.SetPalette(FigurePalette(0xFF000000, 0xFF000000));
    const int width = 24;
    const int height = 10;
    std::vector<BYTE> indices(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - width / 2.0f) / (width / 2.0f);
            const float dy = (static_cast<float>(y) + 0.5f - height / 2.0f) / (height / 2.0f);
            indices[static_cast<std::size_t>(y * width + x)] = dx * dx + dy * dy <= 1.0f ? 1 : 0;
        }
    }
    sprite.AddPaletteImage(width, height, indices);
    files.emplace_back("shadow.spr", sprite.Write());
    files.emplace_back("shadow.act", StillAct(1, 1, width, height, 0, 0, CActAnchor{}));
}

// Whether a painted pixel lies at (x, y) or next to it.
bool TouchesPaint(const std::vector<DWORD>& painted, int width, int height, int x, int y) {
    for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny) {
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
            if (painted[static_cast<std::size_t>(ny * width + nx)] != 0) {
                return true;
            }
        }
    }
    return false;
}

// One digit of the damage numbers, 8 x 11: the demo's 5 x 7 figure in white (index 1) with a
// black rim (index 2) around its strokes, on a see-through ground.
std::vector<BYTE> DigitImage(int digit) {
    constexpr int kWidth = 8;
    constexpr int kHeight = 11;
    std::vector<DWORD> painted(static_cast<std::size_t>(kWidth * kHeight), 0);
    const char figure[2] = {static_cast<char>('0' + digit), '\0'};
    PaintWord(painted, kWidth, 1, 2, figure, 0xFFFFFFFF, 1);
    std::vector<BYTE> indices(painted.size(), 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t at = static_cast<std::size_t>(y * kWidth + x);
            if (painted[at] != 0) {
                indices[at] = 1;
            } else if (TouchesPaint(painted, kWidth, kHeight, x, y)) {
                indices[at] = 2;
            }
        }
    }
    return indices;
}

// The digits the client keeps loaded for damage and heal numbers: ten images, and one action
// whose frame d shows digit d (the client picks a digit by its frame).
void AddDigits(std::vector<DemoFile>& files) {
    CSprWriter sprite;
    sprite.SetPalette(FigurePalette(0xFFFFFFFF, 0xFF000000));
    CActWriterFile act;
    act.actions.emplace_back();
    for (int digit = 0; digit < 10; ++digit) {
        sprite.AddPaletteImage(8, 11, DigitImage(digit));
        CActWriterMotion motion;
        CActWriterClip clip;
        clip.clip.x = 4;
        clip.clip.y = 6;
        clip.clip.spriteIndex = digit;
        clip.imageWidth = 8;
        clip.imageHeight = 11;
        motion.clips.push_back(clip);
        act.actions.front().push_back(motion);
    }
    // "이팩트\숫자" (effects, digits) in the service code page.
    const std::string name = "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xFD\xC0\xDA";
    files.emplace_back(name + ".spr", sprite.Write());
    files.emplace_back(name + ".act", WriteAct(act));
}

// The spark a blow leaves on the one it hits.
void AddHitSpark(std::vector<DemoFile>& files) {
    // "이팩트\particle1" (effects) in the service code page.
    const std::string name = "\xC0\xCC\xC6\xD1\xC6\xAE\\particle1";
    files.emplace_back(name + ".spr", BlockSprite(6, 6, 0xFFFFF4C0, 0xFFFFFFFF));
    files.emplace_back(name + ".act", StillAct(1, 1, 6, 6, 0, 0, CActAnchor{}));
    // The white glow of the level auras: bright in the middle, fading to the edge.
    std::vector<DWORD> glow;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int d = std::max(std::abs(2 * x - 31), std::abs(2 * y - 31));
            const DWORD alpha = static_cast<DWORD>(255 - std::min(255, d * 8));
            glow.push_back(alpha << 24 | 0x00FFFFFF);
        }
    }
    files.emplace_back("effect\\whitelight.tga", WriteTga(32, 32, glow));
}

// The guild flag the start-up loads: a one-bone skeleton without a mesh.
void AddGuildFlag(std::vector<DemoFile>& files) {
    skm::File file;
    skm::Skeleton skeleton;
    skeleton.name = "flag";
    skeleton.bones.push_back(skm::Bone{"root", -1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}});
    file.skeletons.push_back(skeleton);
    file.models.push_back(skm::Model{"flag", 0, {}});
    files.emplace_back("model\\3dmob\\guildflag90_1.gr2", skm::Write(file));
}

// A short soft click: 16-bit mono PCM at 22050 Hz.
std::string Click() {
    constexpr int kRate = 22050;
    constexpr int kSamples = kRate / 20;
    CByteWriter data;
    for (int i = 0; i < kSamples; ++i) {
        const int fade = kSamples - i;
        data.I16(static_cast<std::int16_t>((i / 20 % 2 == 0 ? 1 : -1) * 6 * fade));
    }
    CByteWriter wave;
    wave.Bytes("RIFF", 4);
    wave.U32(static_cast<std::uint32_t>(36 + data.Data().size()));
    wave.Bytes("WAVEfmt ", 8);
    wave.U32(16);
    wave.U16(1);
    wave.U16(1);
    wave.U32(kRate);
    wave.U32(kRate * 2);
    wave.U16(2);
    wave.U16(16);
    wave.Bytes("data", 4);
    wave.U32(static_cast<std::uint32_t>(data.Data().size()));
    return wave.Data() + data.Data();
}

// The sounds on the road: the button click, the demo map's wind and the blows of a fight.
void AddSounds(std::vector<DemoFile>& files) {
    files.emplace_back("\xB9\xF6\xC6\xB0\xBC\xD2\xB8\xAE.wav", Click()); // "버튼소리" (button sound)
    files.emplace_back("ambient\\wind.wav", Click());
    // The blows, and the sound of a hit the player takes.
    for (const char* blow :
         {"_hit_fist1.wav", "_hit_fist2.wav", "_hit_fist3.wav", "_hit_fist4.wav", "player_clothes.wav"}) {
        files.emplace_back(blow, Click());
    }
}

// The text tables start-up reads, empty but for the demo map's name.
void AddTables(std::vector<DemoFile>& files) {
    for (const char* name : {
             "BookItemNameTable.txt",   "BuyingStoreItemList.txt",
             "CardItemNameTable.txt",   "CardPostfixNameTable.txt",
             "CardPrefixNameTable.txt", "ExceptionMinimapNameTable.txt",
             "MapInfoTable.scp",        "MonsterSkillInfo.xml",
             "MonsterTalkTable.xml",    "Num2CardIllustNameTable.txt",
             "PetTalkTable.xml",        "ResNameTable.txt",
             "ViewPointTable.txt",      "fogParameterTable.txt",
             "indoorRswTable.txt",      "itemParamTable.txt",
             "itemSlotTable.txt",       "manner.txt",
             "mapObjLightTable.txt",    "mapPosTable.txt",
             "mp3NameTable.txt",
         }) {
        files.emplace_back(name, std::string());
    }
    files.emplace_back("mapNameTable.txt", std::string(kMapName) + ".rsw#Velmora Fields#\r\n");
    files.emplace_back("MetalProcessItemList.txt", MakingNeedsTable());
}

// The colour of one attribute cell on the map pictures: walkable ground green, water blue,
// the rest (walls, blocks) grey.
DWORD CellColour(const testsupport::GatFile& attr, int x, int y) {
    const std::uint32_t type = attr.cells[static_cast<std::size_t>(y * attr.width + x)].type;
    return type == 0 ? 0xFF5A9A4A : type == 3 ? 0xFF4A78C8 : 0xFF808080;
}

// The world map's picture: a sea with the island of Velmora, the demo map painted from its
// attribute grid into its box (the box the world-view script gives, kWorldMapBox) and the
// world's name.
std::string WorldPicture(const testsupport::GatFile& attr) {
    const int width = kWorldPictureWidth;
    const int height = kWorldPictureHeight;
    std::vector<DWORD> pixels(static_cast<std::size_t>(width * height), 0xFF2E5C8A);
    auto put = [&](int x, int y, DWORD colour) {
        if (x >= 0 && y >= 0 && x < width && y < height) {
            pixels[static_cast<std::size_t>(y * width + x)] = colour;
        }
    };
    // The island: an ellipse of grass with a sandy shore around the map's box.
    const double cx = (kWorldMapBox[0] + kWorldMapBox[2]) / 2.0;
    const double cy = (kWorldMapBox[1] + kWorldMapBox[3]) / 2.0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double dx = (x - cx) / 200.0;
            const double dy = (y - cy) / 150.0;
            const double d = dx * dx + dy * dy;
            if (d < 0.85) {
                put(x, y, ((x / 9 + y / 7) % 5 == 0) ? 0xFF3F7A3A : 0xFF4E8A45);
            } else if (d < 1.0) {
                put(x, y, 0xFFD8C88A);
            }
        }
    }
    // The map, cell by cell, north up: the grid's first row is the picture's last.
    const int boxWidth = kWorldMapBox[2] - kWorldMapBox[0];
    const int boxHeight = kWorldMapBox[3] - kWorldMapBox[1];
    for (int y = 0; y < boxHeight; ++y) {
        for (int x = 0; x < boxWidth; ++x) {
            const int cellX = x * attr.width / boxWidth;
            const int cellY = attr.height - 1 - y * attr.height / boxHeight;
            put(kWorldMapBox[0] + x, kWorldMapBox[1] + y, CellColour(attr, cellX, cellY));
        }
    }
    for (int x = kWorldMapBox[0] - 1; x <= kWorldMapBox[2]; ++x) {
        put(x, kWorldMapBox[1] - 1, 0xFF283828);
        put(x, kWorldMapBox[3], 0xFF283828);
    }
    for (int y = kWorldMapBox[1] - 1; y <= kWorldMapBox[3]; ++y) {
        put(kWorldMapBox[0] - 1, y, 0xFF283828);
        put(kWorldMapBox[2], y, 0xFF283828);
    }
    PaintWord(pixels, width, 12, 10, "VELMORA", 0xFFFFFFFF, 2);
    return WriteBmp24(width, height, pixels);
}

// The minimap's mark of the player: an arrow pointing up (north when she faces north), on
// the see-through colour.
std::string MinimapArrow() {
    constexpr int kSize = 15;
    std::vector<DWORD> pixels(static_cast<std::size_t>(kSize * kSize), 0xFFFF00FF);
    for (int y = 0; y < kSize; ++y) {
        const int half = y * (kSize / 2) / (kSize - 1);
        for (int x = kSize / 2 - half; x <= kSize / 2 + half; ++x) {
            const bool edge = x == kSize / 2 - half || x == kSize / 2 + half || y == kSize - 1;
            pixels[static_cast<std::size_t>(y * kSize + x)] = edge ? 0xFF202020 : 0xFFFFF040;
        }
    }
    return WriteBmp24(kSize, kSize, pixels);
}

void AddMap(std::vector<DemoFile>& files) {
    testsupport::MapFiles map = testsupport::MakeTestmap();
    map.name = kMapName;
    map.world.groundName = std::string(kMapName) + ".gnd";
    map.world.attrName = std::string(kMapName) + ".gat";
    for (auto& [path, bytes] : map.Write()) {
        files.emplace_back(path, std::move(bytes));
    }
    // The minimap: two pixels a cell, walkable ground green, water blue, the rest grey; the
    // grid's first row is the map's south edge, the picture's last.
    const int width = map.attr.width;
    const int height = map.attr.height;
    std::vector<DWORD> pixels(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height * 2; ++y) {
        for (int x = 0; x < width * 2; ++x) {
            pixels[static_cast<std::size_t>(y * width * 2 + x)] = CellColour(map.attr, x / 2, height - 1 - y / 2);
        }
    }
    // "유저인터페이스\map\" (interface, map) in the service code page.
    files.emplace_back(std::string(kUIFolder) + "map\\" + kMapName + ".bmp", WriteBmp24(width * 2, height * 2, pixels));
    files.emplace_back(std::string(kUIFolder) + "map\\map_arrow.bmp", MinimapArrow());
    // "빨간포션" (red potion): the effect a drunk draught shows, a short flash without pictures.
    testsupport::StrFile flash;
    flash.layers.resize(1);
    flash.layers[0].keys.resize(2);
    flash.layers[0].keys[1].frame = 10;
    files.emplace_back("\xBB\xA1\xB0\xA3\xC6\xF7\xBC\xC7.str", testsupport::WriteStr(flash));
    files.emplace_back(std::string(kUIFolder) + "worldview_interface\\wv_velmora.bmp", WorldPicture(map.attr));
}

} // namespace

std::vector<DemoFile> MakeDemoFiles() {
    std::vector<DemoFile> files;
    files.emplace_back("msgStringTable.txt", MessageTable());
    files.emplace_back("tipofday.txt", TipOfTheDayFile());
    AddInterfaceImages(files);
    AddCursor(files);
    AddShadow(files);
    AddCharacter(files);
    AddDigits(files);
    AddHitSpark(files);
    AddGuildFlag(files);
    AddTables(files);
    AddSounds(files);
    AddEffectFiles(files);
    AddScripts(files);
    AddItemTables(files);
    AddActorFigures(files);
    AddItemPictures(files);
    AddBookFiles(files);
    AddMap(files);
    AddJournalFiles(files);
    return files;
}

std::vector<DemoFile> MakeLooseFiles() {
    std::vector<DemoFile> files;
    // The game-data scripts start-up runs beside the data: each says all is well.
    const std::string accept = "function main() return true, 'good' end\n";
    for (const char* name : {"System/PetEvolutionCln.lub", "System/monster_size_effect_new.lub"}) {
        files.emplace_back(name, accept);
    }
    AddJournalLooseFiles(files);
    files.emplace_back("System/CheckAttendance.lub", kAttendanceScript);
    // The facilities of the demo map: a shop, an inn and a warp near the start cell.
    files.emplace_back("System/Towninfo.lub", "function main()\n"
                                              "  AddTownInfo('velmora', 'Tool Shop', 46, 44, 0)\n"
                                              "  AddTownInfo('velmora', 'Inn', 34, 46, 5)\n"
                                              "  AddTownInfo('velmora', 'East Warp', 52, 38, 8)\n"
                                              "  return true, 'good'\n"
                                              "end\n");
    files.emplace_back("System/iteminfo.lub", ItemInfoScript());
    // The patch notice in the working folder: two pages, split by a '^' line.
    files.emplace_back("notice_patch.txt", "Welcome to Velmora Fields.\n"
                                           "This demo world runs on your own machine.\n"
                                           "^\n"
                                           "Talk to Elder Brann to begin.\n");
    // The word-break lexicon beside the data folder: no words.
    files.emplace_back("ftwrk.lex", std::string());
    return files;
}

bool WriteDemoFolder(const std::string& folder, std::string* error) {
    std::error_code failure;
    fs::create_directories(fs::path(folder) / "data", failure);
    if (failure) {
        *error = "cannot make " + folder + "/data: " + failure.message();
        return false;
    }
    CTPakWriter archive;
    for (const auto& [name, bytes] : MakeDemoFiles()) {
        archive.Add(MakeDataPath(ResourcePath(name).c_str()), bytes, 1);
    }
    const std::string archivePath = (fs::path(folder) / kArchiveName).string();
    if (!archive.WriteTo(archivePath)) {
        *error = "cannot write " + archivePath;
        return false;
    }
    for (const auto& [name, bytes] : MakeLooseFiles()) {
        const fs::path path = fs::path(folder) / name;
        fs::create_directories(path.parent_path(), failure);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) {
            *error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

std::string DemoClientInfo(std::uint16_t accountPort) {
    return "<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\n"
           "<clientinfo>\n"
           "  <servicetype>america</servicetype>\n"
           "  <servertype>primary</servertype>\n"
           "  <connection>\n"
           "    <display>Velmora demo</display>\n"
           "    <address>127.0.0.1</address>\n"
           "    <port>" +
           std::to_string(accountPort) +
           "</port>\n"
           "    <version>20</version>\n"
           "  </connection>\n"
           "</clientinfo>\n";
}

bool WriteDemoClientInfo(const std::string& folder, std::uint16_t accountPort) {
    const fs::path path = fs::path(folder) / "data" / kClientInfoName;
    const fs::path partial = fs::path(path).concat(".part");
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << DemoClientInfo(accountPort);
        if (!out) {
            return false;
        }
    }
    // Renamed into place whole: a client started meanwhile never reads half a file.
    std::error_code failure;
    fs::rename(partial, path, failure);
    return !failure;
}

testsupport::LocalServerSettings DemoServerSettings() {
    testsupport::LocalServerSettings settings;
    settings.accountId = kAccountId;
    settings.sex = static_cast<std::uint8_t>(kCharSex);
    settings.serverName = "Velmora";
    CHARACTER_INFO tove;
    tove.charId = kCharId;
    tove.slot = static_cast<BYTE>(kCharSlot);
    tove.name = kCharName;
    tove.job = static_cast<std::int16_t>(kCharJob);
    tove.headStyle = static_cast<std::int16_t>(kCharHead);
    // The selection shows the character as the map world starts her: one table for both.
    const DemoWorldTables& tables = GetDemoWorldTables();
    tove.baseLevel = static_cast<std::int16_t>(tables.baseLevel);
    tove.jobLevel = tables.jobLevel;
    tove.baseExp = tables.baseExp;
    tove.jobExp = tables.jobExp;
    tove.money = static_cast<std::int32_t>(tables.money);
    tove.hp = tables.hp;
    tove.maxHp = tables.maxHp;
    tove.sp = static_cast<std::int16_t>(tables.sp);
    tove.maxSp = static_cast<std::int16_t>(tables.maxSp);
    tove.sex = static_cast<BYTE>(kCharSex);
    for (int i = 0; i < 6; ++i) {
        tove.attributes[i] = static_cast<BYTE>(tables.stats[i]);
    }
    tove.lastMap = std::string(kMapName) + ".gat";
    settings.characters.push_back(tove);
    // Three open slots: the others take new characters.
    const std::uint8_t slots[5] = {3, 0, 0, 3, 3};
    std::copy(std::begin(slots), std::end(slots), settings.slotValues);
    settings.mapName = kMapName;
    settings.cellX = kStartX;
    settings.cellY = kStartY;
    return settings;
}

} // namespace demo

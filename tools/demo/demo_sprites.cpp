/*
 * Builds the demo's block figures and pictures in memory and appends them to the caller's list as
 * pairs of file name and bytes. A figure is made of two files that must agree: a sprite with a
 * two-colour palette and one outlined block, and an action file that places that block and repeats
 * its size. The file names are derived from the catalog names through one helper, so a renamed
 * catalog entry moves its files too. The functions share no state, and the Add functions can run
 * in any order.
 */
#include "demo/demo_sprites.h"

#include <algorithm>
#include <cctype>

#include "actors/npc.h"
#include "image_writer.h"
#include "locale/ui_path.h"

namespace demo {

namespace {

// Actions of an NPC's or a monster's file: 13 kinds in 8 directions, more than any state
// of theirs asks for.
constexpr int kActorActions = 13 * 8;
// Actions of a dropped item's file.
constexpr int kDropActions = 8;
// The see-through colour of the interface pictures.
constexpr std::uint32_t kSeeThrough = 0xFFFF00FF;
// "사과" (apple): the resource the client shows for an item it does not know.
constexpr const char* kUnknownItemWord = "\xBB\xE7\xB0\xFA";

// Scales each colour channel to 45 percent, rounded down, and makes the result opaque whatever the
// alpha was. For 0xFFC83C3C the channels 200, 60, 60 become 90, 27, 27, which gives 0xFF5A1B1B.
std::uint32_t Darker(std::uint32_t colour) {
    auto channel = [&](int shift) { return (colour >> shift & 0xFF) * 45 / 100 << shift; };
    return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The words of a name joined by "_", in upper or lower case.
std::string Word(const char* name, bool upper) {
    std::string word;
    for (const char* c = name; *c != '\0'; ++c) {
        // The names may hold bytes above 127; toupper and tolower are undefined for negative
        // values, so the byte is made unsigned first.
        const unsigned char letter = static_cast<unsigned char>(*c);
        if (letter == ' ') {
            word += '_';
        } else {
            word += static_cast<char>(upper ? std::toupper(letter) : std::tolower(letter));
        }
    }
    return word;
}

// A width x height picture: a block of the colour with a darker outline, `margin` pixels
// of see-through colour around it.
std::string ItemPicture(int width, int height, int margin, std::uint32_t colour) {
    std::vector<DWORD> pixels(static_cast<std::size_t>(width * height), kSeeThrough);
    const std::uint32_t edge = Darker(colour);
    for (int y = margin; y < height - margin; ++y) {
        for (int x = margin; x < width - margin; ++x) {
            // The block's outermost ring of pixels is the border. With a 24 x 24 picture and a
            // margin of 3 the loops run from 3 to 20, so columns and rows 3 and 20 get the edge
            // colour and the 16 x 16 pixels inside get the fill.
            const bool border = x == margin || y == margin || x == width - margin - 1 || y == height - margin - 1;
            pixels[static_cast<std::size_t>(y * width + x)] = border ? edge : colour;
        }
    }
    return WriteBmp24(width, height, pixels);
}

// The pictures and the ground sprite of one item resource word.
void AddItemFiles(std::vector<DemoFile>& files, const std::string& word, std::uint32_t colour) {
    const std::string ui = kUIFolder;
    files.emplace_back(ui + "item\\" + word + ".bmp", ItemPicture(24, 24, 3, colour));
    files.emplace_back(ui + "collection\\" + word + ".bmp", ItemPicture(75, 100, 8, colour));
    // "아이템\" (items): the ground sprites' folder.
    const std::string drop = std::string("\xBE\xC6\xC0\xCC\xC5\xDB\\") + word;
    files.emplace_back(drop + ".spr", BlockSprite(14, 14, colour, Darker(colour)));
    // The centre lies 7 above the origin, half the block's height, so the block spans -14 to 0 and
    // rests on the ground point. The 14 x 14 here must match the sprite's size above.
    files.emplace_back(drop + ".act", StillAct(kDropActions, 1, 14, 14, 0, -7, CActAnchor{}));
}

} // namespace

std::string ActorSpriteName(const DemoActorKind& kind) { return Word(kind.name, true); }

std::string ItemResourceName(const DemoItemKind& kind) { return Word(kind.name, false); }

std::string SkillIdName(const DemoSkillKind& skill) { return Word(skill.name, true); }

// This list is kept by hand: an actor kind left out of it gets no files from AddActorFigures.
std::vector<DemoActorKind> DemoActorKinds() {
    return {kTalkerKind, kSellerKind, kStorageKind, kSlimelingKind, kBurrowerKind};
}

RawPalette FigurePalette(std::uint32_t first, std::uint32_t second) {
    RawPalette palette{};
    const std::uint32_t colours[3] = {kSeeThrough, first, second};
    for (int i = 0; i < 3; ++i) {
        // An entry takes four bytes, in the order red, green, blue and one that stays zero. The
        // colour `first` therefore fills bytes 4 to 6, and the entries from 3 on stay zero as
        // well.
        palette[static_cast<std::size_t>(i * 4)] = static_cast<BYTE>(colours[i] >> 16 & 0xFF);
        palette[static_cast<std::size_t>(i * 4 + 1)] = static_cast<BYTE>(colours[i] >> 8 & 0xFF);
        palette[static_cast<std::size_t>(i * 4 + 2)] = static_cast<BYTE>(colours[i] & 0xFF);
    }
    return palette;
}

std::vector<BYTE> OutlinedBlock(int width, int height) {
    std::vector<BYTE> indices(static_cast<std::size_t>(width * height), 1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A block up to two pixels wide or high is all outline. Index 0 is not used, so the
            // block has no see-through pixels.
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                indices[static_cast<std::size_t>(y * width + x)] = 2;
            }
        }
    }
    return indices;
}

std::string BlockSprite(int width, int height, std::uint32_t fill, std::uint32_t edge) {
    CSprWriter sprite;
    sprite.SetPalette(FigurePalette(fill, edge));
    sprite.AddPaletteImage(width, height, OutlinedBlock(width, height));
    return sprite.Write();
}

// The function cannot see the sprite, so the caller must pass the real size of image 0. The copies
// lie exactly on top of each other; a count above one serves a reader that picks a clip by its
// position, as with the character's head.
std::string StillAct(int actions, int clips, int width, int height, int x, int y, CActAnchor anchor) {
    CActWriterFile file;
    for (int action = 0; action < actions; ++action) {
        CActWriterMotion motion;
        for (int i = 0; i < clips; ++i) {
            CActWriterClip clip;
            clip.clip.x = x;
            clip.clip.y = y;
            clip.imageWidth = width;
            clip.imageHeight = height;
            clip.clip.spriteIndex = 0;
            motion.clips.push_back(clip);
        }
        motion.anchors.push_back(anchor);
        file.actions.push_back({motion});
    }
    return WriteAct(file);
}

void AddActorFigures(std::vector<DemoFile>& files) {
    for (const DemoActorKind& kind : DemoActorKinds()) {
        // NPCs stand as tall as the player; monsters are low and wide.
        const bool npc = CNpc::IsNpcRange(kind.job);
        const int width = npc ? 22 : 30;
        const int height = npc ? 46 : 24;
        const std::string name = ActorSpriteName(kind);
        files.emplace_back(CNpc::SpritePath(kind.job, name, 1),
                           BlockSprite(width, height, kind.colour, Darker(kind.colour)));
        // Half the height upwards puts the feet on the origin, with the attach point at the top
        // edge: an NPC of height 46 is centred at -23 and attached at -46. Heights should stay
        // even, as the division drops a half.
        files.emplace_back(CNpc::SpritePath(kind.job, name, 0),
                           StillAct(kActorActions, 1, width, height, 0, -height / 2, CActAnchor{0, -height, 0}));
        if (!npc) {
            // The figure display shows a linked monster from the NPC folder: each monster
            // stands there too.
            files.emplace_back(CNpc::SpritePath(kTalkerKind.job, name, 1),
                               BlockSprite(width, height, kind.colour, Darker(kind.colour)));
            // The talker's job only steers the path to the NPC folder; the name stays the
            // monster's own, and the bytes equal those of its first action file.
            files.emplace_back(CNpc::SpritePath(kTalkerKind.job, name, 0),
                               StillAct(kActorActions, 1, width, height, 0, -height / 2, CActAnchor{0, -height, 0}));
        }
    }
}

void AddItemPictures(std::vector<DemoFile>& files) {
    for (const DemoItemKind& item : kDemoItems) {
        AddItemFiles(files, ItemResourceName(item), item.colour);
    }
    AddItemFiles(files, kUnknownItemWord, 0xFFC83C3C);
    // The skills' icons: one shade each.
    const std::uint32_t skillColours[] = {0xFF8C8C8C, 0xFFC85A28, 0xFF50C8A0};
    int index = 0;
    for (const DemoSkillKind& skill : kDemoSkills) {
        // The colours repeat after three: a fourth skill has index 3, and 3 % 3 = 0 gives it the
        // first grey again. A skill gets only this icon, with no collection picture or ground
        // sprite.
        files.emplace_back(std::string(kUIFolder) + "item\\" + SkillIdName(skill) + ".bmp",
                           ItemPicture(24, 24, 3, skillColours[index++ % 3]));
    }
}

void AddBookFiles(std::vector<DemoFile>& files) {
    // "책갈피", "책왼쪽", "책오른쪽", "책닫기" (bookmark, previous, next, close).
    const struct {
        const char* name;
        std::uint32_t colour;
    } buttons[] = {
        {"\xC3\xA5\xB0\xA5\xC7\xC7", 0xFFC04040},
        {"\xC3\xA5\xBF\xDE\xC2\xCA", 0xFF6080C0},
        {"\xC3\xA5\xBF\xC0\xB8\xA5\xC2\xCA", 0xFF6080C0},
        {"\xC3\xA5\xB4\xDD\xB1\xE2", 0xFF505050},
    };
    for (const auto& button : buttons) {
        const std::string base = std::string("book\\") + button.name;
        files.emplace_back(base + ".spr", BlockSprite(14, 14, button.colour, Darker(button.colour)));
        // Unlike the dropped items, a button is centred on its origin, and a single action is
        // enough.
        files.emplace_back(base + ".act", StillAct(1, 1, 14, 14, 0, 0, CActAnchor{}));
    }
    std::string text = "%F0E4CC\r\n^803020The Chronicle of Velmora^000000\r\n\r\n";
    for (const char* line :
         {"In the first spring the settlers cleared the meadow", "and planted the orchard that Isra keeps today.",
          "The Slimelings came with the rains, the Burrowers", "with the dry summers, and the Elder's staff has",
          "kept them from the square ever since.", "", "Read on, traveller: the road north is older still."}) {
        text += std::string(line) + "\r\n";
    }
    // The item id in the file name is what ties this text to the book, so both must come from
    // kDemoBookId.
    files.emplace_back("book\\" + std::to_string(kDemoBookId) + ".txt", text);
}

} // namespace demo

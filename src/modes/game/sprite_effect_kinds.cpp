/*
 * Turns a kind number into the sprite file, action file, effect kind and action index to show for
 * it. The number is used directly as an index into a static table, so a row's position is its
 * identity. Rows may leave the action file out, in which case its name is derived from the
 * sprite's. Numbers outside the table and rows without a sprite share one fallback. The lookup
 * keeps no state and returns its own strings, so a result stays valid however long the caller
 * holds it.
 */
#include "modes/game/sprite_effect_kinds.h"

#include <iterator>

namespace {

// One table row. New rows belong at the end: inserting or removing one in the middle renumbers the
// kinds after it, which is why unused numbers keep a placeholder row. Paths are written as escaped
// bytes, and a literal is split where a digit follows an escape, because a hex escape takes in as
// many hex digits as it finds: without the split, the "1" of "1.spr" would become part of the byte
// before it.
struct SKindRow {
    // A null here makes the lookup ignore the row's other fields, so the zeros in placeholder rows
    // are just filler.
    const char* sprite; // null: the default row
    // Set when a sprite is played with another file's actions: kind 22 draws bluemsg.spr with
    // msg.act, and kinds 24 to 30 pair sprites used by earlier rows with separate action files.
    const char* action; // null: the sprite's name with ".act"
    // Not the table index, and not unique: kinds 1 and 16 to 19 all give 3, while kinds 3 and 4
    // use the same sprite but give 5 and 6.
    int effectKind;
    // Lets several kinds share one sheet: emotion.spr serves kind 2 with action 8, kind 9 with
    // action 10 and kinds 36 to 41 with actions 80 to 85.
    int actionIndex;
};

// 이팩트\msg.spr: the plain message sheet.
constexpr const char* kDefaultSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\msg.spr";

// Folders: 이팩트 (effects), 몬스터 (monsters); cursors.spr is found through the sprites'
// default folder.
constexpr SKindRow kKinds[] = {
    // 0: 이팩트/elite.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\elite.spr", nullptr, 2, 0},
    // 1: 이팩트/손수레.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9.spr", nullptr, 3, 0},
    // 2: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 4, 8},
    // 3: 이팩트/얼음땡.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBE\xF3\xC0\xBD\xB6\xAF.spr", nullptr, 5, 0},
    // 4: 이팩트/얼음땡.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBE\xF3\xC0\xBD\xB6\xAF.spr", nullptr, 6, 1},
    // 5: 이팩트/smoke.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\smoke.spr", nullptr, 6, 0},
    // 6: 이팩트/Status-curse.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\Status-curse.spr", nullptr, 7, 0},
    // 7: 이팩트/Status-sleep.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\Status-sleep.spr", nullptr, 8, 0},
    // 8: 이팩트/Status-stun.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\Status-stun.spr", nullptr, 9, 0},
    // 9: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 10, 10},
    // 10: 이팩트/msg.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\msg.spr", nullptr, 11, 1},
    // 11: 이팩트/msg.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\msg.spr", nullptr, 12, 2},
    // 12: 이팩트/msg.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\msg.spr", nullptr, 15, 2},
    // 13: 이팩트/msg.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\msg.spr", nullptr, 17, 3},
    // 14: 이팩트/매.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xB8\xC5.spr", nullptr, 18, 0},
    // 15: the default row
    {nullptr, nullptr, 0, 0},
    // 16: 이팩트/손수레1.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "1.spr",
     nullptr, 3, 0},
    // 17: 이팩트/손수레2.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "2.spr",
     nullptr, 3, 0},
    // 18: 이팩트/손수레3.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "3.spr",
     nullptr, 3, 0},
    // 19: 이팩트/손수레4.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "4.spr",
     nullptr, 3, 0},
    // 20: 이팩트/msg.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\msg.spr", nullptr, 24, 1},
    // 21: 이팩트/슈노손수레.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBD\xB4\xB3\xEB\xBC\xD5\xBC\xF6\xB7\xB9.spr", nullptr, 3, 0},
    // 22: 이팩트/bluemsg.spr, 이팩트/msg.act
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\bluemsg.spr", "\xC0\xCC\xC6\xD1\xC6\xAE\\msg.act", 25, 2},
    // 23: 이팩트/매2.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xB8\xC5"
     "2.spr",
     nullptr, 18, 0},
    // 24: 이팩트/매.spr, 이팩트/베이비매.act
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xB8\xC5.spr", "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBA\xA3\xC0\xCC\xBA\xF1\xB8\xC5.act", 18, 0},
    // 25: 이팩트/손수레.spr, 이팩트/베이비손수레.act
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9.spr",
     "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBA\xA3\xC0\xCC\xBA\xF1\xBC\xD5\xBC\xF6\xB7\xB9.act", 3, 0},
    // 26: 이팩트/손수레1.spr, 이팩트/베이비손수레1.act
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "1.spr",
     "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBA\xA3\xC0\xCC\xBA\xF1\xBC\xD5\xBC\xF6\xB7\xB9"
     "1.act",
     3, 0},
    // 27: 이팩트/손수레2.spr, 이팩트/베이비손수레2.act
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "2.spr",
     "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBA\xA3\xC0\xCC\xBA\xF1\xBC\xD5\xBC\xF6\xB7\xB9"
     "2.act",
     3, 0},
    // 28: 이팩트/손수레3.spr, 이팩트/베이비손수레3.act
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "3.spr",
     "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBA\xA3\xC0\xCC\xBA\xF1\xBC\xD5\xBC\xF6\xB7\xB9"
     "3.act",
     3, 0},
    // 29: 이팩트/손수레4.spr, 이팩트/베이비손수레4.act
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "4.spr",
     "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBA\xA3\xC0\xCC\xBA\xF1\xBC\xD5\xBC\xF6\xB7\xB9"
     "4.act",
     3, 0},
    // 30: 이팩트/슈노손수레.spr, 이팩트/베이비슈노손수레.act
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBD\xB4\xB3\xEB\xBC\xD5\xBC\xF6\xB7\xB9.spr",
     "\xC0\xCC\xC6\xD1\xC6\xAE\\\xBA\xA3\xC0\xCC\xBA\xF1\xBD\xB4\xB3\xEB\xBC\xD5\xBC\xF6\xB7\xB9.act", 3, 0},
    // 31: cursors.spr
    {"cursors.spr", nullptr, 26, 10},
    // 32: 몬스터/fungus_demon.spr
    {"\xB8\xF3\xBD\xBA\xC5\xCD\\fungus_demon.spr", nullptr, 18, 0},
    // 33: 몬스터/explosion.spr
    {"\xB8\xF3\xBD\xBA\xC5\xCD\\explosion.spr", nullptr, 18, 0},
    // 34: 몬스터/lanternghost.spr
    {"\xB8\xF3\xBD\xBA\xC5\xCD\\lanternghost.spr", nullptr, 18, 0},
    // 35: 몬스터/워그.spr
    {"\xB8\xF3\xBD\xBA\xC5\xCD\\\xBF\xF6\xB1\xD7.spr", nullptr, 27, 0},
    // 36: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 28, 80},
    // 37: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 28, 81},
    // 38: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 29, 82},
    // 39: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 29, 83},
    // 40: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 30, 84},
    // 41: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 30, 85},
    // 42: 몬스터/워그.spr, 몬스터/베이비워그.act
    {"\xB8\xF3\xBD\xBA\xC5\xCD\\\xBF\xF6\xB1\xD7.spr",
     "\xB8\xF3\xBD\xBA\xC5\xCD\\\xBA\xA3\xC0\xCC\xBA\xF1\xBF\xF6\xB1\xD7.act", 31, 0},
    // 43: 이팩트/shield.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\shield.spr", nullptr, 32, 0},
    // 44: 이팩트/costumebody.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\costumebody.spr", nullptr, 33, 0},
    // 45: 이팩트/손수레5.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "5.spr",
     nullptr, 3, 0},
    // 46: 이팩트/손수레5베이비.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "5\xBA\xA3\xC0\xCC\xBA\xF1.spr",
     nullptr, 3, 0},
    // 47: 이팩트/손수레6.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "6.spr",
     nullptr, 3, 0},
    // 48: 이팩트/손수레6베이비.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "6\xBA\xA3\xC0\xCC\xBA\xF1.spr",
     nullptr, 3, 0},
    // 49: 이팩트/손수레7.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "7.spr",
     nullptr, 3, 0},
    // 50: 이팩트/손수레7베이비.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "7\xBA\xA3\xC0\xCC\xBA\xF1.spr",
     nullptr, 3, 0},
    // 51: 이팩트/손수레8.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "8.spr",
     nullptr, 3, 0},
    // 52: 이팩트/손수레8베이비.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xD5\xBC\xF6\xB7\xB9"
     "8\xBA\xA3\xC0\xCC\xBA\xF1.spr",
     nullptr, 3, 0},
    // 53: the default row
    {nullptr, nullptr, 0, 0},
    // 54: 이팩트/선물상자카트.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xB1\xB9\xB0\xBB\xF3\xC0\xDA\xC4\xAB\xC6\xAE.spr", nullptr, 3, 0},
    // 55: 이팩트/선물상자카트_미니.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xBC\xB1\xB9\xB0\xBB\xF3\xC0\xDA\xC4\xAB\xC6\xAE_\xB9\xCC\xB4\xCF.spr", nullptr, 3, 0},
    // 56: 이팩트/주루비싣은카트.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xC1\xD6\xB7\xE7\xBA\xF1\xBD\xC6\xC0\xBA\xC4\xAB\xC6\xAE.spr", nullptr, 3, 0},
    // 57: 이팩트/주루비싣은카트_미니.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xC1\xD6\xB7\xE7\xBA\xF1\xBD\xC6\xC0\xBA\xC4\xAB\xC6\xAE_\xB9\xCC\xB4\xCF.spr", nullptr,
     3, 0},
    // 58: 이팩트/주루비카트.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xC1\xD6\xB7\xE7\xBA\xF1\xC4\xAB\xC6\xAE.spr", nullptr, 3, 0},
    // 59: 이팩트/주루비카트_미니.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\\xC1\xD6\xB7\xE7\xBA\xF1\xC4\xAB\xC6\xAE_\xB9\xCC\xB4\xCF.spr", nullptr, 3, 0},
    // 60: the default row
    {nullptr, nullptr, 0, 0},
    // 61: the default row
    {nullptr, nullptr, 0, 0},
    // 62: the default row
    {nullptr, nullptr, 0, 0},
    // 63: the default row
    {nullptr, nullptr, 0, 0},
    // 64: the default row
    {nullptr, nullptr, 0, 0},
    // 65: the default row
    {nullptr, nullptr, 0, 0},
    // 66: the default row
    {nullptr, nullptr, 0, 0},
    // 67: 이팩트/emotion.spr
    {"\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr", nullptr, 37, 5},
};

// Drops the last four characters without checking what they are, so the name must end in a
// three-letter extension: "cursors.spr" keeps its first 7 characters and becomes "cursors.act".
std::string ActionOf(const std::string& sprite) { return sprite.substr(0, sprite.size() - 4) + ".act"; }

} // namespace

SSpriteEffectKind GetSpriteEffectKind(int kind) {
    // The range tests must stay ahead of the sprite test, which reads the table at that index. The
    // upper bound follows the table's size, so an appended row is reachable without a change here.
    // The size is cast to int to keep the comparison signed. With 68 rows, -1 and 68 both take the
    // fallback, as does 15, whose sprite is null.
    if (kind < 0 || kind >= static_cast<int>(std::size(kKinds)) || kKinds[kind].sprite == nullptr) {
        // Rows that have a sprite carry an effect kind of 2 or more, so an effect kind of 0 in the
        // result tells a caller that the fallback was used.
        return {kDefaultSprite, ActionOf(kDefaultSprite), 0, 0};
    }
    const SKindRow& row = kKinds[kind];
    // The values must follow the field order of SSpriteEffectKind. Kind 22 returns its own msg.act
    // with 25 and 2, whereas kind 31 has no action file and gets cursors.act with 26 and 10.
    return {row.sprite, row.action != nullptr ? row.action : ActionOf(row.sprite), row.effectKind, row.actionIndex};
}

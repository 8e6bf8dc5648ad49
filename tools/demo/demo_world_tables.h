// The demo map's world as plain data: who stands and walks there, what the player carries,
// what the seller sells, what the storage holds and what the talker says. The map world
// (demo_map_world) plays these rows; a new window adds the rows it needs here.
#pragma once

#include <cstdint>
#include <vector>

namespace demo {

enum class DemoActorRole { Talker, Seller, StorageKeeper, Monster, Player, Stallkeeper, Pedlar };

// One actor of the map: its id, role, job and name (demo_catalog's kinds), the cell it
// starts on and, for walkers, how far from there it wanders.
struct DemoActorRow {
    std::uint32_t id;
    DemoActorRole role;
    std::int16_t job;
    const char* name;
    int x;
    int y;
    int wander;
};

// What a monster kind is worth: hit points, the damage it deals and takes, the experience
// it gives and the item it leaves.
struct DemoMonsterRow {
    std::int16_t job;
    int hp;
    int minDamage;
    int maxDamage;
    int exp;
    std::uint16_t dropItem;
};

// An item of the player's inventory on entering: where it can be worn (0: not equipment),
// where it is worn (0: not worn), and its type.
struct DemoInventoryRow {
    std::uint16_t itemId;
    int amount;
    std::uint8_t type;
    std::uint16_t location;
    std::uint16_t worn;
};

// What an item does and costs: its type, the price the seller asks, the hit points it
// heals when used (0: not usable) and the weight of one piece.
struct DemoItemRow {
    std::uint16_t itemId;
    std::uint8_t type;
    std::uint16_t location;
    int price;
    int heals;
    int weight;
};

// An offer of the limited-stock stall: the item and its stock (-1 unlimited).
struct DemoStallRow {
    std::uint16_t itemId;
    int stock;
};

struct DemoStorageRow {
    std::uint16_t itemId;
    int amount;
};

// The player's skills: id, level, SP cost, range, targeting kind (1 an enemy, 16 oneself
// or a friend, 0 passive).
struct DemoSkillRow {
    std::uint16_t id;
    int level;
    int spCost;
    int range;
    std::uint32_t kind;
};

// The talker's dialog: pages shown one after another (each ends with "next", the last with
// the menu), the menu's choices, and per choice the page that answers it. A choice that asks
// a number shows its page, waits for the number and answers with `numberAnswer`.
struct DemoDialogPage {
    std::vector<const char*> lines;
};

struct DemoMenuChoice {
    const char* label;
    DemoDialogPage answer;
    bool asksNumber;
    // The choice opens the text input (the guest book).
    bool asksText;
    // The book the choice opens (0: none).
    std::uint16_t bookId;
};

struct DemoDialog {
    std::vector<DemoDialogPage> pages;
    std::vector<DemoMenuChoice> choices;
    // The answer to the number, "%d" standing for it.
    const char* numberAnswer;
    // The answer to the text, "%s" standing for it.
    const char* textAnswer;
};

// A short-cut slot the player finds filled before she saves her own: the slot (0-8 the
// bar's first row, used with F1-F9), kind 0 an item or 1 a skill, its id and level.
struct DemoShortCutRow {
    int slot;
    int kind;
    std::uint32_t id;
    int level;
};

// The plain data of the demo world, with the player's state on entering.
struct DemoWorldTables {
    std::vector<DemoActorRow> actors;
    std::vector<DemoMonsterRow> monsters;
    std::vector<DemoItemRow> items;
    std::vector<DemoInventoryRow> inventory;
    std::vector<std::uint16_t> shop;
    std::vector<DemoStorageRow> storage;
    std::vector<DemoStallRow> stall;
    std::vector<DemoSkillRow> skills;
    std::vector<DemoShortCutRow> shortCuts;
    DemoDialog talk;
    // What the other player says, each line once, and answers to a whisper.
    std::vector<const char*> otherPlayerLines;
    const char* whisperAnswer;
    // The player on entering.
    int hp, maxHp, sp, maxSp;
    int baseLevel, jobLevel;
    std::int64_t baseExp, jobExp;
    std::int64_t money;
    int stats[6];
};

const DemoWorldTables& GetDemoWorldTables();

// The experience the level needs to reach the next one.
std::int64_t DemoNextExp(int baseLevel);

const DemoItemRow* FindDemoItem(std::uint16_t itemId);
const DemoMonsterRow* FindDemoMonster(std::int16_t job);

} // namespace demo

/*
 * Fills the demo world's fixed rows once and hands them out read-only. The first call to
 * GetDemoWorldTables builds the whole set through MakeTables, and later calls answer the same
 * object, so references and row pointers stay good until the program ends. Rows refer to each
 * other by number: monster drops, shop, storage, stall and inventory rows carry item ids, and
 * monster actors carry a job. FindDemoItem and FindDemoMonster turn such a number back into its
 * row.
 */
#include "demo/demo_world_tables.h"

#include "demo/demo_catalog.h"
#include "demo/demo_pedlar.h"

namespace demo {

namespace {

// Item types as the client sorts them.
constexpr std::uint8_t kHealing = 0;
constexpr std::uint8_t kEtc = 3;
constexpr std::uint8_t kWeapon = 4;
constexpr std::uint8_t kArmour = 5;
// Where equipment is worn.
constexpr std::uint16_t kRightHand = 0x0002;
// Each place is a separate bit, so several fit into one 16-bit value without clashing: 0x0002 and
// 0x0020 together make 0x0022.
constexpr std::uint16_t kLeftHand = 0x0020;
constexpr std::uint16_t kBody = 0x0010;
constexpr std::uint16_t kHeadTop = 0x0100;

DemoWorldTables MakeTables() {
    // The plain numbers and pointers have no initial values in the struct, so a field added there
    // holds garbage until it is set below.
    DemoWorldTables t;
    // Rows are filled by position, so two swapped numbers still compile. The last three are x, y
    // and the wander distance, which is 0 for whoever stays put.
    t.actors = {
        // The elder stands on open ground, clear of the crate east of the start.
        {110001, DemoActorRole::Talker, kTalkerKind.job, kTalkerKind.name, 41, 43, 0},
        {110002, DemoActorRole::Seller, kSellerKind.job, kSellerKind.name, 37, 44, 0},
        {110003, DemoActorRole::StorageKeeper, kStorageKind.job, kStorageKind.name, 44, 37, 0},
        {110004, DemoActorRole::Stallkeeper, kSellerKind.job, "Stallkeeper Mira", 35, 40, 0},
        {120001, DemoActorRole::Monster, kSlimelingKind.job, kSlimelingKind.name, 46, 32, 4},
        {120002, DemoActorRole::Monster, kSlimelingKind.job, kSlimelingKind.name, 48, 41, 4},
        {120003, DemoActorRole::Monster, kSlimelingKind.job, kSlimelingKind.name, 41, 49, 4},
        {120004, DemoActorRole::Monster, kBurrowerKind.job, kBurrowerKind.name, 38, 28, 4},
        {120005, DemoActorRole::Monster, kBurrowerKind.job, kBurrowerKind.name, 47, 47, 3},
        {120006, DemoActorRole::Monster, kBurrowerKind.job, kBurrowerKind.name, 50, 35, 3},
        {2000002, DemoActorRole::Player, 0, "Wren", 36, 36, 6},
        // Another player with a vending shop sign (demo_pedlar).
        {kPedlarId, DemoActorRole::Pedlar, 0, kPedlarName, 40, 36, 0},
    };
    t.monsters = {
        {kSlimelingKind.job, 30, 1, 3, 40, 909},
        {kBurrowerKind.job, 45, 2, 4, 70, 914},
    };
    // Each id that the drops, inventory, shop, storage and stall use needs a row here, or its
    // lookup answers null.
    t.items = {
        {501, kHealing, 0, 50, 45, 7},
        {502, kHealing, 0, 200, 105, 10},
        {512, kHealing, 0, 15, 16, 2},
        {909, kEtc, 0, 6, 0, 1},
        {914, kEtc, 0, 12, 0, 1},
        {1201, kWeapon, kRightHand, 50, 0, 80},
        {2301, kArmour, kBody, 40, 0, 10},
        {2101, kArmour, kLeftHand, 60, 0, 30},
        {5055, kArmour, kHeadTop, 30, 0, 5},
        {7033, kEtc, 0, 8, 0, 1},
    };
    // Type and location repeat the item row's values and have to be changed together with it. A
    // location with worn 0, as for 2101 and 5055, is equipment carried but not put on.
    t.inventory = {
        {501, 5, kHealing, 0, 0},
        {502, 2, kHealing, 0, 0},
        {512, 8, kHealing, 0, 0},
        {909, 3, kEtc, 0, 0},
        {7033, 4, kEtc, 0, 0},
        {1201, 1, kWeapon, kRightHand, kRightHand},
        {2301, 1, kArmour, kBody, kBody},
        {2101, 1, kArmour, kLeftHand, 0},
        {5055, 1, kArmour, kHeadTop, 0},
        {914, 1, kEtc, 0, 0},
    };
    // Just ids: the price comes from the item row, 50 for 501.
    t.shop = {501, 502, 512, 2101, 5055};
    t.storage = {{512, 20}, {909, 12}, {7033, 6}, {2101, 1}};
    t.stall = {{501, 12}, {512, -1}, {1201, 1}};
    // Ids are taken by position in kDemoSkills, so reordering that array would give these levels
    // and costs to other skills.
    t.skills = {
        {kDemoSkills[0].id, 9, 0, 0, 0},
        {kDemoSkills[1].id, 5, 8, 1, 1},
        {kDemoSkills[2].id, 3, 13, 9, 16},
    };
    // The menu follows the last page, so the question has to stay last.
    t.talk.pages = {
        {{"[Elder Brann]", "Welcome to Velmora Fields, traveller.", "The meadow is quiet, but not empty."}},
        {{"[Elder Brann]", "Slimelings gather in the grass to the north,", "and Burrowers dig near the stones."}},
        {{"[Elder Brann]", "What would you like to know?"}},
    };
    t.talk.choices = {
        {"Tell me about the apples",
         {{"[Elder Brann]", "Isra sells apples from the orchard.", "How many did you eat today?"}},
         true,
         false,
         0},
        {"Where can I hunt?",
         {{"[Elder Brann]", "Walk north or east of here.", "Come back when you are hurt."}},
         false,
         false,
         0},
        {"Sign the guest book", {{"[Elder Brann]", "Write your name in the guest book."}}, false, true, 0},
        {"Read the town chronicle", {{"[Elder Brann]", "Here, the chronicle of Velmora."}}, false, false, kDemoBookId},
        {"Goodbye", {{"[Elder Brann]", "Safe roads, traveller."}}, false, false, 0},
    };
    t.talk.numberAnswer = "%d apples! Then you will not go hungry.";
    t.talk.textAnswer = "Welcome, %s. Your name is in the book now.";
    // F1 drinks a Red Draught, F2 eats an apple; F3 casts Heal.
    t.shortCuts = {{0, 0, 501, 1}, {1, 0, 512, 1}, {2, 1, 28, 1}};
    // The speaker's name is part of the text and must match the name in the Player actor row.
    t.otherPlayerLines = {"Wren : Lovely weather for hunting.", "Wren : Anyone seen a Burrower's fur?",
                          "Wren : The Elder tells good stories."};
    t.whisperAnswer = "Hello! I am busy picking flowers, talk later?";
    // Hit points start 40 below the maximum, less than the 45 that one 501 heals.
    t.hp = 120;
    t.maxHp = 160;
    t.sp = 40;
    t.maxSp = 60;
    t.baseLevel = 7;
    t.jobLevel = 3;
    t.baseExp = 1234;
    t.jobExp = 210;
    t.money = 1500;
    t.stats[0] = 9;
    t.stats[1] = 7;
    t.stats[2] = 8;
    t.stats[3] = 5;
    t.stats[4] = 6;
    t.stats[5] = 4;
    return t;
}

} // namespace

const DemoWorldTables& GetDemoWorldTables() {
    static const DemoWorldTables tables = MakeTables();
    return tables;
}

// Levels below 1 count as 1, so the answer is at least 200. The starting level 7 needs 1400, which
// leaves 166 to earn from 1234.
std::int64_t DemoNextExp(int baseLevel) { return 200LL * (baseLevel < 1 ? 1 : baseLevel); }

// Scans in table order, so the first of two rows with one id wins. An unknown id gives null, which
// callers must check.
const DemoItemRow* FindDemoItem(std::uint16_t itemId) {
    for (const DemoItemRow& row : GetDemoWorldTables().items) {
        if (row.itemId == itemId) {
            return &row;
        }
    }
    return nullptr;
}

// Monsters of one kind share a row: actors 120001 to 120003 all lead to the one with 30 hit
// points, so the damage an actor has taken must be kept elsewhere.
const DemoMonsterRow* FindDemoMonster(std::int16_t job) {
    for (const DemoMonsterRow& row : GetDemoWorldTables().monsters) {
        if (row.job == job) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace demo

// What lives on the demo map: the ids, names and figure colours the demo data (sprites,
// item pictures, scripts) and the demo world (the map server's actors, shops and drops)
// both read. Each kind's figure is a block of its own colour so a screenshot can find it.
#pragma once

#include <cstdint>

namespace demo {

// An actor kind: its job (the client picks the sprite and the name table by it), its
// name, and the colour its block figure is filled with (ARGB).
struct DemoActorKind {
    std::int16_t job;
    const char* name;
    std::uint32_t colour;
};

// The three standing NPCs (NPC jobs lie in 45..999).
constexpr DemoActorKind kTalkerKind{86, "Elder Brann", 0xFF3FA34D};
constexpr DemoActorKind kSellerKind{87, "Merchant Isra", 0xFFC8641E};
constexpr DemoActorKind kStorageKind{88, "Keeper Odo", 0xFF7B4FB8};
// The two monster kinds (monster jobs lie in 1001..3998).
constexpr DemoActorKind kSlimelingKind{1002, "Slimeling", 0xFFD23C8C};
constexpr DemoActorKind kBurrowerKind{1004, "Burrower", 0xFF8C6E28};
// The other player character uses the player's job and sprites.

// An item kind: its id, its name, and the colour of its pictures.
struct DemoItemKind {
    std::uint16_t id;
    const char* name;
    std::uint32_t colour;
};

constexpr DemoItemKind kDemoItems[] = {
    {501, "Red Draught", 0xFFD83030},        // heals
    {502, "Gold Draught", 0xFFE0B020},       // heals more
    {512, "Orchard Apple", 0xFF60B030},      // heals a little
    {909, "Slime Drop", 0xFF40A0D0},         // the Slimeling's drop
    {914, "Burrower Fur", 0xFF9A7040},       // the Burrower's drop
    {1201, "Short Knife", 0xFFB0B0B8},       // weapon, equipped at start
    {2301, "Linen Shirt", 0xFFE8E0C8},       // armour, equipped at start
    {2101, "Pine Buckler", 0xFF8A5A30},      // shield
    {5055, "Straw Hat", 0xFFE0D070},         // head gear
    {7033, "Meadow Flower", 0xFFF080C0},     // etc item
    {7022, "Velmora Chronicle", 0xFFB08850}, // the book the elder lends
};

// The player's three skills: id, name.
struct DemoSkillKind {
    std::uint16_t id;
    const char* name;
};

// The book the elder opens, and its text file.
constexpr std::uint16_t kDemoBookId = 7022;

constexpr DemoSkillKind kDemoSkills[] = {
    {1, "Basic Skill"},
    {5, "Bash"},
    {28, "Heal"},
};

// The skill that writes a text on the ground: the demo names it, though nobody on the map has
// learnt it, so that its text box carries the name in its title.
constexpr DemoSkillKind kDemoGroundTextSkill{220, "Graffiti"};

} // namespace demo

// The map server's packets of the demo world, built field by field in the layouts the
// client reads. Each function answers the whole packet as bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

// The 3-byte packed cell and direction, and the 6-byte packed walk from one cell to
// another (the start point in the middle of its cell).
std::string PackedCell(int x, int y, int direction);
std::string PackedWalk(int x0, int y0, int x1, int y1);

// What an actor entry needs to say about the actor.
struct DemoEntry {
    std::uint32_t id = 0;
    std::uint32_t charId = 0;
    std::uint8_t objectType = 0; // 0 a player character, 5 a monster, 6 an NPC
    std::int16_t job = 0;
    std::int16_t head = 0;
    std::uint8_t sex = 0;
    int speed = 150;
    int x = 0;
    int y = 0;
    int direction = 0;
    int hp = 0;
    int maxHp = 0;
    std::string name;
};

// An actor standing (already there), spawning (appearing here now) or walking.
std::string ActorStand(const DemoEntry& entry);
std::string ActorSpawn(const DemoEntry& entry);
std::string ActorWalking(const DemoEntry& entry, int toX, int toY, std::uint32_t startTime);
// kind: 0 out of sight, 1 died, 2 left the game.
std::string ActorVanish(std::uint32_t id, int kind);
std::string ActorMove(std::uint32_t id, int x0, int y0, int x1, int y1, std::uint32_t startTime);
std::string PlayerMove(int x0, int y0, int x1, int y1, std::uint32_t startTime);
std::string CellFix(std::uint32_t id, int x, int y);
// action 0 a hit, 1 picking something up.
std::string ActorAction(std::uint32_t source, std::uint32_t target, std::uint32_t time, int attackMotion,
                        int damageMotion, int damage, int action);
std::string ActorChat(std::uint32_t speaker, const std::string& text);
std::string PlayerChat(const std::string& text);
std::string Whisper(const std::string& from, const std::string& text);
// The answer to a whisper the player sent: 0 delivered to `partner`, 1 nobody of that name
// (partner 0). The client echoes a delivered line into the partner's whisper window.
std::string WhisperResult(int result, std::uint32_t partner);
// The full name card (0x195) that answers a name request: name, party, guild, guild position.
std::string ActorNameCard(std::uint32_t id, const std::string& name, const std::string& party, const std::string& guild,
                          const std::string& position);
// The experience notice (0xACC) of the player: kind 1 base, 2 job.
std::string ExpGained(std::uint32_t accountId, std::int64_t amount, int kind);
// One member of a party list: ids, name, map file, role (0 leads), state (1 offline), job
// and level; the list goes out in the newest layout.
struct DemoPartyMember {
    std::uint32_t accountId = 0;
    std::uint32_t charId = 0;
    std::string name;
    std::string mapName;
    std::uint8_t role = 1;
    std::uint8_t state = 0;
    std::uint16_t job = 0;
    std::uint16_t level = 1;
};
std::string PartyList(const std::string& partyName, const std::vector<DemoPartyMember>& members);
// A party member's hit points (0x80E), shown in the party windows.
std::string PartyHp(std::uint32_t accountId, int hp, int maxHp);
// The answer to a party invitation (0xFD): 2 the invited player joined.
std::string PartyInviteResult(const std::string& name, int result);
std::string ServerTime(std::uint32_t time);
// The short-cut list (0x7D9): 38 slots of 7 bytes as the client saved them.
std::string HotKeyList(const std::string& slots);

std::string ParamChange(int number, std::int32_t value);
std::string LongParamChange(int number, std::int32_t value);
std::string StatusInfo(int points, const int stats[6]);

// One row of the inventory or the storage.
struct DemoItemEntry {
    int index = 0;
    std::uint16_t itemId = 0;
    int amount = 0;
    std::uint8_t type = 0;
    std::uint16_t location = 0;
    std::uint16_t worn = 0;
};
// The normal and the equipment rows of a list, in two packets (inventory or storage).
std::string InventoryLists(const std::vector<DemoItemEntry>& items);
std::string StorageLists(const std::vector<DemoItemEntry>& items, int capacity);
std::string InventoryAdd(const DemoItemEntry& item, int added, int result);
std::string InventoryRemove(int index, int amount);
// The answer to putting an item into a swap set (put) or taking it out; result 0 done.
std::string SwapSetResult(bool put, int index, std::uint32_t location, int result);
std::string UseItemResult(int index, std::uint16_t itemId, std::uint32_t user, int remaining, bool success);

std::string GroundItemDropped(std::uint32_t id, std::uint16_t itemId, int x, int y, int amount);
std::string GroundItemLying(std::uint32_t id, std::uint16_t itemId, int x, int y, int amount);
std::string GroundItemVanish(std::uint32_t id);

struct DemoSkillEntry {
    std::uint16_t id = 0;
    std::uint32_t kind = 0;
    int level = 0;
    int spCost = 0;
    int range = 0;
    std::string name;
};
std::string SkillList(const std::vector<DemoSkillEntry>& skills);
std::string SkillDamage(std::uint16_t skillId, std::uint32_t source, std::uint32_t target, std::uint32_t time,
                        int damage, int level);
std::string SkillEffect(std::uint16_t skillId, int value, std::uint32_t target, std::uint32_t source);

std::string NpcSay(std::uint32_t npc, const std::string& text);
std::string NpcNext(std::uint32_t npc);
std::string NpcClose(std::uint32_t npc);
std::string NpcMenu(std::uint32_t npc, const std::string& choices);
std::string NpcNumberInput(std::uint32_t npc);
std::string NpcTextInput(std::uint32_t npc);
std::string BookOpen(std::uint32_t bookId, std::uint32_t page);

std::string ShopChooseBuySell(std::uint32_t npc);
struct DemoShopOffer {
    std::uint16_t itemId = 0;
    std::uint8_t type = 0;
    int price = 0;
};
std::string ShopBuyList(const std::vector<DemoShopOffer>& offers);
struct DemoSellOffer {
    int index = 0;
    int price = 0;
};
std::string ShopSellList(const std::vector<DemoSellOffer>& offers);
// result: 0 done, 1 not enough money.
std::string ShopBuyResult(int result);
std::string ShopSellResult(int result);
// The player's own shops: the set-up invitations with their row counts and the opening answers.
std::string VendingSetup(int rows);
std::string BuyingStoreSetup(int rows);
std::string VendingOpenResult(int result);
std::string BuyingStoreOpened(std::uint32_t zellLimit);
std::string StorageClosed();
// Item merging: said in chat, these words bring the list of the stacks that may be merged
// (every row without an equipment place). The demo's stacks are all of different items, so
// a request is refused (result 1), or failed (2) with fewer than two stacks.
inline constexpr char kMergeWords[] = "merge my stacks";
std::string MergeItemList(const std::vector<DemoItemEntry>& inventory);
std::string MergeItemAnswer(const std::vector<int>& indexes);
// The limited-stock stall: its offers, and what a purchase brought (success 0: not all).
struct DemoStallOffer {
    std::uint16_t itemId = 0;
    std::uint8_t type = 0;
    int price = 0;
    int stock = 0;
    int weight = 0;
};
std::string StallOffers(const std::vector<DemoStallOffer>& offers);
struct DemoStallBought {
    std::uint16_t itemId = 0;
    int count = 0;
    int price = 0;
};
std::string StallResult(bool success, const std::vector<DemoStallBought>& bought);

std::string QuitAnswer(int answer);
std::string RestartAnswer(int kind);

// The id of a packet (its first two bytes, little-endian); -1 when shorter.
int PacketId(const std::string& packet);

} // namespace demo

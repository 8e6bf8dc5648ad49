// The demo map's scripted world: the map server's half after the login road. It answers
// the player's requests (walking, talking, trading, fighting, items, skills, chat) with the
// packets a map server sends, and its own clock moves the monsters and the other player.
// Everything random comes from the seed, and the clock only moves when Advance is called,
// so one seed and one order of calls give the same packets.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "demo/demo_attendance.h"
#include "demo/demo_crafting.h"
#include "demo/demo_guild.h"
#include "demo/demo_mail.h"
#include "demo/demo_map_grid.h"
#include "demo/demo_pedlar.h"
#include "demo/demo_world_packets.h"
#include "demo/demo_world_tables.h"

namespace demo {

// Said in the chat, the player and Wren make a party and the server sends its list.
inline constexpr char kPartyWords[] = "party";

// The player as the map server knows it.
struct DemoPlayerState {
    std::uint32_t accountId = 0;
    std::uint32_t charId = 0;
    std::string name;
    int hp = 0;
    int maxHp = 0;
    int sp = 0;
    int maxSp = 0;
    int baseLevel = 0;
    int jobLevel = 0;
    std::int64_t baseExp = 0;
    std::int64_t jobExp = 0;
    std::int64_t money = 0;
    int statusPoints = 0;
    std::vector<DemoItemEntry> inventory;
};

class DemoMapWorld {
public:
    // The world's clock starts at `startTime`, the server time of the map entry.
    DemoMapWorld(std::uint32_t seed, std::uint32_t accountId, std::uint32_t charId, const std::string& charName,
                 DemoCell start, std::uint32_t startTime);

    // A client has entered the map: the player stands on the start cell with the state of
    // the tables and sees nothing until it says its map is loaded.
    void Enter();
    // The client has gone.
    void Leave();
    // The packets answering one request; empty for a request the world ignores.
    std::string Handle(const std::string& request);
    // Moves the clock on by `ms` (in steps of kTickMs) and answers what the world sends
    // unasked meanwhile.
    std::string Advance(int ms);

    static constexpr int kTickMs = 50;
    // Cells around the player in which it sees actors and items.
    static constexpr int kViewRange = 14;

    std::uint32_t Now() const { return m_now; }
    // The player's cell at the clock's time (on its way when walking).
    DemoCell PlayerCell() const;
    const DemoPlayerState& Player() const { return m_player; }
    // The amount of an item in the inventory.
    int CountOf(std::uint16_t itemId) const;

    struct Actor {
        DemoActorRow row;
        DemoCell cell;
        std::vector<DemoCell> path;
        std::uint32_t walkStart = 0;
        int hp = 0;
        bool alive = true;
        std::uint32_t nextThink = 0;
        std::uint32_t nextAttack = 0;
        std::uint32_t respawnAt = 0;
        // A slain monster falls at this time (0: not slain, or fallen).
        std::uint32_t fallsAt = 0;
        // The other player's next line.
        std::uint32_t nextLine = 0;
        // How many of the other player's lines this actor has said: each is said once.
        std::size_t linesSaid = 0;
        std::uint32_t lastLine = 0;
        bool fighting = false;
    };
    struct GroundItem {
        std::uint32_t id;
        std::uint16_t itemId;
        int amount;
        DemoCell cell;
    };
    const std::vector<Actor>& Actors() const { return m_actors; }
    const std::vector<GroundItem>& GroundItems() const { return m_ground; }
    // The ids the player sees now.
    const std::set<std::uint32_t>& Seen() const { return m_seen; }
    // What the server keeps of the player between runs (the short-cut slots), as bytes, and
    // taking it back; false for bytes of another size.
    std::string SavedState() const;
    bool RestoreState(const std::string& saved);

private:
    // The player as the guild answers name it.
    DemoGuildPlayer GuildPlayer() const;
    std::vector<DemoMailName> MailNames() const;
    // A walk along a path, one cell every `cellMs` (diagonals take longer).
    static DemoCell CellOnPath(DemoCell from, const std::vector<DemoCell>& path, std::uint32_t start, std::uint32_t now,
                               std::uint32_t cellMs);
    static bool PathDone(DemoCell from, const std::vector<DemoCell>& path, std::uint32_t start, std::uint32_t now,
                         std::uint32_t cellMs);
    DemoCell ActorCell(const Actor& actor) const;
    // Settles finished walks so that `cell` is where the walker stands.
    void SettleWalks();
    int Random(int low, int high);
    Actor* FindActor(std::uint32_t id);
    DemoEntry EntryOf(const Actor& actor) const;

    // The answer to one request, before the weight notice.
    std::string Answer(const std::string& request);
    // What the inventory weighs (tenths), and its notice when it changed since the last.
    int Weight() const;
    std::string WeightNotice();
    // The short-cut bar's and the quick slots' contents the client saves, one slot a
    // request, and the list that brings them back at each map entry.
    void SaveShortCut(const std::string& request);
    std::string ShortCutList() const;
    std::string MapLoaded();
    std::string Walk(DemoCell goal);
    std::string StartPlayerWalk(DemoCell goal);
    std::string RequestAction(std::uint32_t target, int action);
    std::string PickUp(std::uint32_t id);
    std::string TakeItem(const GroundItem& item);
    std::string UseItem(int index);
    std::string SwapSetChange(bool put, int index, std::uint32_t location);
    std::string UseSkill(int level, std::uint16_t skillId, std::uint32_t target);
    std::string Chat(const std::string& text);
    // The player's hit points to the client, and to the party windows while in the party.
    std::string HpChanged() const;
    std::string WhisperTo(const std::string& name, const std::string& text);
    std::string Talk(std::uint32_t npc);
    std::string NextPage(std::uint32_t npc);
    std::string Choose(std::uint32_t npc, int choice);
    std::string InputNumber(std::uint32_t npc, std::int32_t number);
    std::string InputText(std::uint32_t npc, const std::string& text);
    std::string ShopList(std::uint32_t npc, bool sell);
    std::string Buy(const std::string& request);
    std::string Sell(const std::string& request);
    std::string StallOffersNow();
    std::string StallBuy(const std::string& request);
    std::string NameOf(std::uint32_t id);
    // Player shops (demo_pedlar): buying from the pedlar, opening the own shop, its buyer.
    std::string PedlarBuy(const std::string& request);
    std::string OpenOwnShop(const std::string& request);
    std::string PedlarTurn();

    std::string Tick();
    std::string PlayerTurn();
    std::string HitMonster(Actor& monster, int damage, std::uint16_t skillId, int skillLevel);
    // The slain monster falls: it leaves the view, drops its item and gives its experience.
    std::string MonsterFalls(Actor& monster);
    // Ends the actor's walk at the cell it has reached, on the client too.
    std::string StopWalking(Actor& actor);
    // A monster the player is going for, or standing next to, does not wander off.
    bool HeldByPlayer(const Actor& actor) const;
    std::string GainExp(int exp);
    std::string ActorTurn(Actor& actor);
    std::string UpdateView();
    std::string SayPage(std::uint32_t npc, const DemoDialogPage& page);
    // Adds to the inventory (a stack of the same item, or a new row) and answers the notice.
    std::string AddItem(std::uint16_t itemId, int amount);
    DemoItemEntry* FindInventory(int index);

    const DemoWorldTables& m_tables;
    DemoMapGrid m_grid;
    std::mt19937 m_random;
    DemoCrafting m_crafting;
    DemoAttendance m_attendance;
    std::uint32_t m_now;
    int m_pendingMs = 0;
    DemoCell m_start;
    DemoPlayerState m_player;
    bool m_entered = false;
    bool m_loaded = false;
    // The player's walk.
    DemoCell m_playerCell;
    std::vector<DemoCell> m_playerPath;
    std::uint32_t m_playerWalkStart = 0;
    // The monster the player attacks (0: none), again and again or once; an item to take
    // once the walk there ends.
    std::uint32_t m_attackTarget = 0;
    bool m_attackRepeat = false;
    std::uint32_t m_nextPlayerAttack = 0;
    std::uint32_t m_pickupTarget = 0;
    std::uint32_t m_nextRegen = 0;
    // The player has made the party with Wren.
    bool m_inParty = false;
    // The weight the client was last told.
    int m_sentWeight = 0;
    // The short-cut slots as the client saved them (7 bytes each; empty: never saved). They
    // outlive the client's visits.
    static constexpr int kShortCutSlots = 38;
    static constexpr std::size_t kShortCutBytes = 7;
    std::array<std::string, kShortCutSlots> m_shortCuts;
    // The talker's dialog: the page shown (-1: none), and the choice waiting for a number.
    int m_page = -1;
    bool m_awaitingNumber = false;
    bool m_numberAsked = false;
    // The guest book's text input is open.
    bool m_awaitingText = false;
    std::vector<Actor> m_actors;
    std::vector<GroundItem> m_ground;
    std::uint32_t m_nextGroundId = 300001;
    std::set<std::uint32_t> m_seen;
    // The stall's stock left, by item (-1 unlimited).
    std::map<std::uint16_t, int> m_stallStock;
    DemoPedlar m_pedlar;
};

} // namespace demo

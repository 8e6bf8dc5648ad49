/*
 * Simulates the map around one player: walking actors, fights, ground items, shops and dialogs,
 * answering in strings of packets. Requests enter through Handle, which passes them to Answer for
 * dispatch on their first two bytes; time enters through Advance, which runs Tick in fixed steps.
 * A walk is kept as a start cell, a path and a start time, and positions are worked out from the
 * clock when needed. m_seen holds the ids the client has been shown, and UpdateView brings it in
 * line with the view range. Enter must come before requests, and tick output is held back until
 * the client reports its map loaded.
 */
#include "demo/demo_map_world.h"

#include <algorithm>
#include <cstdio>

#include "demo/demo_booking.h"
#include "demo/demo_catalog.h"
#include "demo/demo_guild.h"
#include "demo/demo_journal.h"
#include "demo/demo_mail.h"
#include "demo/demo_world.h"

namespace demo {

namespace {

// A straight step of the players, in milliseconds (a diagonal one takes 7/5 of it); the
// monsters amble at a pace a click can follow.
constexpr std::uint32_t kCellMs = 150;
constexpr std::uint32_t kMonsterCellMs = 400;
// The longest walk the server plans.
constexpr int kPathLimit = 40;
constexpr std::uint32_t kPlayerAttackMs = 700;
// The player's swing until the blow lands: a monster slain by it falls (and its experience
// comes) only then, after the client has shown the blow.
constexpr std::uint32_t kPlayerAttackMotionMs = 300;
// A monster's first blow comes no sooner than half of this after the hit that angered it, and
// later ones at least this far apart: 800 ms, then 1600 ms.
constexpr std::uint32_t kMonsterAttackMs = 1600;
// The weight the player can carry, in tenths.
constexpr int kMaxWeight = 8000;
// Counted from the fall, not from the killing blow: 300 ms of swing plus 12000 makes 12300 ms from
// the blow to the return.
constexpr std::uint32_t kRespawnMs = 12000;
constexpr std::uint32_t kRegenMs = 6000;
// Distance is the larger of the two axis distances, so 1 covers the eight neighbouring cells and
// the monster's own cell.
constexpr int kMeleeRange = 1;
constexpr int kPickupRange = 1;
// A monster stops fighting a player this far away.
constexpr int kGiveUpRange = 8;
constexpr int kStorageCapacity = 600;
// The other player, Wren, as the party list names it.
constexpr std::uint32_t kWrenId = 2000002;
constexpr std::uint32_t kWrenCharId = 150002;
// Wren's hit points, shown once she is in the party; the invitation's answer when she joins.
constexpr int kWrenHp = 180;
constexpr int kJoined = 2;
constexpr std::uint8_t kObjectPc = 0;
constexpr std::uint8_t kObjectMonster = 5;
constexpr std::uint8_t kObjectNpc = 6;
// Actions of the action request and of the action notice.
// The least time between two lines of the other player, in milliseconds.
constexpr int kLineGapMs = 40000;
constexpr int kActionAttack = 0;
// The player's requests to sit down and to stand up, and the actions that show them.
constexpr int kActionSit = 2;
constexpr int kActionStand = 3;
constexpr int kActionPickUp = 1;
// A repeated attack keeps m_attackTarget after the blow, so PlayerTurn strikes again; a plain one
// clears it after a single swing.
constexpr int kActionAttackRepeat = 7;
// The choice a closed menu sends.
constexpr int kMenuCancelled = 255;
constexpr std::uint16_t kBashSkill = 5;
constexpr std::uint16_t kHealSkill = 28;
// Bounds one line of a purchase in Buy and in StallBuy. The stall's count arrives as 32 bits, and
// the cap is also what lets it be cast to int.
constexpr int kMaxBuyCount = 30000;

// Bounds-checked reads of a request: a field past the end reads as 0.
class RequestReader {
public:
    explicit RequestReader(const std::string& bytes) : m_bytes(bytes) {}
    std::size_t Size() const { return m_bytes.size(); }
    // The cast to an unsigned byte stops a char above 0x7F from being sign-extended: 0xFF reads as
    // 255 and cannot spill ones into the higher bytes that U16 and U32 put together.
    std::uint32_t U8(std::size_t at) const { return at < m_bytes.size() ? static_cast<std::uint8_t>(m_bytes[at]) : 0; }
    // Low byte first: the bytes 60 03 give 0x360.
    std::uint32_t U16(std::size_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(std::size_t at) const { return U16(at) | U16(at + 2) << 16; }
    // Text from `at` to the first zero or the end, at most `max` bytes.
    std::string Text(std::size_t at, std::size_t max) const {
        // substr throws when its start lies past the end, so a short request has to be caught
        // before it.
        if (at >= m_bytes.size()) {
            return std::string();
        }
        std::string text = m_bytes.substr(at, max);
        // Without a zero byte, find gives npos and the whole piece is kept.
        return text.substr(0, text.find('\0'));
    }

private:
    // A reference, not a copy: the request must outlive the reader, so do not build one on a
    // temporary string.
    const std::string& m_bytes;
};

std::uint32_t StepMs(DemoCell from, DemoCell to, std::uint32_t cellMs) {
    // Multiplying before dividing keeps the factor in integers: 150 becomes 210 and 400 becomes
    // 560, while 7 / 5 on its own would be 1.
    return from.x != to.x && from.y != to.y ? cellMs * 7 / 5 : cellMs;
}

std::uint32_t PaceOf(DemoActorRole role) { return role == DemoActorRole::Monster ? kMonsterCellMs : kCellMs; }

} // namespace

// Sets up what outlives a single visit: the clock, the actors and the short-cut bar. The player's
// points, money and inventory are filled in by Enter, so they start anew with each entry.
DemoMapWorld::DemoMapWorld(std::uint32_t seed, std::uint32_t accountId, std::uint32_t charId,
                           const std::string& charName, DemoCell start, std::uint32_t startTime)
    : m_tables(GetDemoWorldTables()), m_random(seed), m_now(startTime), m_start(start) {
    m_player.accountId = accountId;
    m_player.charId = charId;
    m_player.name = charName;
    m_playerCell = start;
    for (const DemoShortCutRow& row : m_tables.shortCuts) {
        if (row.slot >= 0 && row.slot < kShortCutSlots) {
            // The slot's 7 bytes, little-endian: kind, id, level.
            std::string slot(kShortCutBytes, '\0');
            slot[0] = static_cast<char>(row.kind);
            for (int i = 0; i < 4; ++i) {
                // The id goes low byte first: 501, which is 0x1F5, is stored as F5 01 00 00.
                slot[static_cast<std::size_t>(1 + i)] = static_cast<char>(row.id >> (8 * i) & 0xFF);
            }
            slot[5] = static_cast<char>(row.level & 0xFF);
            slot[6] = static_cast<char>(row.level >> 8 & 0xFF);
            m_shortCuts[static_cast<std::size_t>(row.slot)] = slot;
        }
    }
    for (const DemoActorRow& row : m_tables.actors) {
        Actor actor;
        actor.row = row;
        actor.cell = DemoCell{row.x, row.y};
        const DemoMonsterRow* monster = row.role == DemoActorRole::Monster ? FindDemoMonster(row.job) : nullptr;
        actor.hp = monster != nullptr ? monster->hp : 100;
        // Two draws are made for each actor, whatever its role. The number and order of the actor
        // rows therefore shape the later draws from the same seed.
        actor.nextThink = m_now + static_cast<std::uint32_t>(Random(1000, 4000));
        actor.nextLine = m_now + static_cast<std::uint32_t>(Random(8000, 16000));
        m_actors.push_back(actor);
    }
}

// Starts the player afresh from the tables, at the start cell and with nothing seen. The
// surroundings carry on: actors keep their places, and ground items, stall stock and short cuts
// stay as they are. m_loaded goes back to false, so ticks send nothing until MapLoaded has run.
void DemoMapWorld::Enter() {
    SettleWalks();
    m_entered = true;
    m_loaded = false;
    m_seen.clear();
    m_playerCell = m_start;
    m_playerPath.clear();
    m_attackTarget = 0;
    m_pickupTarget = 0;
    m_inParty = false;
    m_page = -1;
    m_awaitingNumber = false;
    m_numberAsked = false;
    const DemoWorldTables& t = m_tables;
    m_player.hp = t.hp;
    m_player.maxHp = t.maxHp;
    m_player.sp = t.sp;
    m_player.maxSp = t.maxSp;
    m_player.baseLevel = t.baseLevel;
    m_player.jobLevel = t.jobLevel;
    m_player.baseExp = t.baseExp;
    m_player.jobExp = t.jobExp;
    m_player.money = t.money;
    m_player.statusPoints = 3;
    m_player.inventory.clear();
    // Inventory indexes start at 2, as the client counts them.
    int index = 2;
    for (const DemoInventoryRow& row : t.inventory) {
        m_player.inventory.push_back(DemoItemEntry{index++, row.itemId, row.amount, row.type, row.location, row.worn});
    }
    for (Actor& actor : m_actors) {
        actor.fighting = false;
    }
    m_nextRegen = m_now + kRegenMs;
}

// The world goes on without a player: later ticks still move the actors, but return nothing and
// skip the player's turn. Clearing m_seen also stops the actors' turns from writing walk notices
// for a client that has gone.
void DemoMapWorld::Leave() {
    m_entered = false;
    m_loaded = false;
    m_seen.clear();
    m_attackTarget = 0;
    for (Actor& actor : m_actors) {
        actor.fighting = false;
    }
}

int DemoMapWorld::Random(int low, int high) {
    // The generator's own output, so that every library draws the same numbers.
    const auto span = static_cast<std::uint32_t>(high - low + 1);
    // Both ends can be drawn: Random(0, 4) has a span of 5, and an output of 13 gives 3. `high`
    // must not be less than `low`, as a span of 0 would make the remainder undefined.
    return low + static_cast<int>(m_random() % span);
}

// Adds up the step times along the path and returns the last cell whose step is complete; a walker
// counts as standing in the old cell until then. With a start of 1000 and 150 ms cells, a straight
// step ends at 1150 and a diagonal one after it at 1360, so at 1200 the walker is in the first
// cell of the path.
DemoCell DemoMapWorld::CellOnPath(DemoCell from, const std::vector<DemoCell>& path, std::uint32_t start,
                                  std::uint32_t now, std::uint32_t cellMs) {
    DemoCell at = from;
    std::uint32_t time = start;
    for (const DemoCell& next : path) {
        time += StepMs(at, next, cellMs);
        // The signed difference keeps the order right when the 32-bit clock wraps: a now of 5 is
        // 10 ms after 0xFFFFFFFB, though the plain number is smaller. This holds while the two
        // times are less than about 24 days apart. The other time checks here use the same form.
        if (static_cast<std::int32_t>(now - time) < 0) {
            break;
        }
        at = next;
    }
    return at;
}

bool DemoMapWorld::PathDone(DemoCell from, const std::vector<DemoCell>& path, std::uint32_t start, std::uint32_t now,
                            std::uint32_t cellMs) {
    // The end is recognised by its cell, not by its time, so the last cell must not occur earlier
    // in the path.
    return path.empty() || CellOnPath(from, path, start, now, cellMs) == path.back();
}

// m_playerCell is where the current walk began, not where the player is now. Code that needs the
// position has to come here; the stored cell is current only while the path is empty.
DemoCell DemoMapWorld::PlayerCell() const {
    return CellOnPath(m_playerCell, m_playerPath, m_playerWalkStart, m_now, kCellMs);
}

DemoCell DemoMapWorld::ActorCell(const Actor& actor) const {
    return CellOnPath(actor.cell, actor.path, actor.walkStart, m_now, PaceOf(actor.row.role));
}

// Turns finished walks into standing: the last cell becomes the stored one and the path is
// emptied, which is how the turns below tell that someone has arrived. Unfinished walks are left
// alone, since the start cell, path and start time belong together, and moving one without the
// others would shift the walker. It runs before a request is answered and at the start of each
// tick.
void DemoMapWorld::SettleWalks() {
    if (!m_playerPath.empty() && PathDone(m_playerCell, m_playerPath, m_playerWalkStart, m_now, kCellMs)) {
        m_playerCell = m_playerPath.back();
        m_playerPath.clear();
    }
    for (Actor& actor : m_actors) {
        if (!actor.path.empty() && PathDone(actor.cell, actor.path, actor.walkStart, m_now, PaceOf(actor.row.role))) {
            actor.cell = actor.path.back();
            actor.path.clear();
        }
    }
}

// The pointer stays good because m_actors is filled in the constructor and not resized afterwards.
DemoMapWorld::Actor* DemoMapWorld::FindActor(std::uint32_t id) {
    for (Actor& actor : m_actors) {
        if (actor.row.id == id) {
            return &actor;
        }
    }
    return nullptr;
}

int DemoMapWorld::CountOf(std::uint16_t itemId) const {
    int count = 0;
    for (const DemoItemEntry& item : m_player.inventory) {
        count += item.itemId == itemId ? item.amount : 0;
    }
    return count;
}

// `index` is the number the client knows the row by, not its place in the vector; the two drift
// apart once a row is removed. The pointer must not be used after an insert into the inventory or
// an erase from it.
DemoItemEntry* DemoMapWorld::FindInventory(int index) {
    for (DemoItemEntry& item : m_player.inventory) {
        if (item.index == index) {
            return &item;
        }
    }
    return nullptr;
}

DemoEntry DemoMapWorld::EntryOf(const Actor& actor) const {
    DemoEntry entry;
    entry.id = actor.row.id;
    entry.job = actor.row.job;
    entry.name = actor.row.name;
    // This is the cell reached by now. UpdateView replaces it with the walk's first cell when it
    // shows an actor already on its way, because it sends the walk's start time along.
    const DemoCell cell = ActorCell(actor);
    entry.x = cell.x;
    entry.y = cell.y;
    entry.hp = actor.hp;
    switch (actor.row.role) {
    case DemoActorRole::Monster: {
        entry.objectType = kObjectMonster;
        const DemoMonsterRow* monster = FindDemoMonster(actor.row.job);
        entry.maxHp = monster != nullptr ? monster->hp : actor.hp;
        // The client walks it at the pace the server does.
        entry.speed = static_cast<int>(kMonsterCellMs);
        break;
    }
    case DemoActorRole::Player:
    case DemoActorRole::Pedlar:
        entry.objectType = kObjectPc;
        // The player's own look, so that its sprites serve both.
        entry.charId = actor.row.id + 100000;
        entry.head = static_cast<std::int16_t>(kCharHead);
        entry.sex = static_cast<std::uint8_t>(kCharSex);
        entry.maxHp = actor.hp;
        break;
    default:
        entry.objectType = kObjectNpc;
        entry.direction = 4; // facing south, towards the camera
        entry.maxHp = actor.hp;
        break;
    }
    return entry;
}

// Answer gets a statement of its own because the operands of + may be evaluated in either order,
// and the weight must be taken after the request has changed the inventory. A purchase thus sends
// its items first and the new weight last.
std::string DemoMapWorld::Handle(const std::string& request) {
    std::string out = Answer(request);
    return out + WeightNotice();
}

int DemoMapWorld::Weight() const {
    int weight = 0;
    for (const DemoItemEntry& item : m_player.inventory) {
        // Rows the catalogue does not know weigh nothing. Ten pieces of weight 7 come to 700
        // against the 8000 of kMaxWeight.
        const DemoItemRow* row = FindDemoItem(item.itemId);
        weight += row != nullptr ? row->weight * item.amount : 0;
    }
    // The client counts weight in tenths.
    return weight * 10;
}

// Compares with the last weight sent, so callers can add it to their output without asking whether
// anything changed. Before the map is loaded it stays silent and leaves m_sentWeight alone;
// MapLoaded sends the first value itself.
std::string DemoMapWorld::WeightNotice() {
    const int weight = Weight();
    if (!m_loaded || weight == m_sentWeight) {
        return std::string();
    }
    m_sentWeight = weight;
    return ParamChange(24, weight);
}

// Finds the handler by the request's code. A request before Enter, or one too short to hold a
// code, gets an empty answer. Walks are settled first, so that a handler sees a player who has
// just arrived as standing.
std::string DemoMapWorld::Answer(const std::string& request) {
    const RequestReader r(request);
    if (!m_entered || r.Size() < 2) {
        return std::string();
    }
    SettleWalks();
    switch (r.U16(0)) {
    case 0x7D: return MapLoaded();
    case 0x360: return ServerTime(m_now);
    case 0x2BA: SaveShortCut(request); return std::string();
    case 0x35F: {
        const std::uint32_t b0 = r.U8(2);
        const std::uint32_t b1 = r.U8(3);
        const std::uint32_t b2 = r.U8(4);
        // Three bytes pack two 10-bit numbers: x takes all of b0 and the top two bits of b1, y the
        // other six bits and the top four of b2. The bytes 25 8C 80 give x = 148 + 2 = 150 and y =
        // 192 + 8 = 200. The low four bits of b2 are ignored.
        const int x = static_cast<int>(b0 << 2 | b1 >> 6);
        const int y = static_cast<int>((b1 & 0x3F) << 4 | b2 >> 4);
        return Walk(DemoCell{x, y});
    }
    case 0x437: return RequestAction(r.U32(2), static_cast<int>(r.U8(6)));
    case 0x118: m_attackTarget = 0; return std::string();
    case 0x362: return PickUp(r.U32(2));
    case 0xA7: return UseItem(static_cast<int>(r.U16(2)));
    case 0xA97: return SwapSetChange(true, static_cast<int>(r.U16(2)), r.U32(4));
    case 0xA99: return SwapSetChange(false, static_cast<int>(r.U16(2)), 0);
    case 0x438: return UseSkill(static_cast<int>(r.U16(2)), static_cast<std::uint16_t>(r.U16(4)), r.U32(6));
    // The length field counts the 4 header bytes. The test before the subtraction matters because
    // the numbers are unsigned: a length of 3 would otherwise wrap to a huge maximum. The whisper
    // and the text input guard their own header sizes alike.
    case 0x8C: return Chat(r.Text(4, r.U16(2) > 4 ? r.U16(2) - 4 : 0));
    case 0x96: return WhisperTo(r.Text(4, 24), r.Text(28, r.U16(2) > 28 ? r.U16(2) - 28 : 0));
    case 0x90: return Talk(r.U32(2));
    case 0xB9: return NextPage(r.U32(2));
    case 0xB8: return Choose(r.U32(2), static_cast<int>(r.U8(6)));
    case 0x143: return InputNumber(r.U32(2), static_cast<std::int32_t>(r.U32(6)));
    case 0x1D5: return InputText(r.U32(4), r.Text(8, r.U16(2) > 8 ? r.U16(2) - 8 : 0));
    case 0x146:
        m_page = -1;
        m_awaitingNumber = false;
        m_awaitingText = false;
        return std::string();
    case 0xC5: return ShopList(r.U32(2), r.U8(6) == 1);
    case 0x1B2: return OpenOwnShop(request);
    case 0x130: return m_seen.count(kPedlarId) != 0 ? m_pedlar.Visit(r.U32(2)) : std::string();
    case 0x801: return PedlarBuy(request);
    case 0x811: return r.U8(8) == 1 ? BuyingStoreOpened(r.U32(4)) : std::string();
    case 0x96E: {
        std::vector<int> indexes;
        // Stops at the shorter of the real size and the stated length, and passes over a single
        // byte left at the end. A length of 8 yields two indexes, at 4 and at 6.
        for (std::size_t at = 4; at + 1 < request.size() && at + 1 < r.U16(2); at += 2) {
            indexes.push_back(static_cast<int>(r.U16(at)));
        }
        return MergeItemAnswer(indexes);
    }
    case 0x974: return std::string();
    case 0xC8: return Buy(request);
    case 0xC9: return Sell(request);
    case 0xF7: return StorageClosed();
    case 0x9D6: return StallBuy(request);
    case 0x368:
    case 0x94: return NameOf(r.U32(2));
    case 0x18A: return QuitAnswer(0);
    case 0xB2: return r.U8(2) == 1 ? RestartAnswer(1) : std::string();
    default: {
        // Codes without a case are offered to the helpers in turn, and the first to claim one ends
        // the search. The guild and the journal claim it by returning true, so even an empty
        // answer of theirs is final; mail, crafting and attendance claim it by a non-empty answer,
        // and an empty one passes the request on.
        std::string guild;
        if (AnswerGuildRequest(GuildPlayer(), request, &guild)) {
            return guild;
        }
        std::string journal;
        if (AnswerJournalRequest(request, &journal)) {
            return journal;
        }
        if (std::string mail = AnswerMail(request, MailNames(), m_player.inventory); !mail.empty()) {
            return mail;
        }
        // A refine is rolled only when one is asked for, so that other answers keep their draws.
        const auto roll = static_cast<std::uint32_t>(r.U16(0) == 0xAA3 ? Random(0, 99) : 0);
        const std::string crafted = m_crafting.Answer(request, m_player.inventory, roll);
        if (!crafted.empty()) {
            return crafted;
        }
        const std::string attendance = m_attendance.Answer(request);
        return attendance.empty() ? AnswerBookingOrSearch(request) : attendance;
    }
    }
}

// The names a letter can go to: the player's own and the other players'.
std::vector<DemoMailName> DemoMapWorld::MailNames() const {
    std::vector<DemoMailName> names = {
        {m_player.name, m_player.charId, 0, static_cast<std::uint16_t>(m_player.baseLevel)}};
    for (const Actor& actor : m_actors) {
        if (actor.row.role == DemoActorRole::Player) {
            names.push_back({actor.row.name, actor.row.id + 100000, static_cast<std::uint16_t>(actor.row.job), 30});
        }
    }
    return names;
}

DemoGuildPlayer DemoMapWorld::GuildPlayer() const {
    return DemoGuildPlayer{m_player.accountId, m_player.charId, m_player.name};
}

// The swap sets live in the client; the demo only confirms a put or a take-out of an
// item the player carries.
std::string DemoMapWorld::SwapSetChange(bool put, int index, std::uint32_t location) {
    const DemoItemEntry* item = FindInventory(index);
    // A location of 0 marks an item that cannot be worn, so it has no place in a swap set. A put
    // is confirmed with the location the client asked for, a take-out with the item's own.
    if (item == nullptr || item->location == 0) {
        return std::string();
    }
    return SwapSetResult(put, index, put ? location : item->location, 0);
}

// Callers may pass uneven times: what does not fill a tick stays in m_pendingMs for the next call,
// and a negative time counts as 0. The clock moves before Tick runs, so the tick sees the time at
// its end. The weight is compared once, after the last tick.
std::string DemoMapWorld::Advance(int ms) {
    std::string out;
    m_pendingMs += std::max(ms, 0);
    while (m_pendingMs >= kTickMs) {
        m_pendingMs -= kTickMs;
        m_now += kTickMs;
        out += Tick();
    }
    return out + WeightNotice();
}

void DemoMapWorld::SaveShortCut(const std::string& request) {
    const RequestReader r(request);
    const int slot = static_cast<int>(r.U16(2));
    // The request is a 2-byte code, a 2-byte slot and the slot's 7 bytes, 11 in all. A shorter one
    // would store a slot of fewer bytes and shift the slots after it in SavedState.
    if (r.Size() < 11 || slot < 0 || slot >= kShortCutSlots) {
        return;
    }
    m_shortCuts[static_cast<std::size_t>(slot)] = request.substr(4, kShortCutBytes);
}

// Lays the slots end to end at a fixed width, with zeros for one that was not set. ShortCutList
// sends the same bytes to the client, so a change of this layout changes the packet as well as the
// save file.
std::string DemoMapWorld::SavedState() const {
    std::string saved;
    for (const std::string& slot : m_shortCuts) {
        saved += slot.empty() ? std::string(kShortCutBytes, '\0') : slot;
    }
    return saved;
}

bool DemoMapWorld::RestoreState(const std::string& saved) {
    // Length is the one thing checked. An empty string, as read from a missing file, fails here
    // and leaves the bar from the tables in place; a string of the right length replaces the whole
    // bar, including the slots set by the tables.
    if (saved.size() != kShortCutSlots * kShortCutBytes) {
        return false;
    }
    for (std::size_t i = 0; i < m_shortCuts.size(); ++i) {
        m_shortCuts[i] = saved.substr(i * kShortCutBytes, kShortCutBytes);
    }
    return true;
}

std::string DemoMapWorld::ShortCutList() const { return HotKeyList(SavedState()); }

std::string DemoMapWorld::MapLoaded() {
    // Set before the rest because UpdateView at the end does nothing while this is false.
    m_loaded = true;
    const DemoWorldTables& t = m_tables;
    std::string out = ServerTime(m_now);
    out += ParamChange(6, m_player.maxHp) + ParamChange(5, m_player.hp);
    out += ParamChange(8, m_player.maxSp) + ParamChange(7, m_player.sp);
    // The levels come with the character list; a level notice here would play the level-up.
    out += ParamChange(9, m_player.statusPoints) + ParamChange(12, 2);
    // Remembered as sent, so that the notice Handle adds after this answer does not repeat it.
    m_sentWeight = Weight();
    out += ParamChange(25, kMaxWeight) + ParamChange(24, m_sentWeight);
    out += LongParamChange(22, static_cast<std::int32_t>(DemoNextExp(m_player.baseLevel)));
    out += LongParamChange(23, 500);
    out += LongParamChange(1, static_cast<std::int32_t>(m_player.baseExp));
    out += LongParamChange(2, static_cast<std::int32_t>(m_player.jobExp));
    out += LongParamChange(20, static_cast<std::int32_t>(m_player.money));
    out += StatusInfo(m_player.statusPoints, t.stats);
    out += InventoryLists(m_player.inventory);
    std::vector<DemoSkillEntry> skills;
    for (const DemoSkillRow& row : t.skills) {
        std::string name;
        for (const DemoSkillKind& kind : kDemoSkills) {
            // The last matching row gives the name; a skill missing from the list goes out with an
            // empty one.
            name = kind.id == row.id ? kind.name : name;
        }
        skills.push_back(DemoSkillEntry{row.id, row.kind, row.level, row.spCost, row.range, name});
    }
    out += SkillList(skills);
    // The short-cut bar and the quick slots as the player left them, on this server.
    out += ShortCutList();
    out += GuildOnEntry(GuildPlayer());
    out += JournalOnEntry();
    out += UpdateView();
    return out;
}

// A walk the player asks for calls off a fight or a pick-up. StartPlayerWalk leaves those targets
// alone, because RequestAction and PickUp use it for their own approach and still need them when
// the walk ends.
std::string DemoMapWorld::Walk(DemoCell goal) {
    m_attackTarget = 0;
    m_pickupTarget = 0;
    return StartPlayerWalk(goal);
}

// Replaces the current walk with one from the cell reached by now; time spent on an unfinished
// step is dropped. The position must be read before the old path is cleared, as PlayerCell works
// it out from that path. A goal equal to the present cell also gives an empty path, and so the
// answer that fixes the player in place.
std::string DemoMapWorld::StartPlayerWalk(DemoCell goal) {
    const DemoCell here = PlayerCell();
    std::vector<DemoCell> path = m_grid.FindPath(here, goal, kPathLimit);
    m_playerCell = here;
    m_playerPath.clear();
    if (path.empty()) {
        // No way there: the player stays where the server has it.
        return CellFix(m_player.accountId, here.x, here.y);
    }
    m_playerPath = std::move(path);
    m_playerWalkStart = m_now;
    return PlayerMove(here.x, here.y, goal.x, goal.y, m_now);
}

// Serves the client's request and also PlayerTurn, which calls it again to follow a monster that
// has moved off. An attack needs a living monster that the client has been shown; otherwise the
// answer is empty and the earlier targets stay.
std::string DemoMapWorld::RequestAction(std::uint32_t target, int action) {
    // Sitting down and standing up: the player's own action, shown to her client as it is
    // to everyone around.
    if (action == kActionSit || action == kActionStand) {
        m_attackTarget = 0;
        m_pickupTarget = 0;
        return ActorAction(m_player.accountId, 0, m_now, 0, 0, 0, action);
    }
    Actor* monster = FindActor(target);
    if (monster == nullptr || monster->row.role != DemoActorRole::Monster || !monster->alive ||
        (action != kActionAttack && action != kActionAttackRepeat) || m_seen.count(target) == 0) {
        return std::string();
    }
    m_pickupTarget = 0;
    m_attackTarget = target;
    m_attackRepeat = action == kActionAttackRepeat;
    // The monster the player goes for holds still where it is drawn (see HeldByPlayer).
    std::string out = StopWalking(*monster);
    const DemoCell here = PlayerCell();
    const DemoCell there = ActorCell(*monster);
    if (DemoMapGrid::Distance(here, there) <= kMeleeRange) {
        // Stop where the player stands; the hit follows on the clock.
        if (!m_playerPath.empty()) {
            m_playerCell = here;
            m_playerPath.clear();
            out += CellFix(m_player.accountId, here.x, here.y);
        }
        // Tries the blow at once: it is part of this answer if the wait since the last swing is
        // over, and otherwise a later tick strikes. The two methods cannot call each other in
        // circles, as PlayerTurn comes back here only when the monster is out of reach.
        return out + PlayerTurn();
    }
    // Walk next to the monster first: the free neighbour with the shortest way there.
    std::vector<DemoCell> best;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const DemoCell next{there.x + dx, there.y + dy};
            if ((dx == 0 && dy == 0) || !m_grid.IsWalkable(next.x, next.y)) {
                continue;
            }
            std::vector<DemoCell> path = m_grid.FindPath(here, next, kPathLimit);
            // The strict comparison keeps the first of several equally short ways, in scan order
            // from the lowest y and x. Only the last cell of the best path is used below;
            // StartPlayerWalk plans the way itself.
            if (!path.empty() && (best.empty() || path.size() < best.size())) {
                best = std::move(path);
            }
        }
    }
    if (best.empty()) {
        // Without this, PlayerTurn would ask for the same hopeless walk again on each tick.
        m_attackTarget = 0;
        return out + CellFix(m_player.accountId, here.x, here.y);
    }
    return out + StartPlayerWalk(best.back());
}

std::string DemoMapWorld::StopWalking(Actor& actor) {
    if (actor.path.empty()) {
        return std::string();
    }
    // The cell must be fixed before the path is emptied, since ActorCell reads the path; the other
    // way round the monster would jump back to where its walk began. The client is told only if it
    // has been shown the actor.
    actor.cell = ActorCell(actor);
    actor.path.clear();
    return m_seen.count(actor.row.id) != 0 ? CellFix(actor.row.id, actor.cell.x, actor.cell.y) : std::string();
}

// Asked by ActorTurn before an idle monster sets off. It holds for the monster under attack at
// whatever distance, and for others next to the player, so that they do not wander off just as
// they are clicked.
bool DemoMapWorld::HeldByPlayer(const Actor& actor) const {
    if (actor.row.role != DemoActorRole::Monster || !m_entered) {
        return false;
    }
    return m_attackTarget == actor.row.id || DemoMapGrid::Distance(ActorCell(actor), PlayerCell()) <= kMeleeRange;
}

std::string DemoMapWorld::PickUp(std::uint32_t id) {
    const auto item = std::find_if(m_ground.begin(), m_ground.end(), [&](const GroundItem& g) { return g.id == id; });
    if (item == m_ground.end() || m_seen.count(id) == 0) {
        return std::string();
    }
    m_attackTarget = 0;
    const DemoCell here = PlayerCell();
    if (DemoMapGrid::Distance(here, item->cell) <= kPickupRange) {
        return TakeItem(*item);
    }
    // The target is stored before the walk, and PlayerTurn takes the item once the path is empty.
    // If no walk came about, the check below drops the target again.
    m_pickupTarget = id;
    const std::string out = StartPlayerWalk(item->cell);
    if (m_playerPath.empty()) {
        m_pickupTarget = 0;
    }
    return out;
}

std::string DemoMapWorld::TakeItem(const GroundItem& item) {
    // The argument refers into m_ground, and the erase below moves or destroys the element behind
    // it. The id, item and amount needed afterwards come from this copy.
    const GroundItem taken = item;
    m_ground.erase(
        std::remove_if(m_ground.begin(), m_ground.end(), [&](const GroundItem& g) { return g.id == taken.id; }),
        m_ground.end());
    m_seen.erase(taken.id);
    m_pickupTarget = 0;
    std::string out = ActorAction(m_player.accountId, taken.id, m_now, 0, 0, 0, kActionPickUp);
    out += AddItem(taken.itemId, taken.amount);
    out += GroundItemVanish(taken.id);
    return out;
}

// Items that cannot be worn join an existing row of the same id; wearable ones get a row per
// piece. New rows are numbered after the highest index in use: with 2, 3 and 5 taken, three pieces
// of equipment become 6, 7 and 8, and the gap at 4 is not filled. An id the catalogue does not
// know is stacked under type 3.
std::string DemoMapWorld::AddItem(std::uint16_t itemId, int amount) {
    const DemoItemRow* row = FindDemoItem(itemId);
    const std::uint16_t location = row != nullptr ? row->location : 0;
    const std::uint8_t type = row != nullptr ? row->type : 3;
    if (location == 0) {
        for (DemoItemEntry& item : m_player.inventory) {
            if (item.itemId == itemId) {
                item.amount += amount;
                return InventoryAdd(item, amount, 0);
            }
        }
    }
    int index = 2;
    for (const DemoItemEntry& item : m_player.inventory) {
        index = std::max(index, item.index + 1);
    }
    // Equipment is one piece a row.
    const int rows = location != 0 ? amount : 1;
    std::string out;
    for (int i = 0; i < rows; ++i) {
        const DemoItemEntry entry{index + i, itemId, location != 0 ? 1 : amount, type, location, 0};
        m_player.inventory.push_back(entry);
        out += InventoryAdd(entry, entry.amount, 0);
    }
    return out;
}

std::string DemoMapWorld::UseItem(int index) {
    DemoItemEntry* item = FindInventory(index);
    if (item == nullptr) {
        return std::string();
    }
    const DemoItemRow* row = FindDemoItem(item->itemId);
    // An item that does not heal is answered with a failed use and keeps its amount, while an
    // index the player does not have gets no answer.
    if (row == nullptr || row->heals <= 0 || item->amount <= 0) {
        return UseItemResult(index, item->itemId, m_player.accountId, item->amount, false);
    }
    m_player.hp = std::min(m_player.maxHp, m_player.hp + row->heals);
    --item->amount;
    // Copied before the erase, after which `item` no longer points at this row.
    const std::uint16_t itemId = item->itemId;
    const int remaining = item->amount;
    if (remaining == 0) {
        m_player.inventory.erase(std::remove_if(m_player.inventory.begin(), m_player.inventory.end(),
                                                [&](const DemoItemEntry& e) { return e.index == index; }),
                                 m_player.inventory.end());
    }
    return HpChanged() + UseItemResult(index, itemId, m_player.accountId, remaining, true);
}

std::string DemoMapWorld::UseSkill(int level, std::uint16_t skillId, std::uint32_t target) {
    const DemoSkillRow* skill = nullptr;
    for (const DemoSkillRow& row : m_tables.skills) {
        skill = row.id == skillId ? &row : skill;
    }
    // The level comes from the client, so it is held between 1 and the level the player has
    // learned. A refused skill costs nothing and makes no random draw.
    if (skill == nullptr || level < 1 || level > skill->level || m_player.sp < skill->spCost) {
        return std::string();
    }
    if (skillId == kHealSkill) {
        // Oneself or the other player, when in sight.
        Actor* other = FindActor(target);
        const bool self = target == m_player.accountId;
        if (!self && (other == nullptr || other->row.role != DemoActorRole::Player || m_seen.count(target) == 0)) {
            return std::string();
        }
        // Level 3 heals 90. The effect shows that full amount even when the player's own points
        // stop at the maximum; healing the other player sends the effect and spends the points,
        // but her hit points stay as they are.
        const int amount = 30 * level;
        m_player.sp -= skill->spCost;
        std::string out = SkillEffect(skillId, amount, target, m_player.accountId) + ParamChange(7, m_player.sp);
        if (self) {
            m_player.hp = std::min(m_player.maxHp, m_player.hp + amount);
            out += HpChanged();
        }
        return out;
    }
    if (skillId == kBashSkill) {
        Actor* monster = FindActor(target);
        if (monster == nullptr || monster->row.role != DemoActorRole::Monster || !monster->alive ||
            DemoMapGrid::Distance(PlayerCell(), ActorCell(*monster)) > skill->range + 1) {
            return std::string();
        }
        m_player.sp -= skill->spCost;
        // Level 5 does 10 + 20 plus a draw of 0 to 5, that is 30 to 35. The blow then takes the
        // same path as a plain one, so falling, experience and the drop work alike.
        const int damage = 10 + 4 * level + Random(0, 5);
        return ParamChange(7, m_player.sp) + HitMonster(*monster, damage, skillId, level);
    }
    return std::string();
}

// Used wherever the player's hit points change after entry, so that the party's bar follows the
// player's own. Before the party words have been said there is no party part.
std::string DemoMapWorld::HpChanged() const {
    const std::string party = m_inParty ? PartyHp(m_player.accountId, m_player.hp, m_player.maxHp) : std::string();
    return ParamChange(5, m_player.hp) + party;
}

// The tests run from top to bottom and the first match answers, so a line holding two of the key
// phrases opens just one window. The player's own line is sent ahead of the window in each case.
std::string DemoMapWorld::Chat(const std::string& text) {
    if (text.empty()) {
        return std::string();
    }
    // The speaker reads its own line; the others around are scripted and only listen.
    if (text.find(kStoreSearchWords) != std::string::npos) {
        return PlayerChat(text) + StoreSearchOpen();
    }
    const std::string crafting = m_crafting.OpenByChat(text, m_player.inventory);
    if (!crafting.empty()) {
        return PlayerChat(text) + crafting;
    }
    const std::string attendance = m_attendance.OpenByChat(text);
    if (!attendance.empty()) {
        return PlayerChat(text) + attendance;
    }
    if (text.find(kMergeWords) != std::string::npos) {
        return PlayerChat(text) + MergeItemList(m_player.inventory);
    }
    // The player's own shops are set up on these words.
    if (text.find(kBuyingStoreWords) != std::string::npos) {
        return PlayerChat(text) + BuyingStoreSetup(kOwnShopRows);
    }
    if (text.find(kVendingWords) != std::string::npos) {
        return PlayerChat(text) + m_pedlar.CartForSetup() + VendingSetup(kOwnShopRows);
    }
    if (text.find(kPartyWords) != std::string::npos) {
        const std::string map = std::string(kMapName) + ".gat";
        const std::vector<DemoPartyMember> members = {
            {m_player.accountId, m_player.charId, m_player.name, map, 0, 0, static_cast<std::uint16_t>(kCharJob),
             static_cast<std::uint16_t>(m_player.baseLevel)},
            {kWrenId, kWrenCharId, "Wren", map, 1, 0, 0, 12},
        };
        // From now on HpChanged adds the party packet; the flag lasts until the next Enter.
        m_inParty = true;
        return PlayerChat(text) + PartyList("Wayfarers", members) + PartyInviteResult("Wren", kJoined) +
               PartyHp(m_player.accountId, m_player.hp, m_player.maxHp) + PartyHp(kWrenId, kWrenHp, kWrenHp);
    }
    return PlayerChat(text);
}

// Looks the other player up by exact name and does not ask whether she is in sight. An empty text
// still counts as delivered but draws no reply; an unknown name gets result 1.
std::string DemoMapWorld::WhisperTo(const std::string& name, const std::string& text) {
    for (const Actor& actor : m_actors) {
        if (actor.row.role == DemoActorRole::Player && name == actor.row.name) {
            return WhisperResult(0, actor.row.id) +
                   (text.empty() ? std::string() : Whisper(name, m_tables.whisperAnswer));
        }
    }
    return WhisperResult(1, 0);
}

// One text packet per line, as the dialog window shows each text as lines of its own; a line
// break inside a text would show as a glyph box.
std::string DemoMapWorld::SayPage(std::uint32_t npc, const DemoDialogPage& page) {
    std::string out;
    for (const char* line : page.lines) {
        out += NpcSay(npc, line);
    }
    return out;
}

std::string DemoMapWorld::Talk(std::uint32_t npc) {
    Actor* actor = FindActor(npc);
    if (actor == nullptr || m_seen.count(npc) == 0) {
        return std::string();
    }
    switch (actor->row.role) {
    case DemoActorRole::Talker: {
        const DemoDialog& talk = m_tables.talk;
        if (talk.pages.empty()) {
            return std::string();
        }
        // m_page is the index of the page on show, and -1 means no dialog is open. Starting over
        // also forgets a number or a text an earlier talk was waiting for, which would otherwise
        // block the menu in Choose.
        m_page = 0;
        m_awaitingNumber = false;
        m_numberAsked = false;
        m_awaitingText = false;
        std::string out = SayPage(npc, talk.pages[0]);
        return out + (talk.pages.size() > 1 ? NpcNext(npc) : NpcClose(npc));
    }
    case DemoActorRole::Seller: return ShopChooseBuySell(npc);
    case DemoActorRole::Stallkeeper: return StallOffersNow();
    case DemoActorRole::StorageKeeper: {
        std::vector<DemoItemEntry> items;
        // The list is built anew from the table at each opening, with indexes from 1, whereas
        // those of the inventory start at 2.
        int index = 1;
        for (const DemoStorageRow& row : m_tables.storage) {
            const DemoItemRow* item = FindDemoItem(row.itemId);
            items.push_back(DemoItemEntry{index++, row.itemId, row.amount,
                                          item != nullptr ? item->type : std::uint8_t{3},
                                          item != nullptr ? item->location : std::uint16_t{0}, 0});
        }
        return StorageLists(items, kStorageCapacity) + GuildStorageLog();
    }
    default: return std::string();
    }
}

// The next button has two uses: it turns the page, and after a choice that asks for a number it
// opens the input box. m_numberAsked lets the box open once; a second press falls through to the
// page check, which on the last page answers nothing.
std::string DemoMapWorld::NextPage(std::uint32_t npc) {
    const Actor* actor = FindActor(npc);
    if (actor == nullptr || actor->row.role != DemoActorRole::Talker || m_page < 0) {
        return std::string();
    }
    const DemoDialog& talk = m_tables.talk;
    if (m_awaitingNumber && !m_numberAsked) {
        m_numberAsked = true;
        return NpcNumberInput(npc);
    }
    if (m_page + 1 >= static_cast<int>(talk.pages.size())) {
        return std::string();
    }
    ++m_page;
    std::string out = SayPage(npc, talk.pages[static_cast<std::size_t>(m_page)]);
    if (m_page + 1 < static_cast<int>(talk.pages.size())) {
        return out + NpcNext(npc);
    }
    std::string menu;
    for (const DemoMenuChoice& choice : talk.choices) {
        // The labels form one string parted by colons, such as Yes:No, so a label must not hold a
        // colon itself. Choose counts the choices by their order here.
        menu += (menu.empty() ? "" : ":") + std::string(choice.label);
    }
    return out + NpcMenu(npc, menu);
}

// Takes a choice only while the last page is on show and no number or text is awaited. Choices
// count from 1, so choice 2 picks entry 1 of the list. A number is asked for by way of another
// next button, a text at once; other choices end the dialog, and one with a book opens it after
// the close.
std::string DemoMapWorld::Choose(std::uint32_t npc, int choice) {
    const Actor* actor = FindActor(npc);
    const DemoDialog& talk = m_tables.talk;
    if (actor == nullptr || actor->row.role != DemoActorRole::Talker ||
        m_page + 1 != static_cast<int>(talk.pages.size()) || m_awaitingNumber || m_awaitingText) {
        return std::string();
    }
    if (choice == kMenuCancelled || choice < 1 || choice > static_cast<int>(talk.choices.size())) {
        // The client has closed the menu; the dialog ends here.
        m_page = -1;
        return std::string();
    }
    const DemoMenuChoice& picked = talk.choices[static_cast<std::size_t>(choice - 1)];
    std::string out = SayPage(npc, picked.answer);
    if (picked.asksNumber) {
        m_awaitingNumber = true;
        m_numberAsked = false;
        return out + NpcNext(npc);
    }
    if (picked.asksText) {
        m_awaitingText = true;
        return out + NpcTextInput(npc);
    }
    m_page = -1;
    if (picked.bookId != 0) {
        return out + NpcClose(npc) + BookOpen(picked.bookId, 1);
    }
    return out + NpcClose(npc);
}

std::string DemoMapWorld::InputNumber(std::uint32_t npc, std::int32_t number) {
    const Actor* actor = FindActor(npc);
    if (actor == nullptr || actor->row.role != DemoActorRole::Talker || !m_numberAsked) {
        return std::string();
    }
    char text[128];
    // The table's text is the format itself, so it must contain one conversion that fits a 32-bit
    // signed number. Answers beyond 127 characters are cut.
    std::snprintf(text, sizeof(text), m_tables.talk.numberAnswer, number);
    m_page = -1;
    m_awaitingNumber = false;
    m_numberAsked = false;
    return NpcSay(npc, "[Elder Brann]") + NpcSay(npc, text) + NpcClose(npc);
}

std::string DemoMapWorld::InputText(std::uint32_t npc, const std::string& text) {
    const Actor* actor = FindActor(npc);
    if (actor == nullptr || actor->row.role != DemoActorRole::Talker || !m_awaitingText) {
        return std::string();
    }
    char answer[160];
    // The table's format needs one %s. The player's text goes in as an argument, so percent signs
    // in it are printed as they are; the whole answer is cut at 159 characters.
    std::snprintf(answer, sizeof(answer), m_tables.talk.textAnswer, text.c_str());
    m_page = -1;
    m_awaitingText = false;
    return NpcSay(npc, "[Elder Brann]") + NpcSay(npc, answer) + NpcClose(npc);
}

std::string DemoMapWorld::ShopList(std::uint32_t npc, bool sell) {
    const Actor* actor = FindActor(npc);
    if (actor == nullptr || actor->row.role != DemoActorRole::Seller || m_seen.count(npc) == 0) {
        return std::string();
    }
    if (!sell) {
        std::vector<DemoShopOffer> offers;
        for (const std::uint16_t itemId : m_tables.shop) {
            if (const DemoItemRow* row = FindDemoItem(itemId)) {
                offers.push_back(DemoShopOffer{itemId, row->type, row->price});
            }
        }
        return ShopBuyList(offers);
    }
    std::vector<DemoSellOffer> offers;
    for (const DemoItemEntry& item : m_player.inventory) {
        const DemoItemRow* row = FindDemoItem(item.itemId);
        if (item.worn == 0 && row != nullptr) {
            // Half the price, rounded down: 25 is offered at 12. Sell works out the same half when
            // it pays, and the two must stay equal or the client would show a sum it does not get.
            offers.push_back(DemoSellOffer{item.index, row->price / 2});
        }
    }
    return ShopSellList(offers);
}

std::string DemoMapWorld::Buy(const std::string& request) {
    const RequestReader r(request);
    // Takes the smaller of the stated and the real length, so an entry is read only when all its
    // bytes are there. Entries are 6 bytes from offset 4: a 2-byte count and a 4-byte item id.
    const std::size_t length = std::min<std::size_t>(r.U16(2), r.Size());
    // Entries naming an item the shop does not sell, or no pieces, are left out.
    std::vector<std::pair<std::uint16_t, int>> wanted;
    std::int64_t cost = 0;
    for (std::size_t at = 4; at + 6 <= length; at += 6) {
        const int count = static_cast<int>(r.U16(at));
        const auto itemId = static_cast<std::uint16_t>(r.U32(at + 2));
        const DemoItemRow* row = FindDemoItem(itemId);
        const bool sold = std::find(m_tables.shop.begin(), m_tables.shop.end(), itemId) != m_tables.shop.end();
        // The id is compared in full because `itemId` holds just its low 16 bits: 66037 would
        // otherwise pass as item 501.
        if (!sold || row == nullptr || count <= 0 || count > kMaxBuyCount || r.U32(at + 2) > 0xFFFF) {
            continue;
        }
        wanted.emplace_back(itemId, count);
        // Summed in 64 bits: 30000 pieces at 100000 come to 3000000000, more than 32 signed bits
        // can hold.
        cost += static_cast<std::int64_t>(row->price) * count;
    }
    if (wanted.empty()) {
        return std::string();
    }
    // The whole order is paid or none of it: nothing has been changed up to here, so a total above
    // the player's money leaves everything as it was.
    if (cost > m_player.money) {
        return ShopBuyResult(1);
    }
    m_player.money -= cost;
    std::string out;
    for (const auto& [itemId, count] : wanted) {
        out += AddItem(itemId, count);
    }
    return out + LongParamChange(20, static_cast<std::int32_t>(m_player.money)) + ShopBuyResult(0);
}

// Entries are 4 bytes, an index and a count, and are settled one after another against the
// inventory as it then stands. With 5 pieces in a row, entries of 3 and 3 for it sell 3 and refuse
// the second. If no entry could be sold, the answer is empty.
std::string DemoMapWorld::Sell(const std::string& request) {
    const RequestReader r(request);
    const std::size_t length = std::min<std::size_t>(r.U16(2), r.Size());
    std::string out;
    bool sold = false;
    for (std::size_t at = 4; at + 4 <= length; at += 4) {
        const int index = static_cast<int>(r.U16(at));
        const int count = static_cast<int>(r.U16(at + 2));
        DemoItemEntry* item = FindInventory(index);
        const DemoItemRow* row = item != nullptr ? FindDemoItem(item->itemId) : nullptr;
        // A worn piece, an unknown row or more than there is: that entry is refused.
        if (row == nullptr || item->worn != 0 || count <= 0 || count > item->amount) {
            continue;
        }
        item->amount -= count;
        m_player.money += static_cast<std::int64_t>(row->price / 2) * count;
        out += InventoryRemove(index, count);
        sold = true;
        if (item->amount == 0) {
            m_player.inventory.erase(std::remove_if(m_player.inventory.begin(), m_player.inventory.end(),
                                                    [&](const DemoItemEntry& e) { return e.index == index; }),
                                     m_player.inventory.end());
        }
    }
    if (!sold) {
        return std::string();
    }
    return out + LongParamChange(20, static_cast<std::int32_t>(m_player.money)) + ShopSellResult(0);
}

std::string DemoMapWorld::StallOffersNow() {
    std::vector<DemoStallOffer> offers;
    for (const DemoStallRow& row : m_tables.stall) {
        const DemoItemRow* item = FindDemoItem(row.itemId);
        // The table's stock is entered at the first listing only; later ones find the number that
        // is left. A stock of -1 has no limit, and one of 0 drops out of the list.
        auto left = m_stallStock.try_emplace(row.itemId, row.stock).first;
        if (item != nullptr && left->second != 0) {
            offers.push_back(DemoStallOffer{row.itemId, item->type, item->price, left->second, item->weight});
        }
    }
    return StallOffers(offers);
}

// Unlike Buy, this settles line by line with the money left at that point. With 1000 to spend,
// lines costing 600, 500 and 300 sell the first and the third, and the result is marked as
// partial.
std::string DemoMapWorld::StallBuy(const std::string& request) {
    const RequestReader r(request);
    const std::size_t length = std::min<std::size_t>(r.U16(2), r.Size());
    // Each line the stall can serve and the player can pay is sold; the rest makes the
    // result a partial one.
    std::string out;
    std::vector<DemoStallBought> bought;
    bool all = true;
    for (std::size_t at = 4; at + 8 <= length; at += 8) {
        const std::uint32_t itemId = r.U32(at);
        const std::uint32_t count = r.U32(at + 4);
        // An item has an entry in m_stallStock only once the stall has been listed, so a purchase
        // before that is refused line by line. Ids above 16 bits are sent to end() here, before
        // the cast could turn them into another item.
        auto left = itemId <= 0xFFFF ? m_stallStock.find(static_cast<std::uint16_t>(itemId)) : m_stallStock.end();
        const DemoItemRow* row = FindDemoItem(static_cast<std::uint16_t>(itemId));
        const std::int64_t cost = row != nullptr ? static_cast<std::int64_t>(row->price) * count : 0;
        if (left == m_stallStock.end() || row == nullptr || count == 0 ||
            count > static_cast<std::uint32_t>(kMaxBuyCount) ||
            (left->second != -1 && static_cast<std::uint32_t>(left->second) < count) || cost > m_player.money) {
            all = false;
            continue;
        }
        if (left->second != -1) {
            left->second -= static_cast<int>(count);
        }
        m_player.money -= cost;
        out += AddItem(row->itemId, static_cast<int>(count));
        bought.push_back(DemoStallBought{row->itemId, static_cast<int>(count), row->price});
    }
    if (length < 4) {
        return std::string();
    }
    return out + LongParamChange(20, static_cast<std::int32_t>(m_player.money)) + StallResult(all, bought);
}

std::string DemoMapWorld::NameOf(std::uint32_t id) {
    if (id == m_player.accountId) {
        return ActorNameCard(id, m_player.name, std::string(), std::string(), std::string());
    }
    const Actor* actor = FindActor(id);
    if (actor == nullptr || m_seen.count(id) == 0) {
        return std::string();
    }
    return ActorNameCard(id, actor->row.name, std::string(), std::string(), std::string());
}

// Runs one step in a fixed order: arrivals, the actors, the player, the pedlar, recovery, and then
// the view, which thus sees the positions this tick left behind. The actors take their turns even
// with no player on the map. The packets are thrown away until the client has loaded its map,
// though the changes behind them remain.
std::string DemoMapWorld::Tick() {
    SettleWalks();
    std::string out;
    for (Actor& actor : m_actors) {
        out += ActorTurn(actor);
    }
    if (!m_entered) {
        return std::string();
    }
    out += PlayerTurn();
    out += PedlarTurn();
    if (static_cast<std::int32_t>(m_now - m_nextRegen) >= 0) {
        m_nextRegen = m_now + kRegenMs;
        if (m_player.hp < m_player.maxHp) {
            m_player.hp = std::min(m_player.maxHp, m_player.hp + 3);
            out += HpChanged();
        }
        if (m_player.sp < m_player.maxSp) {
            m_player.sp = std::min(m_player.maxSp, m_player.sp + 2);
            out += ParamChange(7, m_player.sp);
        }
    }
    out += UpdateView();
    return m_loaded ? out : std::string();
}

// Carries out the standing order, a pick-up before an attack. An item is taken once the walk has
// ended within reach, and an order for one that has gone is dropped. RequestAction also calls this
// directly, so a first blow need not wait for the next tick.
std::string DemoMapWorld::PlayerTurn() {
    const DemoCell here = PlayerCell();
    if (m_pickupTarget != 0 && m_playerPath.empty()) {
        const auto item =
            std::find_if(m_ground.begin(), m_ground.end(), [&](const GroundItem& g) { return g.id == m_pickupTarget; });
        if (item != m_ground.end() && DemoMapGrid::Distance(here, item->cell) <= kPickupRange) {
            return TakeItem(*item);
        }
        m_pickupTarget = 0;
    }
    if (m_attackTarget == 0) {
        return std::string();
    }
    Actor* monster = FindActor(m_attackTarget);
    if (monster == nullptr || !monster->alive) {
        m_attackTarget = 0;
        return std::string();
    }
    if (DemoMapGrid::Distance(here, ActorCell(*monster)) > kMeleeRange) {
        // Still on the way, or the monster has walked off: follow it once the walk ends.
        if (m_playerPath.empty()) {
            return RequestAction(m_attackTarget, m_attackRepeat ? kActionAttackRepeat : kActionAttack);
        }
        return std::string();
    }
    if (static_cast<std::int32_t>(m_now - m_nextPlayerAttack) < 0) {
        return std::string();
    }
    // The wait belongs to the player, not to the target: changing monsters does not bring the next
    // swing forward.
    m_nextPlayerAttack = m_now + kPlayerAttackMs;
    // With a first stat of 30 this is 6 + 10 plus a draw of 0 to 4, that is 16 to 20.
    const int damage = 6 + m_tables.stats[0] / 3 + Random(0, 4);
    if (!m_attackRepeat) {
        m_attackTarget = 0;
    }
    return HitMonster(*monster, damage, 0, 0);
}

// Shared by the plain swing and the bash skill. A deadly blow takes effect in two steps: the
// monster counts as dead at once, so it neither acts nor can be hit again, while MonsterFalls
// sends its end and pays the reward later from ActorTurn.
std::string DemoMapWorld::HitMonster(Actor& monster, int damage, std::uint16_t skillId, int skillLevel) {
    // The monster stops where it is and turns to fight; a walk cut short stops on the
    // client too, so that it is drawn where it is hit.
    std::string out = StopWalking(monster);
    out += skillId != 0 ? SkillDamage(skillId, m_player.accountId, monster.row.id, m_now, damage, skillLevel)
                        : ActorAction(m_player.accountId, monster.row.id, m_now, kPlayerAttackMotionMs, 250, damage,
                                      kActionAttack);
    // Only the first hit sets the time of the answering blow; otherwise quick hits would keep
    // pushing it back.
    if (!monster.fighting) {
        monster.fighting = true;
        monster.nextAttack = m_now + kMonsterAttackMs / 2;
    }
    monster.hp -= damage;
    if (monster.hp > 0) {
        return out;
    }
    // It falls once the blow has landed on the client, which tells the blow by the name the
    // monster still has.
    monster.alive = false;
    monster.fighting = false;
    monster.fallsAt = m_now + kPlayerAttackMotionMs;
    monster.respawnAt = monster.fallsAt + kRespawnMs;
    if (m_attackTarget == monster.row.id) {
        m_attackTarget = 0;
    }
    return out;
}

std::string DemoMapWorld::MonsterFalls(Actor& monster) {
    // Zero tells ActorTurn that the fall is done, so it goes on to wait for the return; left as it
    // was, it would drop another item on each tick.
    monster.fallsAt = 0;
    std::string out = ActorVanish(monster.row.id, 1);
    // Taken out here so that UpdateView does not announce the same disappearance again.
    m_seen.erase(monster.row.id);
    const DemoMonsterRow* row = FindDemoMonster(monster.row.job);
    if (row == nullptr) {
        return out;
    }
    // The stored cell is right for the drop because HitMonster ended the walk. Ground items share
    // m_seen with the actors, so their ids must stay clear of the actors' ids.
    GroundItem drop{m_nextGroundId++, row->dropItem, 1, monster.cell};
    m_ground.push_back(drop);
    // Marked as shown, since the next packet presents it as just dropped; UpdateView would
    // otherwise send it a second time as already lying there.
    m_seen.insert(drop.id);
    out += GroundItemDropped(drop.id, drop.itemId, drop.cell.x, drop.cell.y, drop.amount);
    return out + GainExp(row->exp);
}

std::string DemoMapWorld::GainExp(int exp) {
    m_player.baseExp += exp;
    // The job's half is rounded down: 101 points give 50.
    m_player.jobExp += exp / 2;
    std::string out = ExpGained(m_player.accountId, exp, 1) + ExpGained(m_player.accountId, exp / 2, 2);
    out += LongParamChange(1, static_cast<std::int32_t>(m_player.baseExp));
    out += LongParamChange(2, static_cast<std::int32_t>(m_player.jobExp));
    // One gain may bring several levels. If the needs were 100 and then 120, a total of 250 would
    // give two levels and leave 30, with 24 more maximum hit points and 6 status points.
    // DemoNextExp must stay above 0, or the loop would not end.
    while (m_player.baseExp >= DemoNextExp(m_player.baseLevel)) {
        // The level's experience is used up; the rest counts towards the next.
        m_player.baseExp -= DemoNextExp(m_player.baseLevel);
        ++m_player.baseLevel;
        m_player.maxHp += 12;
        m_player.hp = m_player.maxHp;
        m_player.statusPoints += 3;
        out += ParamChange(11, m_player.baseLevel);
        out += LongParamChange(1, static_cast<std::int32_t>(m_player.baseExp));
        out += LongParamChange(22, static_cast<std::int32_t>(DemoNextExp(m_player.baseLevel)));
        out += ParamChange(6, m_player.maxHp) + HpChanged();
        out += ParamChange(9, m_player.statusPoints);
    }
    return out;
}

// Gives one monster or other player its turn; the remaining roles stand still. The states are
// taken in order: dead and waiting to fall or return, fighting, then speaking and wandering. The
// earlier ones return at once, so a monster in a fight does not stroll away.
std::string DemoMapWorld::ActorTurn(Actor& actor) {
    const DemoActorRole role = actor.row.role;
    if (role != DemoActorRole::Monster && role != DemoActorRole::Player) {
        return std::string();
    }
    std::string out;
    if (!actor.alive) {
        if (actor.fallsAt != 0) {
            return static_cast<std::int32_t>(m_now - actor.fallsAt) >= 0 ? MonsterFalls(actor) : out;
        }
        if (static_cast<std::int32_t>(m_now - actor.respawnAt) >= 0) {
            const DemoMonsterRow* row = FindDemoMonster(actor.row.job);
            actor.alive = true;
            actor.hp = row != nullptr ? row->hp : 1;
            // It comes back at its home cell from the table, not where it was slain. If that is in
            // view, its id is entered in m_seen along with the spawn packet, so that UpdateView
            // does not show it twice.
            actor.cell = DemoCell{actor.row.x, actor.row.y};
            actor.path.clear();
            actor.nextThink = m_now + static_cast<std::uint32_t>(Random(2000, 5000));
            if (m_entered && DemoMapGrid::Distance(PlayerCell(), actor.cell) <= kViewRange) {
                m_seen.insert(actor.row.id);
                out += ActorSpawn(EntryOf(actor));
            }
        }
        return out;
    }
    const DemoCell here = ActorCell(actor);
    if (actor.fighting) {
        const int distance = DemoMapGrid::Distance(here, PlayerCell());
        // A fighting monster does not come after the player. It strikes when the player is next to
        // it, waits at 2 to 8 cells, and from 9 on goes back to wandering.
        if (!m_entered || distance > kGiveUpRange) {
            actor.fighting = false;
        } else if (distance <= kMeleeRange && static_cast<std::int32_t>(m_now - actor.nextAttack) >= 0) {
            const DemoMonsterRow* row = FindDemoMonster(actor.row.job);
            const int damage = row != nullptr ? Random(row->minDamage, row->maxDamage) : 1;
            actor.nextAttack = m_now + kMonsterAttackMs;
            // The demo spares the player: hit points stop at one.
            m_player.hp = std::max(1, m_player.hp - damage);
            // The packet carries the full roll even when the player's hit points were held at one.
            out += ActorAction(actor.row.id, m_player.accountId, m_now, 400, 300, damage, kActionAttack);
            out += HpChanged();
        }
        return m_seen.count(actor.row.id) != 0 ? out : std::string();
    }
    // The other player speaks sparingly: each of her lines once, in order, at least
    // kLineGapMs apart, and then no more. The draws of her old chatter stay as they were, so
    // that the rest of the world makes the same choices.
    if (role == DemoActorRole::Player && static_cast<std::int32_t>(m_now - actor.nextLine) >= 0 &&
        !m_tables.otherPlayerLines.empty()) {
        actor.nextLine = m_now + static_cast<std::uint32_t>(Random(15000, 25000));
        Random(0, static_cast<int>(m_tables.otherPlayerLines.size()) - 1);
        // Her chances to speak come 15 to 25 seconds apart, so while she is in sight the gap of 40
        // seconds is over at the second or third chance after a line. lastLine has no meaning
        // before the first one, hence the test of linesSaid.
        const bool rested = actor.linesSaid == 0 || m_now - actor.lastLine >= static_cast<std::uint32_t>(kLineGapMs);
        if (m_seen.count(actor.row.id) != 0 && actor.linesSaid < m_tables.otherPlayerLines.size() && rested) {
            actor.lastLine = m_now;
            out += ActorChat(actor.row.id, m_tables.otherPlayerLines[actor.linesSaid++]);
        }
    }
    // nextThink is left as it is while the player holds the monster, so once released it may set
    // off on the next tick.
    if (!actor.path.empty() || static_cast<std::int32_t>(m_now - actor.nextThink) < 0 || HeldByPlayer(actor)) {
        return out;
    }
    actor.nextThink = m_now + static_cast<std::uint32_t>(Random(3000, 7000));
    const int wander = actor.row.wander;
    // The braces fix the order of the draws, x before y. Round brackets would leave it to the
    // compiler, and the same seed could then lead to different walks.
    const DemoCell goal{actor.row.x + Random(-wander, wander), actor.row.y + Random(-wander, wander)};
    // The actor and the goal may lie on opposite sides of home: with a wander of 3 they are up to
    // 6 cells apart, and the limit of 8 leaves two steps for a way round.
    std::vector<DemoCell> path = m_grid.FindPath(here, goal, 2 * wander + 2);
    if (path.empty()) {
        return out;
    }
    actor.cell = here;
    actor.path = std::move(path);
    actor.walkStart = m_now;
    if (m_seen.count(actor.row.id) != 0) {
        out += ActorMove(actor.row.id, here.x, here.y, goal.x, goal.y, m_now);
    }
    return out;
}

// Compares what is in range with m_seen and sends just the differences, so it can run on each
// tick. Events that send their own packet, such as a drop, a spawn or a fall, update m_seen
// themselves and are passed over here.
std::string DemoMapWorld::UpdateView() {
    if (!m_loaded) {
        return std::string();
    }
    const DemoCell player = PlayerCell();
    std::string out;
    for (const Actor& actor : m_actors) {
        const bool seen = m_seen.count(actor.row.id) != 0;
        // A slain monster stays in sight until it falls.
        const bool inRange =
            (actor.alive || actor.fallsAt != 0) && DemoMapGrid::Distance(player, ActorCell(actor)) <= kViewRange;
        if (inRange && !seen) {
            m_seen.insert(actor.row.id);
            if (!actor.path.empty()) {
                // The walk as it began: its first cell and its start time.
                const DemoCell goal = actor.path.back();
                DemoEntry entry = EntryOf(actor);
                entry.x = actor.cell.x;
                entry.y = actor.cell.y;
                out += ActorWalking(entry, goal.x, goal.y, actor.walkStart);
            } else {
                out += ActorStand(EntryOf(actor));
            }
            if (actor.row.role == DemoActorRole::Pedlar) {
                out += m_pedlar.SignOnSight();
            }
        } else if (!inRange && seen) {
            m_seen.erase(actor.row.id);
            // The 0 is for leaving the view; MonsterFalls sends 1 for a death.
            out += ActorVanish(actor.row.id, 0);
        }
    }
    for (const GroundItem& item : m_ground) {
        const bool seen = m_seen.count(item.id) != 0;
        const bool inRange = DemoMapGrid::Distance(player, item.cell) <= kViewRange;
        if (inRange && !seen) {
            m_seen.insert(item.id);
            out += GroundItemLying(item.id, item.itemId, item.cell.x, item.cell.y, item.amount);
        } else if (!inRange && seen) {
            m_seen.erase(item.id);
            out += GroundItemVanish(item.id);
        }
    }
    return out;
}

// ---- Player shops ---------------------------------------------------------------------

std::string DemoMapWorld::PedlarBuy(const std::string& request) {
    DemoPedlar::Purchase purchase;
    std::string refused;
    // With the pedlar out of sight Price is not called, `refused` is still empty, and the request
    // gets no answer. Stock, money and items change only below, once the purchase has been
    // accepted.
    if (m_seen.count(kPedlarId) == 0 || !m_pedlar.Price(request, m_player.money, purchase, refused)) {
        return refused;
    }
    m_pedlar.Take(purchase);
    m_player.money -= purchase.cost;
    std::string out;
    for (const auto& [itemId, amount] : purchase.items) {
        out += AddItem(itemId, amount);
    }
    return out + LongParamChange(20, static_cast<std::int32_t>(m_player.money));
}

std::string DemoMapWorld::OpenOwnShop(const std::string& request) {
    const std::string list = m_pedlar.OpenOwnShop(request, m_now);
    return list.empty() ? std::string() : list + VendingOpenResult(0);
}

std::string DemoMapWorld::PedlarTurn() {
    // Sale times are seconds of the calendar: the demo's day starts at a fixed date.
    constexpr std::uint32_t kDemoEpoch = 1797000000;
    // The clock counts milliseconds and the sale time seconds: at 60000 on the clock the time
    // passed is 1797000060. The player's new money is sent only after a sale.
    const std::string sold = m_pedlar.OwnShopTurn(m_now, kDemoEpoch + m_now / 1000, m_player.money);
    return sold.empty() ? std::string() : sold + LongParamChange(20, static_cast<std::int32_t>(m_player.money));
}

} // namespace demo

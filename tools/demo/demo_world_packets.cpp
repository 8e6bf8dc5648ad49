/*
 * Turns plain values into the byte strings of packets as a server sends them. The builders fill a
 * PacketBuilder with an id and then the fields in wire order, and Done turns the result into a
 * string that can be joined with others. Map entries, item lists and plain NPC requests go through
 * shared helpers, while PackedCell and PackedWalk yield only a coordinate fragment to be placed
 * inside a packet. Nothing is kept between calls, so the functions can be called in any order, but
 * the order of the fields inside each one is fixed by the packet's layout.
 */
#include "demo/demo_world_packets.h"

#include "support/packet_builder.h"

namespace demo {

namespace {

using testsupport::PacketBuilder;

// A speaker's or an NPC's text goes out with its terminating zero, as a server sends it.
constexpr std::size_t kNameBytes = 24;
// Half of the 16 steps that a four-bit half of PackedWalk's last byte can hold. A value above 15
// would spill out of its half there, although the ground item packets give it a whole byte.
constexpr int kMiddleOfCell = 8;

// The string is built from the byte range, not from a C string, so zero bytes inside the packet
// are kept and size() is the packet's full length.
std::string Done(const PacketBuilder& builder) {
    const std::vector<BYTE> bytes = builder.Build();
    return std::string(bytes.begin(), bytes.end());
}

// The zero is added as a one-character string because appending the literal "\0" would add
// nothing. An empty text becomes a single zero byte.
std::string WithZero(const std::string& text) { return text + std::string(1, '\0'); }

// The fields every entry layout of the newest family shares, from the type byte to the
// character's look (offsets 4 to 62 of the packet).
PacketBuilder& EntryHead(PacketBuilder& b, const DemoEntry& e) {
    // Ids keep their 32 bits, but speed is cut to 16, so it must fit a signed 16-bit field.
    b.U8(e.objectType).U32(e.id).U32(e.charId).I16(static_cast<std::int16_t>(e.speed));
    b.I16(0).I16(0).U32(0);   // body state, health state, effect state
    b.I16(e.job).I16(e.head); // job, head style
    b.U32(0).U32(0).I16(0);   // weapon, shield, lower head gear
    return b;
}

// The fields after the head gear and palettes up to the sex byte.
PacketBuilder& EntryLook(PacketBuilder& b, const DemoEntry& e) {
    b.I16(0).I16(0).I16(0).I16(0);                        // top and middle head gear, head and body palette
    // This is the only place a walking entry carries the direction, since PackedWalk has no room
    // for it. Standing and spawning entries repeat it in PackedCell.
    b.I16(static_cast<std::int16_t>(e.direction)).I16(0); // head direction, robe
    b.U32(0).I16(0).I16(0).U32(0);                        // guild, emblem version, honour, effect flags
    b.U8(0).U8(e.sex);                                    // fighting mode, sex
    return b;
}

PacketBuilder& EntryTail(PacketBuilder& b, const DemoEntry& e) {
    b.I16(1).U16(0); // character level, balloon style
    // The maximum goes out before the current value. Both are 32-bit fields, so swapping them
    // would still give a packet of the right size with wrong contents.
    b.U32(static_cast<std::uint32_t>(e.maxHp)).U32(static_cast<std::uint32_t>(e.hp));
    b.U8(0).I16(0); // rank, body variant
    // The name is the last field and takes only as many bytes as it has, up to 24, with no
    // terminating zero. Anything added after it would be read as part of the name.
    b.Text(e.name.substr(0, kNameBytes));
    return b;
}

// Builds both the standing and the spawning entry, which differ in their id and in the posture
// byte. The head and look helpers are separate because ActorWalking has to put its start time
// between them.
std::string EntryAt(WORD id, const DemoEntry& e, bool standing) {
    PacketBuilder b(id, true);
    EntryHead(b, e);
    EntryLook(b, e);
    b.Bytes(PackedCell(e.x, e.y, e.direction)).U8(5).U8(5);
    if (standing) {
        // Only the standing layout has this byte. Sending it in a spawn packet would shift the
        // level, the health values and the name by one byte.
        b.U8(0); // posture: standing
    }
    EntryTail(b, e);
    return Done(b);
}

// One record of 12 bytes: index, item id, type, a byte set to 1, amount and a zero word. Records
// follow each other without a separator, so a changed field width would misplace every later item.
void NormalEntry(PacketBuilder& b, const DemoItemEntry& item) {
    b.I16(static_cast<std::int16_t>(item.index)).U32(item.itemId).U8(item.type).U8(1);
    b.I16(static_cast<std::int16_t>(item.amount)).U16(0);
}

// One record of 30 bytes. It has no amount; the places where the item can be worn and is worn now
// stand there instead, and the last 16 bytes stay zero.
void EquipEntry(PacketBuilder& b, const DemoItemEntry& item) {
    b.I16(static_cast<std::int16_t>(item.index)).U32(item.itemId).U8(item.type).U8(1);
    b.U16(item.location).U16(item.worn).U8(0).U8(0).Zeros(16);
}

// Splits the items by location: zero means a plain item, anything else equipment. Both packets are
// returned in one string, plain items first, and both are sent even when one or both have no
// records, so an empty list is still reported as empty.
std::string Lists(WORD normalId, WORD equipId, const std::vector<DemoItemEntry>& items) {
    PacketBuilder normal(normalId, true);
    PacketBuilder equip(equipId, true);
    for (const DemoItemEntry& item : items) {
        if (item.location != 0) {
            EquipEntry(equip, item);
        } else {
            NormalEntry(normal, item);
        }
    }
    return Done(normal) + Done(equip);
}

// Shared by the NPC packets whose whole body is the NPC's id.
std::string NpcId(WORD id, std::uint32_t npc) { return Done(PacketBuilder(id).U32(npc)); }

} // namespace

// Packs x and y in ten bits each and the direction in four, highest bits first. Cell (40, 40) with
// direction 4 gives 0x0A, 0x02, 0x84. Coordinates must lie between 0 and 1023, because the masks
// silently drop higher bits.
std::string PackedCell(int x, int y, int direction) {
    std::string bytes(3, '\0');
    bytes[0] = static_cast<char>((x >> 2) & 0xFF);
    // The low two bits of x fill the top of this byte and the high six bits of y the rest; the low
    // four bits of y go to the next byte.
    bytes[1] = static_cast<char>(((x & 3) << 6) | ((y >> 4) & 0x3F));
    bytes[2] = static_cast<char>(((y & 0x0F) << 4) | (direction & 0x0F));
    return bytes;
}

// Packs four ten-bit coordinates into five bytes, start cell first, and adds a byte for the
// position inside the two cells. A walk from (40, 40) to (43, 38) gives 0x0A, 0x02, 0x80, 0xAC,
// 0x26, 0x88. The range of 0 to 1023 applies here too.
std::string PackedWalk(int x0, int y0, int x1, int y1) {
    std::string bytes(6, '\0');
    bytes[0] = static_cast<char>((x0 >> 2) & 0xFF);
    bytes[1] = static_cast<char>(((x0 & 3) << 6) | ((y0 >> 4) & 0x3F));
    // The first two bytes match PackedCell's; here the low half holds the top four bits of the
    // target x instead of a direction.
    bytes[2] = static_cast<char>(((y0 & 0x0F) << 4) | ((x1 >> 6) & 0x0F));
    bytes[3] = static_cast<char>(((x1 & 0x3F) << 2) | ((y1 >> 8) & 0x03));
    bytes[4] = static_cast<char>(y1 & 0xFF);
    bytes[5] = static_cast<char>((kMiddleOfCell << 4) | kMiddleOfCell);
    return bytes;
}

std::string ActorStand(const DemoEntry& entry) { return EntryAt(0x9FF, entry, true); }

std::string ActorSpawn(const DemoEntry& entry) { return EntryAt(0x9FE, entry, false); }

// The entry's own cell is the start of the walk and toX, toY its end. The start time sits between
// the head and the look, which is the one place where this layout differs before the coordinates.
std::string ActorWalking(const DemoEntry& e, int toX, int toY, std::uint32_t startTime) {
    PacketBuilder b(0x9FD, true);
    EntryHead(b, e);
    b.U32(startTime);
    EntryLook(b, e);
    b.Bytes(PackedWalk(e.x, e.y, toX, toY)).U8(5).U8(5);
    EntryTail(b, e);
    return Done(b);
}

std::string ActorVanish(std::uint32_t id, int kind) {
    return Done(PacketBuilder(0x80).U32(id).U8(static_cast<std::uint8_t>(kind)));
}

// The path comes before the start time here, while PlayerMove sends the time first and has no id.
std::string ActorMove(std::uint32_t id, int x0, int y0, int x1, int y1, std::uint32_t startTime) {
    return Done(PacketBuilder(0x86).U32(id).Bytes(PackedWalk(x0, y0, x1, y1)).U32(startTime));
}

std::string PlayerMove(int x0, int y0, int x1, int y1, std::uint32_t startTime) {
    return Done(PacketBuilder(0x87).U32(startTime).Bytes(PackedWalk(x0, y0, x1, y1)));
}

// The cell goes out as two plain 16-bit numbers, not in the packed form the movement packets use.
std::string CellFix(std::uint32_t id, int x, int y) {
    return Done(PacketBuilder(0x88).U32(id).I16(static_cast<std::int16_t>(x)).I16(static_cast<std::int16_t>(y)));
}

// Damage is cut to a signed 16-bit field, so values above 32767 do not survive; SkillDamage has 32
// bits for it.
std::string ActorAction(std::uint32_t source, std::uint32_t target, std::uint32_t time, int attackMotion,
                        int damageMotion, int damage, int action) {
    return Done(PacketBuilder(0x8A)
                    .U32(source)
                    .U32(target)
                    .U32(time)
                    .U32(static_cast<std::uint32_t>(attackMotion))
                    .U32(static_cast<std::uint32_t>(damageMotion))
                    .I16(static_cast<std::int16_t>(damage))
                    .U16(1)
                    .U8(static_cast<std::uint8_t>(action))
                    .I16(0));
}

std::string ActorChat(std::uint32_t speaker, const std::string& text) {
    return Done(PacketBuilder(0x8D, true).U32(speaker).Text(WithZero(text)));
}

// Unlike ActorChat, this carries no speaker id, only the text.
std::string PlayerChat(const std::string& text) { return Done(PacketBuilder(0x8E, true).Text(WithZero(text))); }

// The sender's name has a field of fixed width, so the text after it starts at the same offset
// whatever the name's length.
std::string Whisper(const std::string& from, const std::string& text) {
    return Done(PacketBuilder(0x97, true).Fixed(from, kNameBytes).U32(0).Text(WithZero(text)));
}

std::string WhisperResult(int result, std::uint32_t partner) {
    return Done(PacketBuilder(0x9DF).U8(static_cast<std::uint8_t>(result)).U32(partner));
}

std::string ActorNameCard(std::uint32_t id, const std::string& name, const std::string& party, const std::string& guild,
                          const std::string& position) {
    return Done(PacketBuilder(0x195)
                    .U32(id)
                    .Fixed(name, kNameBytes)
                    .Fixed(party, kNameBytes)
                    .Fixed(guild, kNameBytes)
                    .Fixed(position, kNameBytes));
}

// The cast to unsigned keeps the bit pattern, so a negative amount travels as its 64-bit two's
// complement: -5 becomes 0xFFFFFFFFFFFFFFFB.
std::string ExpGained(std::uint32_t accountId, std::int64_t amount, int kind) {
    return Done(PacketBuilder(0xACC)
                    .U32(accountId)
                    .U64(static_cast<std::uint64_t>(amount))
                    .I16(static_cast<std::int16_t>(kind))
                    .I16(0));
}

// Each member is a record of 54 bytes: two ids (8), name (24), map (16), role and state (2), job
// and level (4). There is no member count, and an empty list leaves just the party's name.
std::string PartyList(const std::string& partyName, const std::vector<DemoPartyMember>& members) {
    PacketBuilder b(0xAE5, true);
    b.Fixed(partyName, kNameBytes);
    for (const DemoPartyMember& m : members) {
        b.U32(m.accountId).U32(m.charId).Fixed(m.name, kNameBytes).Fixed(m.mapName, 16);
        b.U8(m.role).U8(m.state).U16(m.job).U16(m.level);
    }
    return Done(b);
}

std::string PartyHp(std::uint32_t accountId, int hp, int maxHp) {
    return Done(PacketBuilder(0x80E).U32(accountId).I32(hp).I32(maxHp));
}

std::string PartyInviteResult(const std::string& name, int result) {
    return Done(PacketBuilder(0xFD).Fixed(name, kNameBytes).U8(static_cast<std::uint8_t>(result)));
}

// The body is always 38 * 7 = 266 bytes. Longer input is cut and shorter input is filled with
// zeros, so 14 bytes of slots are followed by 252 zeros. The size test before the subtraction
// keeps the unsigned difference from wrapping round.
std::string HotKeyList(const std::string& slots) {
    return Done(
        PacketBuilder(0x7D9).Bytes(slots.substr(0, 38 * 7)).Zeros(slots.size() < 38 * 7 ? 38 * 7 - slots.size() : 0));
}

std::string ServerTime(std::uint32_t time) { return Done(PacketBuilder(0x7F).U32(time)); }

std::string ParamChange(int number, std::int32_t value) {
    return Done(PacketBuilder(0xB0).U16(static_cast<std::uint16_t>(number)).I32(value));
}

// Has the same body as ParamChange and differs only in the packet id, so the caller has to pick
// the one that fits the parameter number.
std::string LongParamChange(int number, std::int32_t value) {
    return Done(PacketBuilder(0xB1).U16(static_cast<std::uint16_t>(number)).I32(value));
}

// The array parameter is really a pointer, so its length is not checked: the caller must pass six
// readable values. The derived numbers are simple formulas that make the window show plausible
// figures, not a server's real calculation.
std::string StatusInfo(int points, const int stats[6]) {
    PacketBuilder b(0xBD);
    b.I16(static_cast<std::int16_t>(points));
    for (int i = 0; i < 6; ++i) {
        // Each stat is followed by a figure that starts at 2 and grows by one for every full ten
        // points: a stat of 9 gives 2, 10 gives 3 and 25 gives 4. The stat itself has one byte, so
        // it must not exceed 255.
        b.U8(static_cast<std::uint8_t>(stats[i])).U8(static_cast<std::uint8_t>(2 + stats[i] / 10));
    }
    // Attack, its bonus, magic attack high and low, defence and its bonus, magic defence
    // and its bonus, hit, flee, perfect flee, critical, attack speed, and one spare.
    const std::int16_t derived[14] = {static_cast<std::int16_t>(stats[0] * 2 + 10),
                                      5,
                                      static_cast<std::int16_t>(stats[3] * 2),
                                      static_cast<std::int16_t>(stats[3]),
                                      8,
                                      static_cast<std::int16_t>(stats[2]),
                                      2,
                                      static_cast<std::int16_t>(stats[3]),
                                      static_cast<std::int16_t>(stats[4] + 7),
                                      static_cast<std::int16_t>(stats[1] + 7),
                                      1,
                                      static_cast<std::int16_t>(stats[5] / 3 + 1),
                                      150,
                                      0};
    // The values go out in array order, 28 bytes in all. With the first stat at 10 the first value
    // is 30, and with the sixth at 30 the critical value is 11.
    for (const std::int16_t value : derived) {
        b.I16(value);
    }
    return Done(b);
}

std::string InventoryLists(const std::vector<DemoItemEntry>& items) { return Lists(0xA3, 0xA4, items); }

// Returns four packets in one string: the used and total slots, the plain items, the equipment and
// the end mark.
std::string StorageLists(const std::vector<DemoItemEntry>& items, int capacity) {
    // The list ends with the storage's item-list end (type 2, no failure): the window shows
    // its contents only once that has come.
    constexpr std::uint8_t kStorageList = 2;
    return Done(PacketBuilder(0xF2)
                    .I16(static_cast<std::int16_t>(items.size()))
                    .I16(static_cast<std::int16_t>(capacity))) +
           Lists(0xA5, 0xA6, items) + Done(PacketBuilder(0xB0B).U8(kStorageList).U8(0));
}

// The amount sent is the added argument; item.amount is not used, so an entry that already holds
// the new total can be passed as it is.
std::string InventoryAdd(const DemoItemEntry& item, int added, int result) {
    return Done(PacketBuilder(0xA0)
                    .U16(static_cast<std::uint16_t>(item.index))
                    .U16(static_cast<std::uint16_t>(added))
                    .U32(item.itemId)
                    .U8(1)
                    .U8(0)
                    .U8(0)
                    .Zeros(16)
                    .U16(item.location)
                    .U8(item.type)
                    .U8(static_cast<std::uint8_t>(result)));
}

std::string InventoryRemove(int index, int amount) {
    return Done(PacketBuilder(0xAF).U16(static_cast<std::uint16_t>(index)).I16(static_cast<std::int16_t>(amount)));
}

std::string MergeItemList(const std::vector<DemoItemEntry>& inventory) {
    PacketBuilder list(0x96D, true);
    for (const DemoItemEntry& item : inventory) {
        // The same test as in Lists, so just the items shown in the plain list are offered for
        // merging.
        if (item.location == 0) {
            list.U16(static_cast<std::uint16_t>(item.index));
        }
    }
    return Done(list);
}

// Reports result 1 for two or more indexes and 2 for fewer, always with the first index. {5, 9}
// gives 5, 0, 1; {5} gives 5, 0, 2; an empty list gives 0, 0, 2.
std::string MergeItemAnswer(const std::vector<int>& indexes) {
    const int first = indexes.empty() ? 0 : indexes[0];
    return Done(PacketBuilder(0x96F).U16(static_cast<std::uint16_t>(first)).U16(0).U8(indexes.size() < 2 ? 2 : 1));
}

// Putting an item in and taking it out have the same body, so put only chooses the id.
std::string SwapSetResult(bool put, int index, std::uint32_t location, int result) {
    return Done(PacketBuilder(put ? 0xA98 : 0xA9A)
                    .U16(static_cast<std::uint16_t>(index))
                    .U32(location)
                    .U16(static_cast<std::uint16_t>(result)));
}

// The item id arrives as 16 bits but is written as 32, the width item ids have throughout these
// packets.
std::string UseItemResult(int index, std::uint16_t itemId, std::uint32_t user, int remaining, bool success) {
    return Done(PacketBuilder(0x1C8)
                    .U16(static_cast<std::uint16_t>(index))
                    .U32(itemId)
                    .U32(user)
                    .I16(static_cast<std::int16_t>(remaining))
                    .U8(success ? 1 : 0));
}

// The position inside the cell comes before the amount here and after it in GroundItemLying. The
// two packets have equal length, so a mix-up would not show in their size.
std::string GroundItemDropped(std::uint32_t id, std::uint16_t itemId, int x, int y, int amount) {
    return Done(PacketBuilder(0x9E)
                    .U32(id)
                    .U32(itemId)
                    .U8(1)
                    .I16(static_cast<std::int16_t>(x))
                    .I16(static_cast<std::int16_t>(y))
                    .U8(kMiddleOfCell)
                    .U8(kMiddleOfCell)
                    .I16(static_cast<std::int16_t>(amount)));
}

std::string GroundItemLying(std::uint32_t id, std::uint16_t itemId, int x, int y, int amount) {
    return Done(PacketBuilder(0x9D)
                    .U32(id)
                    .U32(itemId)
                    .U8(1)
                    .I16(static_cast<std::int16_t>(x))
                    .I16(static_cast<std::int16_t>(y))
                    .I16(static_cast<std::int16_t>(amount))
                    .U8(kMiddleOfCell)
                    .U8(kMiddleOfCell));
}

std::string GroundItemVanish(std::uint32_t id) { return Done(PacketBuilder(0xA1).U32(id)); }

std::string SkillList(const std::vector<DemoSkillEntry>& skills) {
    PacketBuilder b(0x10F, true);
    for (const DemoSkillEntry& skill : skills) {
        // A record takes 37 bytes: id (2), kind (4), level, cost and range (2 each), name (24) and
        // a closing zero byte.
        b.U16(skill.id).U32(skill.kind).I16(static_cast<std::int16_t>(skill.level));
        b.I16(static_cast<std::int16_t>(skill.spCost)).I16(static_cast<std::int16_t>(skill.range));
        b.Fixed(skill.name, kNameBytes).U8(0);
    }
    return Done(b);
}

// The two numbers after the time are fixed at 400 and 300, in the place where ActorAction sends
// the motion times its caller gives.
std::string SkillDamage(std::uint16_t skillId, std::uint32_t source, std::uint32_t target, std::uint32_t time,
                        int damage, int level) {
    return Done(PacketBuilder(0x1DE)
                    .U16(skillId)
                    .U32(source)
                    .U32(target)
                    .U32(time)
                    .U32(400)
                    .U32(300)
                    .I32(damage)
                    .I16(static_cast<std::int16_t>(level))
                    .I16(1)
                    .U8(6));
}

// The target comes before the source, the reverse of SkillDamage.
std::string SkillEffect(std::uint16_t skillId, int value, std::uint32_t target, std::uint32_t source) {
    return Done(PacketBuilder(0x11A).U16(skillId).I16(static_cast<std::int16_t>(value)).U32(target).U32(source).U8(1));
}

std::string NpcSay(std::uint32_t npc, const std::string& text) {
    return Done(PacketBuilder(0xB4, true).U32(npc).Text(WithZero(text)));
}

std::string NpcNext(std::uint32_t npc) { return NpcId(0xB5, npc); }

std::string NpcClose(std::uint32_t npc) { return NpcId(0xB6, npc); }

// All choices travel in one string with a single zero at the end; whatever separates them must
// already be in the text.
std::string NpcMenu(std::uint32_t npc, const std::string& choices) {
    return Done(PacketBuilder(0xB7, true).U32(npc).Text(WithZero(choices)));
}

std::string NpcNumberInput(std::uint32_t npc) { return NpcId(0x142, npc); }

std::string NpcTextInput(std::uint32_t npc) { return NpcId(0x1D4, npc); }

std::string BookOpen(std::uint32_t bookId, std::uint32_t page) {
    return Done(PacketBuilder(0x294).U32(bookId).U32(page));
}

std::string ShopChooseBuySell(std::uint32_t npc) { return NpcId(0xC4, npc); }

std::string ShopBuyList(const std::vector<DemoShopOffer>& offers) {
    PacketBuilder b(0xC6, true);
    for (const DemoShopOffer& offer : offers) {
        // The same price fills both price fields, so the two never differ.
        b.I32(offer.price).I32(offer.price).U8(offer.type).U32(offer.itemId);
    }
    return Done(b);
}

std::string ShopSellList(const std::vector<DemoSellOffer>& offers) {
    PacketBuilder b(0xC7, true);
    for (const DemoSellOffer& offer : offers) {
        // Items are named by their inventory index, not by item id, and again both price fields
        // hold one value.
        b.I16(static_cast<std::int16_t>(offer.index)).I32(offer.price).I32(offer.price);
    }
    return Done(b);
}

std::string ShopBuyResult(int result) { return Done(PacketBuilder(0xCA).U8(static_cast<std::uint8_t>(result))); }

std::string ShopSellResult(int result) { return Done(PacketBuilder(0xCB).U8(static_cast<std::uint8_t>(result))); }

std::string VendingSetup(int rows) { return Done(PacketBuilder(0x12D).I16(static_cast<std::int16_t>(rows))); }

// The row count has one byte here but two in VendingSetup, so it must not exceed 255.
std::string BuyingStoreSetup(int rows) { return Done(PacketBuilder(0x810).U8(static_cast<std::uint8_t>(rows))); }

std::string VendingOpenResult(int result) { return Done(PacketBuilder(0xA28).U8(static_cast<std::uint8_t>(result))); }

// Only the zero id and the limit are written; no item rows follow.
std::string BuyingStoreOpened(std::uint32_t zellLimit) {
    return Done(PacketBuilder(0x813, true).U32(0).U32(zellLimit));
}

std::string StorageClosed() { return Done(PacketBuilder(0xF8)); }

std::string StallOffers(const std::vector<DemoStallOffer>& offers) {
    PacketBuilder b(0x9D5, true);
    // The stall's weight field has 16 bits and holds ten times the weight: 5 goes out as 50, and a
    // weight above 6553 no longer fits.
    for (const DemoStallOffer& offer : offers) {
        // The weight goes in tenths.
        b.U32(offer.itemId)
            .U8(offer.type)
            .I32(offer.price)
            .I32(offer.stock)
            .U16(static_cast<std::uint16_t>(offer.weight * 10));
    }
    return Done(b);
}

// The bought items are written whatever success says, so a caller reporting a failure with nothing
// bought must pass an empty list.
std::string StallResult(bool success, const std::vector<DemoStallBought>& bought) {
    PacketBuilder b(0x9D7, true);
    b.U8(success ? 1 : 0);
    for (const DemoStallBought& item : bought) {
        b.U32(item.itemId).I16(static_cast<std::int16_t>(item.count)).I32(item.price);
    }
    return Done(b);
}

std::string QuitAnswer(int answer) { return Done(PacketBuilder(0x18B).I16(static_cast<std::int16_t>(answer))); }

std::string RestartAnswer(int kind) { return Done(PacketBuilder(0xB3).U8(static_cast<std::uint8_t>(kind))); }

// Reads the id from the first two bytes, low byte first: 0xFF, 0x09 gives 0x9FF. The casts stop a
// signed char from spreading its sign over the upper bits. A string shorter than two bytes gives
// -1, and for several joined packets only the first one's id is returned, so StorageLists reads as
// 0xF2.
int PacketId(const std::string& packet) {
    return packet.size() < 2 ? -1 : static_cast<std::uint8_t>(packet[0]) | static_cast<std::uint8_t>(packet[1]) << 8;
}

} // namespace demo

/*
 * Turns character-server entries and character records into structs and back into their packed
 * wire form. Read takes a field from a fixed offset, while Write has no offsets and relies on the
 * order of its calls, so a change to one needs the same change in the other. The two functions at
 * the end use this pair to move a character in and out of the game state's current-character
 * record, which keeps the first 152 bytes as they are and the sex apart.
 */
#include "modes/login/login_records.h"

#include <cstdio>
#include <cstring>

#include "modes/character_record.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"

SServerEntry SServerEntry::Read(CPacketReader& entry) {
    SServerEntry out;
    out.address = entry.U32(0);
    // Ports above 32767 are ports too: the field is unsigned.
    out.port = entry.U16(4);
    out.name = std::string(entry.Text(6, kNameSize));
    out.reserved = entry.U16(26);
    out.state = entry.I16(28);
    out.property = entry.I16(30);
    out.domain = std::string(entry.Text(32, kDomainSize));
    return out;
}

// The order and widths here produce the offsets Read uses: the name starts at 4 + 2 = 6, the next
// field at 6 + 20 = 26, and the domain at 32.
void SServerEntry::Write(CByteWriter& out) const {
    out.U32(address);
    out.U16(port);
    out.FixedString(name, kNameSize);
    out.U16(reserved);
    out.I16(state);
    out.I16(property);
    out.FixedString(domain, kDomainSize);
}

std::string SServerEntry::AddressText() const {
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", address & 0xFF, (address >> 8) & 0xFF, (address >> 16) & 0xFF,
                  (address >> 24) & 0xFF);
    return text;
}

CHARACTER_INFO CHARACTER_INFO::Read(CPacketReader& record) {
    CHARACTER_INFO out;
    out.charId = record.I32(0);
    out.baseExp = record.I64(4);
    out.money = record.I32(12);
    out.jobExp = record.I64(16);
    out.jobLevel = record.I32(24);
    for (std::size_t i = 0; i < 3; ++i) {
        out.stateWords[i] = record.I32(28 + 4 * i);
    }
    out.value40 = record.I32(40);
    out.value44 = record.I32(44);
    // This field has 16 bits, so the next one starts at 50. The record is packed, without padding
    // to multiples of four.
    out.value48 = record.I16(48);
    out.hp = record.I32(50);
    out.maxHp = record.I32(54);
    out.sp = record.I16(58);
    out.maxSp = record.I16(60);
    out.value62 = record.I16(62);
    out.job = record.I16(64);
    out.headStyle = record.I16(66);
    out.bodyStyle = record.I16(68);
    out.reserved70 = record.I16(70);
    out.baseLevel = record.I16(72);
    out.value74 = record.I16(74);
    out.accessory1 = record.I16(76);
    out.shield = record.I16(78);
    out.accessory2 = record.I16(80);
    out.accessory3 = record.I16(82);
    out.headPalette = record.I16(84);
    out.bodyPalette = record.I16(86);
    out.name = std::string(record.Text(88, kNameSize));
    record.Bytes(112, out.attributes, sizeof(out.attributes));
    out.slot = record.U8(118);
    out.value119 = record.U8(119);
    out.reserved120 = record.I16(120);
    out.lastMap = std::string(record.Text(122, kMapSize));
    out.deleteTime = record.I32(138);
    out.robe = record.I32(142);
    out.slotMoveCount = record.I32(146);
    out.renameCount = record.I32(150);
    out.sex = record.U8(154);
    return out;
}

void CHARACTER_INFO::Write(CByteWriter& out) const {
    out.I32(charId);
    // The cast keeps the bit pattern, so a negative value survives writing and reading back.
    out.U64(static_cast<std::uint64_t>(baseExp));
    out.I32(money);
    out.U64(static_cast<std::uint64_t>(jobExp));
    out.I32(jobLevel);
    for (const std::int32_t word : stateWords) {
        out.I32(word);
    }
    out.I32(value40);
    out.I32(value44);
    out.I16(value48);
    out.I32(hp);
    out.I32(maxHp);
    out.I16(sp);
    out.I16(maxSp);
    out.I16(value62);
    out.I16(job);
    out.I16(headStyle);
    out.I16(bodyStyle);
    out.I16(reserved70);
    out.I16(baseLevel);
    out.I16(value74);
    out.I16(accessory1);
    out.I16(shield);
    out.I16(accessory2);
    out.I16(accessory3);
    out.I16(headPalette);
    out.I16(bodyPalette);
    out.FixedString(name, kNameSize);
    out.Bytes(attributes, sizeof(attributes));
    out.U8(slot);
    out.U8(value119);
    out.I16(reserved120);
    out.FixedString(lastMap, kMapSize);
    out.U32(static_cast<std::uint32_t>(deleteTime));
    out.I32(robe);
    out.I32(slotMoveCount);
    out.I32(renameCount);
    out.U8(sex);
}

void CHARACTER_INFO::LastMapToRsw() { lastMap = CGameState::MapNameToRsw(lastMap); }

// Rebuilds a full record so that Read can parse it. Bytes 152 and 153 stay zero; they are the
// upper half of renameCount, which starts at 150, so only its lower 16 bits come back.
CHARACTER_INFO CharacterFromRecord(const SCharacterRecord& record) {
    BYTE bytes[CHARACTER_INFO::kSize] = {};
    std::memcpy(bytes, record.bytes, CHARACTER_INFO::kPartSize);
    // Index 154, the offset from which Read takes the sex.
    bytes[CHARACTER_INFO::kSize - 1] = record.sex;
    CPacketReader reader(bytes, sizeof(bytes));
    return CHARACTER_INFO::Read(reader);
}

// Slot and sex are also stored as members of their own; the sex lies beyond the 152 copied bytes
// and would otherwise be lost.
void StoreCurrentCharacter(const CHARACTER_INFO& info) {
    CByteWriter bytes;
    info.Write(bytes);
    std::memcpy(g_CharacterRecord.bytes, bytes.Data().data(), CHARACTER_INFO::kPartSize);
    g_CharacterRecord.slot = info.slot;
    g_CharacterRecord.sex = info.sex;
}

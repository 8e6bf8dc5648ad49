// The two records of the login servers' lists, read from and written to their wire form
// field by field in one place: the character-server entry (160 bytes) and the character
// record (155 bytes). Handlers, the replay file's saved server list, the current-character
// record and the tests' scripted servers all go through these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/win32/win_types.h"

class CByteWriter;
class CPacketReader;
struct SCharacterRecord;

struct SServerEntry {
    static constexpr std::size_t kSize = 160;
    static constexpr std::size_t kNameSize = 20;
    static constexpr std::size_t kDomainSize = 128;
    static constexpr int kStateClosed = 3;
    static constexpr int kPropertyNew = 1;

    std::uint32_t address = 0; // byte 0 is the first number of the dotted text
    std::uint16_t port = 0;
    std::string name; // at most 20 bytes
    std::uint16_t reserved = 0;
    std::int16_t state = 0;
    std::int16_t property = 0;
    std::string domain; // at most 128 bytes; used instead of the address when not empty

    // One entry from a reader bounded to it; fields past the reader's end read as 0.
    static SServerEntry Read(CPacketReader& entry);
    void Write(CByteWriter& out) const;
    // "a.b.c.d" with a from byte 0.
    std::string AddressText() const;
};

struct CHARACTER_INFO {
    static constexpr std::size_t kSize = 155;
    static constexpr std::size_t kNameSize = 24;
    static constexpr std::size_t kMapSize = 16;
    static constexpr std::size_t kPartSize = 152; // what the current-character record keeps in bytes

    std::int32_t charId = 0;
    std::int64_t baseExp = 0;
    std::int32_t money = 0;
    std::int64_t jobExp = 0;
    std::int32_t jobLevel = 0;
    std::int32_t stateWords[3] = {}; // the third is the option word
    std::int32_t value40 = 0;
    std::int32_t value44 = 0;
    std::int16_t value48 = 0;
    std::int32_t hp = 0;
    std::int32_t maxHp = 0;
    std::int16_t sp = 0;
    std::int16_t maxSp = 0;
    std::int16_t value62 = 0;
    std::int16_t job = 0;
    std::int16_t headStyle = 0;
    std::int16_t bodyStyle = 0;
    std::int16_t reserved70 = 0;
    std::int16_t baseLevel = 0;
    std::int16_t value74 = 0;
    std::int16_t accessory1 = 0;
    std::int16_t shield = 0;
    std::int16_t accessory2 = 0;
    std::int16_t accessory3 = 0;
    std::int16_t headPalette = 0;
    std::int16_t bodyPalette = 0;
    std::string name; // at most 24 bytes
    BYTE attributes[6] = {};
    BYTE slot = 0;
    BYTE value119 = 0;
    std::int16_t reserved120 = 0;
    std::string lastMap; // at most 16 bytes
    // On the wire: seconds from now (0: none). The login mode keeps it as seconds since
    // 1970 once the list is taken.
    std::int64_t deleteTime = 0;
    std::int32_t robe = 0;
    // Read by the character-selection window; the login mode only keeps them.
    std::int32_t slotMoveCount = 0;
    std::int32_t renameCount = 0;
    BYTE sex = 0; // 99: the account's sex

    // One record from a reader bounded to it; fields past the reader's end read as 0.
    static CHARACTER_INFO Read(CPacketReader& record);
    // The wire form; the deletion time is written as its low 32 bits.
    void Write(CByteWriter& out) const;
    std::int32_t CharId() const { return charId; }
    BYTE Slot() const { return slot; }
    // The last map's ".gat" becomes ".rsw" (names of five characters or more).
    void LastMapToRsw();
};

// The game state's current-character record as a character record, and back.
CHARACTER_INFO CharacterFromRecord(const SCharacterRecord& record);
void StoreCurrentCharacter(const CHARACTER_INFO& info);

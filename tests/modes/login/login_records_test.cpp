// The two login records: every field at its place in the wire form, read back as written,
// and the current-character record kept in step with them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "modes/character_record.h"
#include "modes/login/login_records.h"
#include "packets/dispatch/packet_reader.h"
#include "platform/io/byte_writer.h"

namespace {

// Assembles four bytes lowest first, so 44 33 22 11 gives 0x11223344. The cast through
// std::uint8_t keeps a char of 0x80 or more from being sign-extended and setting the higher bits.
// There is no bounds check, so callers assert the size first.
std::uint32_t U32At(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    }
    return value;
}

std::uint16_t U16At(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1])
                                                                                 << 8);
}

// Gives tests one byte image to compare, so two records can be checked for equality field by field
// without an equality operator on the struct.
std::string WriteOf(const CHARACTER_INFO& info) {
    CByteWriter out;
    info.Write(out);
    return out.Data();
}

CHARACTER_INFO Sample() {
    CHARACTER_INFO info;
    info.charId = 150001;
    // The two halves differ, which makes their order visible: the low half 0x55667788 is expected
    // at offset 4 and the high half 0x11223344 at 8.
    info.baseExp = 0x1122334455667788LL;
    info.money = 9000;
    info.jobExp = 77;
    info.jobLevel = 12;
    info.stateWords[0] = 1;
    info.stateWords[1] = 2;
    info.stateWords[2] = 0x40;
    info.value40 = 40;
    info.value44 = 44;
    info.value48 = 48;
    info.hp = 321;
    info.maxHp = 400;
    info.sp = 55;
    info.maxSp = 60;
    info.value62 = 62;
    // A negative job exercises the sign: it is written as 0xFFFE in two bytes at 64 and has to
    // come back as -2, not 65534.
    info.job = -2;
    info.headStyle = 7;
    info.bodyStyle = 1;
    info.baseLevel = 33;
    info.value74 = 74;
    info.accessory1 = 101;
    info.shield = 2101;
    info.accessory2 = 102;
    info.accessory3 = 103;
    info.headPalette = 4;
    info.bodyPalette = 3;
    info.name = "Tove";
    for (BYTE i = 0; i < 6; ++i) {
        info.attributes[i] = static_cast<BYTE>(i + 1);
    }
    info.slot = 5;
    info.value119 = 119;
    info.lastMap = "velmora.gat";
    info.deleteTime = 3600;
    info.robe = 12;
    info.slotMoveCount = 2;
    info.renameCount = 1;
    info.sex = 1;
    return info;
}

TEST(LoginRecords, ACharacterRecordKeepsEveryFieldAtItsPlace) {
    const CHARACTER_INFO info = Sample();
    const std::string bytes = WriteOf(info);
    // An assertion rather than an expectation, because the indexing and substr calls below need a
    // full-length record.
    ASSERT_EQ(bytes.size(), CHARACTER_INFO::kSize);
    struct Field {
        std::size_t offset;
        std::uint32_t value;
        int width;
    };
    // Offset, expected value and width in bytes. The width matters where neighbours are close: hp
    // takes four bytes at 50, while sp takes two at 58.
    const Field fields[] = {
        {0, 150001, 4}, {4, 0x55667788u, 4}, {8, 0x11223344u, 4}, {12, 9000, 4}, {24, 12, 4}, {36, 0x40, 4},
        {50, 321, 4},   {58, 55, 2},         {64, 0xFFFE, 2},     {66, 7, 2},    {72, 33, 2}, {76, 101, 2},
        {78, 2101, 2},  {80, 102, 2},        {82, 103, 2},        {84, 4, 2},    {86, 3, 2},  {138, 3600, 4},
        {142, 12, 4},   {146, 2, 4},         {150, 1, 4},
    };
    for (const Field& f : fields) {
        // Both reads widen to 32 bits before the comparison, so the negative job is listed as
        // 0xFFFE and not as a signed number. The offset is printed to tell which row failed.
        EXPECT_EQ(f.width == 4 ? U32At(bytes, f.offset) : U16At(bytes, f.offset), f.value) << f.offset;
    }
    // Four letters and 20 zeros fill the 24-byte name field, which ends where the attributes start
    // at 112.
    EXPECT_EQ(bytes.substr(88, 24), std::string("Tove") + std::string(20, '\0'));
    EXPECT_EQ(bytes.substr(112, 6), std::string("\x01\x02\x03\x04\x05\x06", 6));
    EXPECT_EQ(bytes[118], 5);
    EXPECT_EQ(bytes.substr(122, 16), std::string("velmora.gat") + std::string(5, '\0'));
    EXPECT_EQ(bytes[154], 1);

    CPacketReader reader(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    const CHARACTER_INFO back = CHARACTER_INFO::Read(reader);
    // Writing the read-back record again also covers fields the table leaves out, such as jobExp:
    // one that Read dropped would change the image.
    EXPECT_EQ(WriteOf(back), bytes);
    EXPECT_EQ(back.job, -2) << "16-bit values are signed";
    EXPECT_EQ(reader.FailedReads(), 0);
}

TEST(LoginRecords, TextsStopAtTheirFieldAndAShortRecordReadsZeros) {
    std::string bytes = WriteOf(Sample());
    // The field ends at 112, directly before the attributes, so a read that looked for a
    // terminator would run on into them. The map field likewise ends at 138, where deleteTime
    // begins.
    std::memset(bytes.data() + 88, 'n', 24);  // a name filling its field, no terminator
    std::memset(bytes.data() + 122, 'm', 16); // the same for the map
    CPacketReader full(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    const CHARACTER_INFO info = CHARACTER_INFO::Read(full);
    EXPECT_EQ(info.name, std::string(24, 'n'));
    EXPECT_EQ(info.lastMap, std::string(16, 'm'));

    // At 100 bytes the cut falls inside the name, which starts at 88. The id at 0 is still whole,
    // while the slot at 118 and the map at 122 lie past the end and must read as zero and empty.
    CPacketReader shortRecord(reinterpret_cast<const BYTE*>(bytes.data()), 100);
    const CHARACTER_INFO cut = CHARACTER_INFO::Read(shortRecord);
    EXPECT_EQ(cut.charId, 150001);
    EXPECT_EQ(cut.slot, 0);
    EXPECT_EQ(cut.lastMap, "");
    EXPECT_GT(shortRecord.FailedReads(), 0);
}

TEST(LoginRecords, AServerEntryReadsItsPortUnsignedAndItsAddressInOrder) {
    SServerEntry entry;
    entry.address = 0x0100007F; // 127.0.0.1
    // Above 32767 on purpose: read as a signed 16-bit value, 40000 would turn into -25536.
    entry.port = 40000;
    entry.name = "Brightling";
    entry.state = SServerEntry::kStateClosed;
    entry.property = SServerEntry::kPropertyNew;
    entry.domain = "tove.example";
    CByteWriter out;
    entry.Write(out);
    const std::string bytes = out.Data();
    ASSERT_EQ(bytes.size(), SServerEntry::kSize);
    EXPECT_EQ(U16At(bytes, 4), 40000);
    EXPECT_EQ(U16At(bytes, 28), 3);
    EXPECT_EQ(U16At(bytes, 30), 1);
    EXPECT_EQ(bytes.substr(32, 12), "tove.example");

    CPacketReader reader(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
    const SServerEntry back = SServerEntry::Read(reader);
    EXPECT_EQ(back.port, 40000);
    EXPECT_EQ(back.name, "Brightling");
    EXPECT_EQ(back.domain, "tove.example");
    EXPECT_EQ(back.AddressText(), "127.0.0.1");
}

TEST(LoginRecords, TheCurrentCharacterRecordHoldsTheSameFields) {
    // The record is a global, so it is reset before the test and again at the end to keep the
    // sample from reaching other tests. The checks between are all expectations, which do not
    // leave the function early.
    g_CharacterRecord = SCharacterRecord();
    StoreCurrentCharacter(Sample());
    EXPECT_EQ(g_CharacterRecord.slot, 5);
    EXPECT_EQ(g_CharacterRecord.sex, 1);
    // The slot is held twice, as a member and inside the raw bytes, and both copies must agree
    // after storing.
    EXPECT_EQ(g_CharacterRecord.bytes[SCharacterRecord::kSlotOffset], 5);
    EXPECT_EQ(WriteOf(CharacterFromRecord(g_CharacterRecord)), WriteOf(Sample()));
    g_CharacterRecord = SCharacterRecord();
}

} // namespace

// The login requests as byte images: fields, ciphers read back with the deciphering half,
// the digest orders, the client type table and the text fields' zero fill.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "modes/character_record.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_requests.h"
#include "net/block_cipher128.h"
#include "net/login_field_cipher.h"
#include "net/md5.h"
#include "platform/io/byte_reader.h"

namespace {

std::string Field(const std::string& packet, std::size_t offset, std::size_t size) {
    return packet.substr(offset, size);
}

// Cuts the text to the field and then fills with zeros: "secret" in 24 bytes becomes six letters
// and 18 zeros, while a text of 24 or more gets no terminator.
std::string Padded(const std::string& text, std::size_t size) {
    std::string field = text.substr(0, size);
    field.resize(size, '\0');
    return field;
}

TEST(LoginRequests, TheClientTypeFollowsServiceAndServerType) {
    struct Case {
        int service, server, type;
    };
    // The result depends on both numbers: service 2 gives 28 with server type 5 but 3 with server
    // type 3. Services 21 and -1 are expected to give 0.
    for (const Case& c :
         {Case{0, 1, 2}, Case{0, 0, 0}, Case{2, 5, 28}, Case{2, 3, 3}, Case{6, 5, 34}, Case{7, 1, 18}, Case{15, 5, 32},
          Case{17, 0, 30}, Case{18, 2, 31}, Case{20, 1, 36}, Case{21, 1, 0}, Case{-1, 0, 0}}) {
        EXPECT_EQ(GetClientType(c.service, c.server), c.type) << c.service << " " << c.server;
    }
}

TEST(LoginRequests, ThePlainLoginCarriesTheTextsWithZerosAfterThemAndAFullNameWithoutTerminator) {
    char password[64];
    // Filling the buffer first leaves 'x' after the terminator that strcpy writes at index 6.
    // Copying 24 raw bytes would put those into the packet, which the check on the password field
    // would catch.
    std::memset(password, 'x', sizeof(password));
    std::strcpy(password, "secret");
    const std::string name24(24, 'a');
    const std::string packet = BuildLogin(0x01020304, name24, password, 9, 1);
    // 2 bytes of packet id, 4 of version, 24 of name, 24 of password and 1 of client type make 55.
    ASSERT_EQ(packet.size(), 55u);
    EXPECT_EQ(Field(packet, 0, 6), std::string("\x64\x00\x04\x03\x02\x01", 6));
    EXPECT_EQ(Field(packet, 6, 24), name24);
    EXPECT_EQ(Field(packet, 30, 24), Padded("secret", 24)) << "nothing after the terminator leaves";
    EXPECT_EQ(static_cast<int>(packet[54]), 9);
}

TEST(LoginRequests, TheCipheredPasswordFieldsReadBackToThePassword) {
    const char* password = "hunter2";
    struct Case {
        int service;
        void (*decrypt)(const std::uint8_t*, std::uint8_t*);
    };
    // The lambda captures nothing, so it converts to the plain function pointer in Case while
    // fixing the AES length at 24.
    const auto aes = [](const std::uint8_t* in, std::uint8_t* out) { AesDecryptLoginField(in, out, 24); };
    // The service number selects the cipher: 7 must read back through AES and 4 through the
    // 24-byte login field cipher.
    for (const Case& c : {Case{7, aes}, Case{4, DecryptLoginField24}}) {
        const std::string packet = BuildLogin(1, "me", password, 0, c.service);
        std::uint8_t plain[24];
        c.decrypt(reinterpret_cast<const std::uint8_t*>(packet.data() + 30), plain);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), 24), Padded(password, 24)) << c.service;
        // The field must also differ from the padded clear text, so a password that left
        // unciphered fails here.
        EXPECT_NE(Field(packet, 30, 24), Padded(password, 24)) << c.service;
    }

    const std::string token = BuildLoginToken(7, "launcher", "pw", 25);
    ASSERT_EQ(token.size(), 56u);
    EXPECT_EQ(Field(token, 6, 16), Padded("launcher", 16));
    std::uint8_t plain[32];
    // The ciphered password follows the 16-byte name at 22 and takes 32 bytes, which puts the
    // client type at 54 and one zero byte at 55.
    DecryptLoginField32(reinterpret_cast<const std::uint8_t*>(token.data() + 22), plain);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(plain), 32), Padded("pw", 32));
    EXPECT_EQ(static_cast<int>(token[54]), 25);
    EXPECT_EQ(token[55], '\0');

    const std::string aesLogin = BuildLoginAes(1, "me", password, 2, "10.0.0.1", "0011223344ff\n", 1);
    ASSERT_EQ(aesLogin.size(), 85u);
    std::uint8_t aesPlain[24];
    AesDecryptLoginField(reinterpret_cast<const std::uint8_t*>(aesLogin.data() + 30), aesPlain, 24);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(aesPlain), 24), Padded(password, 24));
    EXPECT_EQ(Field(aesLogin, 55, 16), Padded("10.0.0.1", 16));
    // Twelve digits and the line break fill all 13 bytes of the field, so no zero follows before
    // the last byte at 84.
    EXPECT_EQ(Field(aesLogin, 71, 13), "0011223344ff\n");
    EXPECT_EQ(static_cast<int>(aesLogin[84]), 1);
}

TEST(LoginRequests, TheDigestTakesChallengeAndPasswordInTheOptionsOrder) {
    const std::string challenge = "\x01\x02\x03\x04";
    for (const bool passwordFirst : {false, true}) {
        std::uint8_t digest[16];
        LoginDigest(challenge, "pw", passwordFirst, digest);
        // The expected digest is computed directly with CMd5 over the joined input, so a swapped
        // order in LoginDigest gives a different result.
        const std::string input = passwordFirst ? "pw" + challenge : challenge + "pw";
        std::uint8_t expected[16];
        CMd5 md5;
        md5.Update(input.data(), static_cast<int>(input.size()));
        md5.Final(expected);
        EXPECT_EQ(std::memcmp(digest, expected, 16), 0) << passwordFirst;
        // Both forms keep the digest at 30 and the client type at 46. The alternative one is 13
        // bytes longer, 60 against 47, and those bytes come after the client type.
        for (const bool alternative : {false, true}) {
            const std::string packet = BuildLoginMd5(alternative, 5, "me", digest, 3);
            EXPECT_EQ(packet.size(), alternative ? 60u : 47u);
            EXPECT_EQ(Field(packet, 30, 16), std::string(reinterpret_cast<char*>(expected), 16));
            EXPECT_EQ(static_cast<int>(packet[46]), 3);
        }
    }
}

// The prefix adds three bytes: 20 become 23 and pass, while 21 would become 24 and are refused.
// The limit is thus stricter than for the plain login, which accepts a name filling all 24 bytes.
TEST(LoginRequests, APrefixedNameOfTwentyFourBytesIsRefused) {
    std::string out;
    EXPECT_TRUE(PrefixedAccountName(std::string(20, 'n'), out));
    EXPECT_EQ(out.size(), 23u);
    EXPECT_FALSE(PrefixedAccountName(std::string(21, 'n'), out));
}

TEST(LoginRequests, CharacterRequestsTakeTheirFieldsFromTheRecord) {
    // Bytes 2 and 3 hold the length of the whole packet: 8 with no text, 13 with the five letters
    // below, which are sent without a terminator. The explicit 8 is needed because the literal
    // contains a zero byte that would otherwise end the string.
    EXPECT_EQ(BuildDeleteChar(0x11223344, ""), std::string("\x8F\x09\x08\x00\x44\x33\x22\x11", 8));
    const std::string withText = BuildDeleteChar(7, "a@b.c");
    EXPECT_EQ(withText.size(), 13u);
    EXPECT_EQ(static_cast<int>(withText[2]), 13);
    EXPECT_EQ(Field(withText, 8, 5), "a@b.c");

    SCharacterRecord record;
    // The raw bytes use the offsets of the character record's wire form, so the name sits at 88.
    // No terminator is copied; the zeros expected after it rely on a fresh record being zeroed.
    std::memcpy(record.bytes + 88, "Newbie", 6);
    record.bytes[SCharacterRecord::kSlotOffset] = 4;
    record.bytes[84] = 2;    // head palette
    record.bytes[66] = 17;   // head style
    record.bytes[64] = 0xFF; // job -1 as a signed 16-bit value
    record.bytes[65] = 0xFF;
    record.sex = 1;
    const std::string make = BuildMakeChar(record);
    ASSERT_EQ(make.size(), 36u);
    EXPECT_EQ(Field(make, 2, 24), Padded("Newbie", 24));
    EXPECT_EQ(static_cast<int>(make[26]), 4);
    EXPECT_EQ(Field(make, 27, 4), std::string("\x02\x00\x11\x00", 4));
    // Zero-extending the job would give FF FF 00 00 here instead.
    EXPECT_EQ(Field(make, 31, 4), std::string("\xFF\xFF\xFF\xFF", 4)) << "the job is widened with its sign";
    EXPECT_EQ(static_cast<int>(make[35]), 1);

    EXPECT_EQ(BuildSelectZone(3, 9), std::string("\x41\x08\x03\x09", 4));
    EXPECT_EQ(BuildKeepAlive(0x0A0B0C0D), std::string("\x87\x01\x0D\x0C\x0B\x0A", 6));
    EXPECT_EQ(BuildEnterMapServer(1, 2, 3, 4, 1).size(), 19u);
    // Only the packet's size is checked, so the contents of these 16 bytes do not matter.
    const std::uint8_t machine[16] = {};
    EXPECT_EQ(BuildEnterCharServer(1, 2, 3, 0, machine).size(), 37u);
}

TEST(LoginRequests, TheSecondPasswordFieldsDecipherToTheirNumbersUnderTheServersSchedule) {
    // A server sets the key up with the length 32, which reads no key word: any key serves.
    // Set first, the schedule is the fields' whether or not an earlier field set it already.
    const std::uint32_t serverKey[8] = {0xDEADBEEF, 1, 2, 3, 4, 5, 6, 7};
    BlockCipher128SetKey(serverKey, 32);
    const std::string packet = BuildSecondPassword(2, 1234, -1);
    // Two bytes of packet id and two for the first argument precede two 16-byte cipher blocks at 4
    // and 20.
    ASSERT_EQ(packet.size(), 36u);
    EXPECT_EQ(Field(packet, 0, 4), std::string("\x3B\x02\x02\x00", 4));
    for (const auto& [offset, number] : {std::pair<int, std::int32_t>{4, 1234}, {20, -1}}) {
        std::uint32_t block[4];
        CByteReader reader(reinterpret_cast<const std::uint8_t*>(packet.data() + offset), 16);
        // The words are read through the byte reader rather than by casting the packet pointer,
        // which also avoids any alignment demand at these offsets.
        for (std::uint32_t& word : block) {
            reader.U32(word);
        }
        std::uint32_t plain[4];
        BlockCipher128Decrypt(block, plain);
        EXPECT_EQ(static_cast<std::int32_t>(plain[0]), number);
        // Each number fills only the first word of its block. The OR is zero only if the other
        // three words are, so -1 must not spread its sign into the second word.
        EXPECT_EQ(plain[1] | plain[2] | plain[3], 0u);
    }
}

} // namespace

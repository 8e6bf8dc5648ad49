/*
 * Builds the client's requests to the login, character and map servers as byte strings and sends
 * them. A builder writes the 16-bit packet id first and then the fields in wire order; it sends
 * nothing itself. SendLoginPacket reads the id back from the first two bytes, checks the size
 * against the packet length table and passes the packet to the connection. A changed field width
 * therefore has to agree with that table, or the packet is refused. The helpers at the end supply
 * the machine's addresses for some of the requests.
 */
#include "modes/login/login_requests.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "locale/client_info.h"
#include "modes/character_record.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_records.h"
#include "net/connection.h"
#include "net/login_field_cipher.h"
#include "net/md5.h"
#include "net/packet_length_table.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/adapter_address.h"
#include "platform/win32/host_address.h"

namespace {

// Rows by service type 0 to 20: server type 1, server type 5, any other.
constexpr int kClientTypes[21][3] = {
    {2, 0, 0},    {14, 0, 1},   {9, 28, 3},  {4, 0, 4},   {5, 0, 5},   {7, 29, 7},  {13, 34, 12},
    {18, 27, 15}, {16, 0, 16},  {17, 0, 17}, {20, 0, 20}, {21, 0, 21}, {22, 0, 22}, {23, 0, 23},
    {25, 0, 25},  {33, 32, 26}, {2, 0, 0},   {2, 0, 30},  {2, 0, 31},  {35, 0, 35}, {36, 0, 36},
};

constexpr char kAccountPrefix[] = "wn_";
// Width of the account, password and character-name fields, except in the token request, which has
// its own sizes.
constexpr std::size_t kNameField = 24;

// The text, then zeros up to the field's size; a text as long as the field fills it.
void TextField(CByteWriter& packet, const char* text, std::size_t size) {
    // strnlen stops at the field's size, so a longer text is cut and the field keeps its width. A
    // null text gives a field of zeros.
    const std::size_t length = text != nullptr ? strnlen(text, size) : 0;
    packet.Bytes(text, length);
    for (std::size_t i = length; i < size; ++i) {
        packet.U8(0);
    }
}

void TextField(CByteWriter& packet, const std::string& text, std::size_t size) {
    TextField(packet, text.c_str(), size);
}

// The first `size` bytes of the text with zeros after it.
void CopyField(const char* text, std::uint8_t* out, std::size_t size) {
    // Clearing first gives the bytes after a short password a fixed value before the whole block
    // is encrypted. A text of full length leaves no closing zero, so the block must be handled by
    // size.
    std::memset(out, 0, size);
    if (text != nullptr) {
        std::memcpy(out, text, strnlen(text, size));
    }
}

// A request that is its id and one 32-bit value.
std::string IdWithInt32(std::uint16_t id, std::int32_t value) {
    CByteWriter packet;
    packet.U16(id);
    packet.I32(value);
    return packet.Data();
}

} // namespace

// The table has rows for 0 to 20, and other service types give 0. For service type 5, server type
// 1 gives 7, server type 5 gives 29 and any other gives 7.
int GetClientType(int serviceType, int serverType) {
    if (serviceType < 0 || serviceType > 20) {
        return 0;
    }
    const int column = serverType == 1 ? 0 : serverType == 5 ? 1 : 2;
    return kClientTypes[serviceType][column];
}

// False when the prefixed name would leave no room for a closing zero in the 24-byte field. The
// output is written in either case, so callers must look at the result before using it.
bool PrefixedAccountName(const std::string& name, std::string& out) {
    out = std::string(kAccountPrefix) + name;
    return out.size() < kNameField;
}

std::string BuildLogin(std::uint32_t version, const std::string& account, const char* password, int clientType,
                       int serviceType) {
    std::uint8_t plain[kNameField];
    CopyField(password, plain, sizeof(plain));
    std::uint8_t field[kNameField];
    // The service type decides how the 24 password bytes are sent: 7 uses AES, 4 the 24-byte
    // cipher, and the others send the block as it is. The field has the same width in all three,
    // so the packet is 2 + 4 + 24 + 24 + 1 = 55 bytes.
    if (serviceType == 7) {
        AesEncryptLoginField(plain, field, kNameField);
    } else if (serviceType == 4) {
        EncryptLoginField24(plain, field);
    } else {
        std::memcpy(field, plain, sizeof(field));
    }
    CByteWriter packet;
    packet.U16(0x64);
    packet.U32(version);
    TextField(packet, account, kNameField);
    packet.Bytes(field, sizeof(field));
    packet.U8(static_cast<std::uint8_t>(clientType));
    std::memset(plain, 0, sizeof(plain));
    return packet.Data();
}

std::string BuildLoginAes(std::uint32_t version, const std::string& account, const char* password, int clientType,
                          const std::string& hostAddress, const std::string& adapterAddress, int accountType) {
    std::uint8_t plain[kNameField];
    CopyField(password, plain, sizeof(plain));
    std::uint8_t field[kNameField];
    AesEncryptLoginField(plain, field, kNameField);
    std::memset(plain, 0, sizeof(plain));
    CByteWriter packet;
    packet.U16(0x2B0);
    packet.U32(version);
    TextField(packet, account, kNameField);
    packet.Bytes(field, sizeof(field));
    packet.U8(static_cast<std::uint8_t>(clientType));
    TextField(packet, hostAddress, 16);
    // Cutting and then resizing gives exactly 13 bytes, with zeros added to a shorter text, so the
    // account type after it keeps its place.
    std::string adapter = adapterAddress.substr(0, 13);
    adapter.resize(13, '\0');
    packet.Bytes(adapter);
    packet.U8(static_cast<std::uint8_t>(accountType));
    return packet.Data();
}

std::string BuildChallengeRequest() {
    CByteWriter packet;
    packet.U16(0x1DB);
    return packet.Data();
}

// Both forms share their first 2 + 4 + 24 + 16 + 1 = 47 bytes. The alternative one has its own id
// and 13 zero bytes more, 60 in all.
std::string BuildLoginMd5(bool alternative, std::uint32_t version, const std::string& account,
                          const std::uint8_t digest[16], int clientType) {
    CByteWriter packet;
    packet.U16(alternative ? 0x27C : 0x1DD);
    packet.U32(version);
    TextField(packet, account, kNameField);
    packet.Bytes(digest, 16);
    packet.U8(static_cast<std::uint8_t>(clientType));
    if (alternative) {
        for (int i = 0; i < 13; ++i) {
            packet.U8(0);
        }
    }
    return packet.Data();
}

// The same two inputs give a different digest in the other order, so passwordFirst has to match
// what the server computes. A null password counts as an empty one.
void LoginDigest(const std::string& challenge, const char* password, bool passwordFirst, std::uint8_t digest[16]) {
    const int passwordLength = password != nullptr ? static_cast<int>(std::strlen(password)) : 0;
    CMd5 md5;
    if (passwordFirst) {
        md5.Update(password, passwordLength);
        md5.Update(challenge.data(), static_cast<int>(challenge.size()));
    } else {
        md5.Update(challenge.data(), static_cast<int>(challenge.size()));
        md5.Update(password, passwordLength);
    }
    md5.Final(digest);
}

// Here the account field has 16 bytes and the password block 32, unlike the 24 of the other
// logins. A longer account is cut to 16.
std::string BuildLoginToken(std::uint32_t version, const std::string& account, const std::string& password,
                            int clientType) {
    std::uint8_t plain[32];
    CopyField(password.c_str(), plain, sizeof(plain));
    std::uint8_t field[32];
    EncryptLoginField32(plain, field);
    std::memset(plain, 0, sizeof(plain));
    CByteWriter packet;
    packet.U16(0xB01);
    packet.U32(version);
    TextField(packet, account, 16);
    packet.Bytes(field, sizeof(field));
    packet.U8(static_cast<std::uint8_t>(clientType));
    packet.U8(0);
    return packet.Data();
}

// The integrity value vouches for the build: the digest of the product name and the
// client version.
std::string BuildClientDigest() {
    // The digest covers the product name, a colon and the decimal version, so a change to any of
    // them changes the value sent.
    const std::string text = std::string(kClientProductName) + ":" + std::to_string(g_clientInfo.ClientVersion);
    std::uint8_t digest[16];
    CMd5 md5;
    md5.Update(text.data(), static_cast<int>(text.size()));
    md5.Final(digest);
    CByteWriter packet;
    packet.U16(0x204);
    packet.Bytes(digest, sizeof(digest));
    return packet.Data();
}

std::string BuildEnterCharServer(std::int32_t accountId, std::int32_t loginId1, std::int32_t loginId2, int sex,
                                 const std::uint8_t machine[16]) {
    CByteWriter packet;
    packet.U16(0x275);
    packet.I32(accountId);
    packet.I32(loginId1);
    packet.I32(loginId2);
    packet.U16(0);
    packet.U8(static_cast<std::uint8_t>(sex));
    packet.Bytes(machine, 16);
    packet.U32(0);
    return packet.Data();
}

std::string BuildSelectChar(int slot) {
    CByteWriter packet;
    packet.U16(0x66);
    packet.U8(static_cast<std::uint8_t>(slot));
    return packet.Data();
}

std::string BuildMakeChar(const SCharacterRecord& record) {
    const CHARACTER_INFO info = CharacterFromRecord(record);
    CByteWriter packet;
    packet.U16(0xA39);
    TextField(packet, info.name, kNameField);
    packet.U8(info.slot);
    // Palette and style go out as 16 bits, but the job is widened to 32, giving 2 + 24 + 1 + 2 + 2
    // + 4 + 1 = 36 bytes.
    packet.I16(info.headPalette);
    packet.I16(info.headStyle);
    packet.I32(info.job);
    packet.U8(info.sex);
    return packet.Data();
}

std::string BuildDeleteChar(std::int32_t charId, const char* confirmText) {
    // At most 127 bytes of the text are sent, without a closing zero; the length field tells where
    // it ends. The 8 stands for id, length and character id (2 + 2 + 4), so a text of 10
    // characters gives 18.
    const std::size_t length = confirmText != nullptr ? strnlen(confirmText, 127) : 0;
    CByteWriter packet;
    packet.U16(0x98F);
    packet.U16(static_cast<std::uint16_t>(8 + length));
    packet.I32(charId);
    packet.Bytes(confirmText, length);
    return packet.Data();
}

std::string BuildSelectZone(int slot, std::uint32_t zoneIndex) {
    CByteWriter packet;
    packet.U16(0x841);
    packet.U8(static_cast<std::uint8_t>(slot));
    // The index is sent as one byte, so only its lowest 8 bits reach the server.
    packet.U8(static_cast<std::uint8_t>(zoneIndex));
    return packet.Data();
}

std::string BuildKeepAlive(std::int32_t accountId) { return IdWithInt32(0x187, accountId); }

std::string BuildCharPageRequest() {
    CByteWriter packet;
    packet.U16(0x9A1);
    return packet.Data();
}

std::string BuildLoginConfirm() {
    CByteWriter packet;
    packet.U16(0x1BF);
    packet.U8(1);
    return packet.Data();
}

std::string BuildDeleteReserve(std::int32_t charId) { return IdWithInt32(0x827, charId); }

std::string BuildDeleteReserveCancel(std::int32_t charId) { return IdWithInt32(0x82B, charId); }

std::string BuildMoveCharSlot(int from, int to, std::int32_t moveCount) {
    CByteWriter packet;
    packet.U16(0x8D4);
    packet.U16(static_cast<std::uint16_t>(from));
    packet.U16(static_cast<std::uint16_t>(to));
    // Only the lower 16 bits are sent: a count of 65537 goes out as 1.
    packet.U16(static_cast<std::uint16_t>(moveCount & 0xFFFF));
    return packet.Data();
}

std::string BuildRenameConfirm(std::int32_t charId) {
    CByteWriter packet;
    packet.U16(0x28F);
    packet.I32(charId);
    return packet.Data();
}

std::string BuildEnterMapServer(std::int32_t accountId, std::int32_t charId, std::int32_t loginId1, std::uint32_t clock,
                                int sex) {
    CByteWriter packet;
    packet.U16(0x436);
    packet.I32(accountId);
    packet.I32(charId);
    packet.I32(loginId1);
    packet.U32(clock);
    packet.U8(static_cast<std::uint8_t>(sex));
    return packet.Data();
}

// Both values are encrypted into 16-byte fields of their own, so the packet has 2 + 2 + 16 + 16 =
// 36 bytes whatever the request type.
std::string BuildSecondPassword(int requestType, std::int32_t first, std::int32_t second) {
    std::uint8_t firstField[16];
    std::uint8_t secondField[16];
    CGameMode::EncryptPasswordField(first, firstField);
    CGameMode::EncryptPasswordField(second, secondField);
    CByteWriter packet;
    packet.U16(0x23B);
    packet.U16(static_cast<std::uint16_t>(requestType));
    packet.Bytes(firstField, sizeof(firstField));
    packet.Bytes(secondField, sizeof(secondField));
    return packet.Data();
}

std::string HostAddressText() {
    std::vector<std::uint32_t> addresses;
    // A failed lookup and an empty result both give the fixed text, so the login request still has
    // an address to carry.
    if (!platform::GetHostAddresses(addresses) || addresses.empty()) {
        return "111.111.111.111";
    }
    const std::uint32_t a = addresses.front();
    char text[16];
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", a & 0xFF, (a >> 8) & 0xFF, (a >> 16) & 0xFF, (a >> 24) & 0xFF);
    return text;
}

std::string AdapterAddressText() {
    std::uint8_t address[6];
    if (!platform::GetAdapterAddress(address)) {
        // The explicit length keeps the zero written inside the literal. Without it the string
        // would end after 12 characters, and callers count on 13.
        return std::string("111111111111\0", 13);
    }
    // Twelve hex digits, a line feed and snprintf's closing zero. The line feed is part of the 13
    // bytes returned, the zero is not.
    char text[14];
    std::snprintf(text, sizeof(text), "%02x%02x%02x%02x%02x%02x\n", address[0], address[1], address[2], address[3],
                  address[4], address[5]);
    return std::string(text, 13);
}

void MachineValue(std::uint8_t out[16]) {
    std::memset(out, 0, 16);
    const std::string text = AdapterAddressText();
    // Takes the 12 digits without the byte after them, so the last four bytes of the value stay
    // zero.
    std::memcpy(out, text.data(), 12);
}

bool SendLoginPacket(std::string packet) {
    if (packet.size() < 2) {
        return false;
    }
    // The id is stored with its low byte first: bytes 0x64 and 0x00 give 0x64. The casts come
    // first because a plain char of 0x80 or more could be negative and spoil the upper bits.
    const int id = static_cast<std::uint8_t>(packet[0]) | static_cast<std::uint8_t>(packet[1]) << 8;
    const std::pair<int, int> info = g_packetLengthTable.GetLengthInfo(id);
    // When the table's first value is 0, the packet's own size is used. Otherwise the size must
    // equal what GetPacketSize gives for the id, and a mismatch returns false with nothing sent.
    const int length = info.first == 0 ? static_cast<int>(packet.size()) : CConnection::GetPacketSize(id);
    if (length <= 0 || static_cast<std::size_t>(length) != packet.size()) {
        return false;
    }
    const bool sent = GetConnection().Send(length, reinterpret_cast<std::uint8_t*>(packet.data()));
    // The packet may hold a password, so the buffer is overwritten, but only after Send has
    // returned, because Send works on this same memory.
    std::memset(packet.data(), 0, packet.size());
    return sent;
}

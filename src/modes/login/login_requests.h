// The packets the login mode sends, built field by field: the login request in its
// forms, the entry packets of the character and map servers, the character requests, the
// keep-alive and the second password. Each builder gives the whole packet; text fields
// hold the text and zeros after it (a text as long as its field fills it without
// terminator).
#pragma once

#include <cstdint>
#include <string>

struct SCharacterRecord;

// The client type byte of the login requests.
int GetClientType(int serviceType, int serverType);

// The account name of an edition with a name prefix; false when it would not fit 23 bytes.
bool PrefixedAccountName(const std::string& name, std::string& out);

std::string BuildLogin(std::uint32_t version, const std::string& account, const char* password, int clientType,
                       int serviceType);
std::string BuildLoginAes(std::uint32_t version, const std::string& account, const char* password, int clientType,
                          const std::string& hostAddress, const std::string& adapterAddress, int accountType);
std::string BuildChallengeRequest();
// 0x1DD, or 0x27C when `alternative`.
std::string BuildLoginMd5(bool alternative, std::uint32_t version, const std::string& account,
                          const std::uint8_t digest[16], int clientType);
// The digest of the challenge and the password (the password first when `passwordFirst`).
void LoginDigest(const std::string& challenge, const char* password, bool passwordFirst, std::uint8_t digest[16]);
std::string BuildLoginToken(std::uint32_t version, const std::string& account, const std::string& password,
                            int clientType);
std::string BuildClientDigest();
std::string BuildEnterCharServer(std::int32_t accountId, std::int32_t loginId1, std::int32_t loginId2, int sex,
                                 const std::uint8_t machine[16]);
std::string BuildSelectChar(int slot);
std::string BuildMakeChar(const SCharacterRecord& record);
std::string BuildDeleteChar(std::int32_t charId, const char* confirmText);
std::string BuildSelectZone(int slot, std::uint32_t zoneIndex);
std::string BuildKeepAlive(std::int32_t accountId);
std::string BuildCharPageRequest();
std::string BuildLoginConfirm();
std::string BuildRenameConfirm(std::int32_t charId);
// The deletion reservation of a character and its cancel.
std::string BuildDeleteReserve(std::int32_t charId);
std::string BuildDeleteReserveCancel(std::int32_t charId);
// A character from one slot to another, with the low half of its slot-move count.
std::string BuildMoveCharSlot(int from, int to, std::int32_t moveCount);
std::string BuildEnterMapServer(std::int32_t accountId, std::int32_t charId, std::int32_t loginId1, std::uint32_t clock,
                                int sex);
std::string BuildSecondPassword(int requestType, std::int32_t first, std::int32_t second);

// This host's address as dotted text, or "111.111.111.111".
std::string HostAddressText();
// The first adapter's address as 12 hexadecimal digits and a line break, or
// "111111111111" and a zero byte.
std::string AdapterAddressText();
// The 16-byte machine value of the character-server entry.
void MachineValue(std::uint8_t out[16]);

// Hands a built packet to the connection; the length is the packet table's unless the
// packet is variable. False when the table does not agree with the packet.
bool SendLoginPacket(std::string packet);

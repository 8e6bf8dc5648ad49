// The mail system singleton: the player's three mail boxes as the mail packets fill them,
// and the few values the mail windows share. It sends and draws nothing itself.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

class CByteWriter;

// One mail as the mail lists and its contents describe it.
struct SMailHeader {
    static constexpr int kMaxItems = 5;
    static constexpr std::size_t kItemEntrySize = 59;
    static constexpr std::size_t kSenderLength = 24;

    std::uint8_t read = 0;        // 1 once the contents arrived
    std::uint8_t attachFlags = 0; // 2: an amount, 4: items (each removed once taken)
    std::string sender;
    std::uint32_t expireTime = 0; // seconds since 1970
    std::string title;
    std::string text;
    std::uint8_t itemCount = 0;
    std::array<std::array<std::uint8_t, kItemEntrySize>, kMaxItems> items{}; // as received
    std::uint64_t amount = 0;
    std::uint8_t deleted = 0; // 1 once the server confirmed the deletion

    bool HasAttachments() const { return (attachFlags & 6) != 0; }
};

// The mail windows' name for one letter.
using STsdexMail = SMailHeader;

class CTsdexSystemMgr {
public:
    static constexpr int kMailTypeCount = 3;
    using MailMap = std::map<std::uint64_t, SMailHeader>;

    CTsdexSystemMgr();
    virtual ~CTsdexSystemMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CTsdexSystemMgr* GetInstance();

    bool IsOk() const { return m_valid; }

    // The mails of a type (0 to 2); null for any other type.
    MailMap* GetMails(int type);
    // The mail windows' name for a box.
    MailMap* GetBox(int box) { return GetMails(box); }
    // The mail of that type and id, or null.
    SMailHeader* FindMail(int type, std::uint64_t mailId);

    // Empties the boxes and forgets the open mail and box; the count and the loaded flag stay.
    void Reset();
    // Erases every letter whose deletion the server confirmed.
    void PurgeDeleted();
    // The largest id of a box, 0 when it is empty.
    std::uint64_t LargestId(int box) const;
    // The list request of the id (open or refresh): the largest ids of box 0, 2 and 1.
    void WriteListRequest(CByteWriter& w) const;

    std::uint64_t m_openMailId = 0;
    std::uint8_t m_openMailType = 0;
    std::uint8_t m_listComplete = 0;
    MailMap m_mails[kMailTypeCount];

    // Value 2 of the last start of status 824.
    std::uint32_t m_status824Value = 0;

private:
    bool m_valid = false;
};

// Name cards of the actors on the current map: name, party, guild, guild position, title
// and group. Readers are answered at once from what the holder has; a card that has not
// fully arrived is asked for by actor id, one request packet per frame.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "actors/name_request_queue.h"

class CActorNameCard {
public:
    CActorNameCard() = default;
    CActorNameCard(const CActorNameCard&) = default;
    CActorNameCard& operator=(const CActorNameCard&) = default;
    virtual ~CActorNameCard() = default;

    // Empties the six texts and the group number; the resolved flag stays.
    void Clear();

    void SetName(const std::string& text) { name = text; }
    void SetPartyName(const std::string& text) { partyName = text; }
    void SetGuildName(const std::string& text) { guildName = text; }
    void SetGuildPositionName(const std::string& text) { guildPositionName = text; }
    void SetTitleName(const std::string& text) { titleName = text; }
    void SetGroup(const std::string& text, std::uint32_t id) {
        groupName = text;
        groupId = id;
    }
    bool IsResolved() const { return isResolved; }
    void SetResolved(bool flag) { isResolved = flag; }

    std::string name;
    std::string partyName;
    std::string guildName;
    std::string guildPositionName;
    std::string titleName;
    std::string groupName;
    std::uint32_t groupId = 0; // 0: none
    bool isResolved = false;   // a full card arrived
};

class CActorNameCardHolder {
public:
    static constexpr std::uint16_t kNameRequestPacket = 0x368;

    CActorNameCardHolder() = default;
    virtual ~CActorNameCardHolder() = default;

    // Each finds the card of the id or makes a new one first.
    void SetName(std::uint32_t id, const std::string& text);
    // Copies the six texts and the group number; the card is resolved from then on.
    void SetNameCard(std::uint32_t id, const CActorNameCard& card);
    void SetTitleName(std::uint32_t id, const std::string& text);

    // The resolved card; otherwise the id is asked for and the shared empty card answers.
    const CActorNameCard& GetNameCard(std::uint32_t id);
    // The card's name, making an empty card for an id without one (nothing is asked for).
    std::string GetName(std::uint32_t id);
    bool HasNameCard(std::uint32_t id) const { return cards.count(id) != 0; }
    void EraseNameCard(std::uint32_t id) { cards.erase(id); }
    // Forgets every card and every waiting and sent request.
    void Clear();
    // The smallest id whose card has exactly this name; 0 when none has.
    std::uint32_t FindIdByName(const std::string& text) const;

    void RequestName(std::uint32_t id) { m_requests.RequestName(id); }
    // Once per frame: sends at most one request for a card that is not resolved.
    void Update();

    // A byte image of the ids, names, parties, guilds and guild positions; 0 and `bytes`
    // untouched when there are no cards, else the number of cards.
    int SaveToBuffer(std::vector<std::uint8_t>& bytes) const;
    // Replaces the cards with those of an image (unresolved, without titles or groups);
    // a card that runs past the end of the bytes and everything after it are left out.
    // Returns the number of cards held afterwards; 0 and no change for an empty buffer.
    int LoadFromBuffer(const std::vector<std::uint8_t>& bytes);

    std::size_t GetCardCount() const { return cards.size(); }
    const CNameRequestQueue& GetRequests() const { return m_requests; }

private:
    CActorNameCard& FindOrCreate(std::uint32_t id) { return cards[id]; }

    std::map<std::uint32_t, CActorNameCard> cards;
    CNameRequestQueue m_requests;
};

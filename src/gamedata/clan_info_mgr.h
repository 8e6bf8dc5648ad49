// The clan store: what the server last said about the player's clan. The clan packets
// fill and clear it; the clan window, the window manager and the chat input read it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CClanInfoMgr {
public:
    // Longest texts kept, in bytes.
    static constexpr std::size_t kNameLength = 23;    // clan, second and relation names
    static constexpr std::size_t kMapNameLength = 15; // such as "lakeside.gat"

    // Another clan named by the clan-information packet.
    struct lcRelation {
        std::int32_t kind; // 0: the packet's first list, 1: its second list
        std::string name;

        bool operator==(const lcRelation&) const = default;
    };

    CClanInfoMgr();
    ~CClanInfoMgr();

    // False when the instance exists already or could not be made.
    static bool CreateInstance();
    // Deletes the instance, if any, and clears the pointer.
    static void DestroyInstance();
    static CClanInfoMgr* GetInstance();

    // No clan: empty texts, numbers 0, no relations. The valid flag stays.
    void Reset();

    // The clan-information packet: starts from a reset, then takes every field. Texts are
    // the packet's fixed fields, read up to their first zero byte and cut to their length.
    void SetClanInfo(std::int32_t clanId, std::string_view clanName, std::string_view secondName,
                     std::string_view mapName, const std::vector<std::string_view>& firstList,
                     const std::vector<std::string_view>& secondList);

    bool IsOk() const { return m_valid; }

    bool m_valid = false;
    std::string m_clanName;
    std::string m_secondName;
    std::int32_t m_shownNumber = 0; // the clan window sets 1 when it opens for a member
    std::int32_t m_onlineMembers = 0;
    std::string m_mapName;
    std::int32_t m_clanId = 0;
    bool m_inClan = false;
    std::vector<lcRelation> m_relations; // kind 0 first, then kind 1, each in packet order
};

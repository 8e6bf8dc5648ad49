/*
 * Keeps one clan record behind a pointer that CreateInstance sets and DestroyInstance clears, so
 * GetInstance answers null outside that span. SetClanInfo rebuilds the record from scratch and
 * cuts its texts with CopyGuildText, the helper the guild store uses too.
 */
#include "gamedata/clan_info_mgr.h"

#include "foundation/singleton_instance.h"
#include "gamedata/guild_info_store.h"

namespace {

CClanInfoMgr* g_instance = nullptr;

} // namespace

CClanInfoMgr::CClanInfoMgr() {
    Reset();
    // Reset does not touch this flag, so it is set apart from the rest.
    m_valid = true;
}

CClanInfoMgr::~CClanInfoMgr() = default;

bool CClanInfoMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CClanInfoMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CClanInfoMgr* CClanInfoMgr::GetInstance() { return g_instance; }

void CClanInfoMgr::Reset() {
    m_clanName.clear();
    m_secondName.clear();
    m_mapName.clear();
    m_shownNumber = 0;
    m_onlineMembers = 0;
    m_clanId = 0;
    m_inClan = false;
    m_relations.clear();
}

void CClanInfoMgr::SetClanInfo(std::int32_t clanId, std::string_view clanName, std::string_view secondName,
                               std::string_view mapName, const std::vector<std::string_view>& firstList,
                               const std::vector<std::string_view>& secondList) {
    // The relations are appended below; without this a second packet would add to the first one's
    // list.
    Reset();
    m_inClan = true;
    m_clanId = clanId;
    CopyGuildText(m_clanName, clanName, kNameLength);
    CopyGuildText(m_secondName, secondName, kNameLength);
    CopyGuildText(m_mapName, mapName, kMapNameLength);
    std::int32_t kind = 0;
    // Two names in the first list and one in the second give the kinds 0, 0, 1.
    for (const std::vector<std::string_view>* list : {&firstList, &secondList}) {
        for (std::string_view field : *list) {
            lcRelation relation{kind, {}};
            CopyGuildText(relation.name, field, kNameLength);
            m_relations.push_back(std::move(relation));
        }
        ++kind;
    }
}

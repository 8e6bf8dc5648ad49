#include "actors/player_name_dictionary.h"

#include "foundation/singleton_instance.h"
#include "locale/msg_str.h"

namespace {

CPlayerNameDictionary* g_instance = nullptr;

constexpr int kMsgNameNotKnown = 581;

} // namespace

CPlayerNameDictionary::CPlayerNameDictionary() : m_isValid(true) {}

CPlayerNameDictionary::~CPlayerNameDictionary() = default;

bool CPlayerNameDictionary::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CPlayerNameDictionary::DestroyInstance() { DestroySingletonInstance(g_instance); }

CPlayerNameDictionary* CPlayerNameDictionary::GetInstance() { return g_instance; }

void CPlayerNameDictionary::Insert(int id, const std::string& name) { m_names[id] = name; }

std::string CPlayerNameDictionary::GetName(int id) const {
    auto it = m_names.find(id);
    return it != m_names.end() ? it->second : std::string(MsgStr(kMsgNameNotKnown));
}

std::string GetPlayerName(int id) { return g_instance != nullptr ? g_instance->GetName(id) : std::string(); }

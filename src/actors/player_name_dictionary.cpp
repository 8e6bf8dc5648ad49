#include "actors/player_name_dictionary.h"

#include "foundation/singleton_instance.h"

namespace {

CPlayerNameDictionary* g_instance = nullptr;

} // namespace

CPlayerNameDictionary::CPlayerNameDictionary() : m_isValid(true) {}

CPlayerNameDictionary::~CPlayerNameDictionary() = default;

bool CPlayerNameDictionary::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CPlayerNameDictionary::DestroyInstance() { DestroySingletonInstance(g_instance); }

CPlayerNameDictionary* CPlayerNameDictionary::GetInstance() { return g_instance; }

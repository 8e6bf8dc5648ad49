#include "ui/windows/social/tsdex_system_mgr.h"

#include "foundation/singleton_instance.h"

namespace {

CTsdexSystemMgr* g_instance = nullptr;

} // namespace

CTsdexSystemMgr::CTsdexSystemMgr() : m_valid(true) {}

CTsdexSystemMgr::~CTsdexSystemMgr() = default;

bool CTsdexSystemMgr::CreateInstance() { return CreateSingletonInstance(g_instance); }

void CTsdexSystemMgr::DestroyInstance() { DestroySingletonInstance(g_instance); }

CTsdexSystemMgr* CTsdexSystemMgr::GetInstance() { return g_instance; }

CTsdexSystemMgr::MailMap* CTsdexSystemMgr::GetMails(int type) {
    return type >= 0 && type < kMailTypeCount ? &m_mails[type] : nullptr;
}

SMailHeader* CTsdexSystemMgr::FindMail(int type, std::uint64_t mailId) {
    MailMap* mails = GetMails(type);
    if (mails == nullptr) {
        return nullptr;
    }
    auto found = mails->find(mailId);
    return found != mails->end() ? &found->second : nullptr;
}

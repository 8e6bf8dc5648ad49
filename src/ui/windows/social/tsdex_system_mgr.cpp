/*
 * Keeps the mail boxes as maps ordered by mail id behind one global instance. GetMails does the
 * range check that FindMail relies on, so a bad type gives null instead of an access outside the
 * array. GetInstance returns null before CreateInstance and after DestroyInstance.
 */
#include "ui/windows/social/tsdex_system_mgr.h"

#include "foundation/singleton_instance.h"
#include "platform/io/byte_writer.h"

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
    // The pointer leads into the map and dies when the mail is erased, by PurgeDeleted or Reset
    // for example.
    return found != mails->end() ? &found->second : nullptr;
}

void CTsdexSystemMgr::Reset() {
    for (MailMap& box : m_mails) {
        box.clear();
    }
    m_openMailId = 0;
    m_openMailType = 0;
}

void CTsdexSystemMgr::PurgeDeleted() {
    for (MailMap& box : m_mails) {
        std::erase_if(box, [](const auto& entry) { return entry.second.deleted == 1; });
    }
}

std::uint64_t CTsdexSystemMgr::LargestId(int box) const {
    if (box < 0 || box >= kMailTypeCount || m_mails[box].empty()) {
        return 0;
    }
    // The map is sorted by id, so its last entry has the largest.
    return m_mails[box].rbegin()->first;
}

void CTsdexSystemMgr::WriteListRequest(CByteWriter& w) const {
    w.U64(LargestId(0));
    w.U64(LargestId(2));
    w.U64(LargestId(1));
}

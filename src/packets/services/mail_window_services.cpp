/*
 * Routes the compose window's recipient updates to the service installed through one global
 * pointer, or to a silent object with empty methods while that pointer is null. The recording
 * object is a separate static that gets calls from this route only once it has been installed.
 */
#include "packets/services/mail_window_services.h"

namespace {

class CSilentMailWindowServices : public IMailWindowServices {
public:
    void SetRecipientName(UIWindow&, const std::string&) override {}
    void SetRecipientInfo(UIWindow&, std::uint32_t, int, int, const std::string&) override {}
};

CSilentMailWindowServices g_silent;
CRecordingMailWindowServices g_standIn;
IMailWindowServices* g_installed = nullptr;

} // namespace

void CRecordingMailWindowServices::SetRecipientName(UIWindow& compose, const std::string& name) {
    m_calls.push_back({&compose, "SetRecipientName", 0, name});
}

void CRecordingMailWindowServices::SetRecipientInfo(UIWindow& compose, std::uint32_t characterId, int job, int level,
                                                    const std::string& name) {
    // The id is stored as an int, so one above 2147483647 reads back negative.
    m_calls.push_back({&compose, "SetRecipientInfo", static_cast<int>(characterId), name, job, level});
}

IMailWindowServices& GetMailWindowServices() {
    return g_installed != nullptr ? *g_installed : static_cast<IMailWindowServices&>(g_silent);
}

void SetMailWindowServices(IMailWindowServices* services) { g_installed = services; }

CRecordingMailWindowServices& GetMailWindowStandIn() { return g_standIn; }

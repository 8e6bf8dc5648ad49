// The compose window's recipient operations the mail handlers need beyond a window
// message (the inbox and the read window are called directly).
// Until those windows take them over, a stand-in that keeps nothing answers them; tests
// install the recording one below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class UIWindow;

class IMailWindowServices {
public:
    virtual ~IMailWindowServices() = default;
    // Compose window.
    virtual void SetRecipientName(UIWindow& compose, const std::string& name) = 0;
    virtual void SetRecipientInfo(UIWindow& compose, std::uint32_t characterId, int job, int level,
                                  const std::string& name) = 0;
};

class CRecordingMailWindowServices : public IMailWindowServices {
public:
    struct SCall {
        UIWindow* window = nullptr;
        std::string what{}; // the operation's name, as "SetRecipientName"
        int value = 0;      // the flag, or the character id
        std::string text{}; // the recipient name
        int job = 0;
        int level = 0;
        bool operator==(const SCall&) const = default;
    };

    void SetRecipientName(UIWindow& compose, const std::string& name) override;
    void SetRecipientInfo(UIWindow& compose, std::uint32_t characterId, int job, int level,
                          const std::string& name) override;

    const std::vector<SCall>& GetCalls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    std::vector<SCall> m_calls;
};

// The installed services, else the stand-in that keeps nothing.
IMailWindowServices& GetMailWindowServices();
// Installs services (null: back to the stand-in). The caller keeps them alive.
void SetMailWindowServices(IMailWindowServices* services);
// The one recording instance, for tests to install.
CRecordingMailWindowServices& GetMailWindowStandIn();

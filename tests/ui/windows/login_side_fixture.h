// The fixture of the login-side window tests: the window manager harness with a registry
// file of the test's own, and a recording login (or game) mode in which a test body runs.
// The mode keeps a copy of every text a request hands over, and its frames answer each
// modal message box with the next planned answer, noting the box's text.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"
#include "platform/win32/win_registry.h"
#include "support/fake_mode.h"
#include "support/temp_dir.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_message_box.h"

namespace windowtest {

class LoginSideTest : public WindowMgrTest {
protected:
    struct Request {
        int message;
        std::intptr_t a, b;
        // The text in a, for the requests that carry one.
        std::string text;
        std::intptr_t c = 0;
    };

    void SetUp() override {
        WindowMgrTest::SetUp();
        m_oldRegistry = platform::GetRegistryFile();
        platform::SetRegistryFile(m_folder.Path() + "/registry.ini");
    }
    void TearDown() override {
        testsupport::ClearFakeModes();
        platform::SetRegistryFile(m_oldRegistry);
        WindowMgrTest::TearDown();
    }

    // Runs `body` while a recording mode of the type is current; its requests come back.
    std::vector<Request> RunInMode(const std::function<void()>& body, int type = MODE_LOGIN, int subState = 0) {
        m_requests.clear();
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode& mode) {
            mode.m_subState = subState;
            body();
        };
        script.update = [this](testsupport::FakeMode&) { AnswerBox(); };
        script.onMessage = [this](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) { Note(m); };
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(type, "login.rsw");
        testsupport::ClearFakeModes();
        return m_requests;
    }

    // The next modal boxes answer these commands, in order (CMD_OK when none is left).
    void PlanAnswers(std::deque<int> answers) { m_answers = std::move(answers); }
    const std::vector<std::string>& BoxTexts() const { return m_boxTexts; }
    void ClearBoxTexts() { m_boxTexts.clear(); }

    static std::vector<int> MessagesOf(const std::vector<Request>& requests) {
        std::vector<int> messages;
        for (const Request& request : requests) {
            messages.push_back(request.message);
        }
        return messages;
    }
    static const Request* Find(const std::vector<Request>& requests, int message) {
        for (const Request& request : requests) {
            if (request.message == message) {
                return &request;
            }
        }
        return nullptr;
    }

    // What the mode answers LM_GET_MAKECHAR_PARAMS with.
    int m_makeCharParams[8] = {};

    testsupport::TempDir m_folder;

private:
    static bool CarriesText(int message) {
        return message == LM_SET_PASSWORD || message == LM_SET_ACCOUNT || message == LM_SET_CHAR_NAME ||
               message == MM_HOMUN_RENAME || message == MM_PET_RENAME;
    }
    void Note(const testsupport::FakeMode::Message& m) {
        Request request{m.message, m.a, m.b, {}};
        request.c = m.c;
        if (CarriesText(m.message) && m.a != 0) {
            request.text = reinterpret_cast<const char*>(m.a);
        }
        if (m.message == LM_GET_MAKECHAR_PARAMS && m.a != 0) {
            std::copy(std::begin(m_makeCharParams), std::end(m_makeCharParams), reinterpret_cast<int*>(m.a));
        }
        if (m.message == MM_SEND_SKILL_TEXT && m.a != 0) {
            const auto* record = reinterpret_cast<const SSkillText*>(m.a);
            for (int value : record->values) {
                request.text += std::to_string(value) + ",";
            }
            request.text += record->text != nullptr ? record->text : "<null>";
        }
        if (m.message == LM_SET_MAKECHAR_PARAMS && m.a != 0) {
            const int* values = reinterpret_cast<const int*>(m.a);
            for (int i = 0; i < 8; ++i) {
                request.text += std::to_string(values[i]) + (i < 7 ? "," : "");
            }
        }
        m_requests.push_back(request);
    }
    void AnswerBox() {
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
        if (box == nullptr) {
            g_windowMgr.SetModalResult(CMD_CANCEL);
            return;
        }
        m_boxTexts.push_back(box->GetShownText());
        int answer = CMD_OK;
        if (!m_answers.empty()) {
            answer = m_answers.front();
            m_answers.pop_front();
        }
        box->SendMsg(nullptr, UIM_COMMAND, answer, 0, 0, 0);
    }

    std::string m_oldRegistry;
    std::vector<Request> m_requests;
    std::deque<int> m_answers;
    std::vector<std::string> m_boxTexts;
};

} // namespace windowtest

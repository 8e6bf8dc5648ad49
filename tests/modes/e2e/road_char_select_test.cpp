// Character selection against the local character server: from the login a character is
// made in an empty slot through the add button and the creation window, its deletion is
// reserved through the reservation button, and another character is renamed through the
// slot services menu and the rename window; the server's answers rebuild the selection.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "locale/ui_path.h"
#include "road_fixture.h"
#include "state/game_state.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_change_name_wnd.h"
#include "ui/windows/social/select_char_controls.h"
#include "ui/windows/social/ui_new_make_char_wnd.h"
#include "ui/windows/social/ui_new_select_char_wnd.h"

namespace e2etest {
namespace {

using testsupport::LocalServerKind;

// A press and release inside the button.
void Click(UIButton* button) {
    ASSERT_NE(button, nullptr);
    button->OnLBtnDown(1, 1);
    button->OnLBtnUp(1, 1);
}

class CharSelectRoad : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        testsupport::LocalServerSettings settings = UsualSettings();
        settings.characters.front().renameCount = 1;
        const std::uint8_t slots[5] = {3, 0, 0, 3, 3};
        std::copy(std::begin(slots), std::end(slots), settings.slotValues);
        StartServers(settings);
        // The buttons the test clicks take their size from their pictures.
        const std::string folder = std::string(kUIFolder) + "select_character\\";
        for (const char* base : {"btn_add", "btn_delete_reserve"}) {
            for (const char* look : {"_out.bmp", "_over.bmp", "_press.bmp"}) {
                WriteBitmap(folder + base + look, 24, 20, std::vector<DWORD>(24 * 20, 0xFF50A050u));
            }
        }
        // The confirmation of the rename is a yes/no box.
        m_answer = [](const std::string& text) { return text == "m1213" ? CMD_YES : CMD_OK; };
    }

    static UINewSelectCharWnd* Selection() {
        return dynamic_cast<UINewSelectCharWnd*>(g_windowMgr.GetWindow(WID_NEWSELECTCHARWND));
    }
};

TEST_F(CharSelectRoad, ACharacterIsMadeReservedForDeletionAndAnotherRenamed) {
    int entries = 0;
    bool renameSent = false;
    bool renamed = false;
    Run([&](CLoginMode& mode) {
        if (mode.m_subState != LS_CHAR_SELECT) {
            Drive(mode);
            return;
        }
        UINewSelectCharWnd* select = Selection();
        if (select == nullptr) {
            return;
        }
        if (renameSent) {
            if (std::string(selectchartest::DetailText(*select, 0)) == "Tovelina") {
                renamed = true;
                g_modeMgr.Quit();
            }
            return;
        }
        if (!m_justEnteredState()) {
            return;
        }
        switch (++entries) {
        case 1: {
            // The empty first slot: its add button opens the creation window.
            EXPECT_TRUE(select->IsSlotEmpty(0));
            Click(dynamic_cast<UIButton*>(selectchartest::Marker(*select, 0)->GetAddButton()));
            auto* make = dynamic_cast<UINewMakeCharWnd*>(g_windowMgr.GetWindow(WID_NEWMAKECHARWND));
            ASSERT_NE(make, nullptr) << Trace();
            g_windowMgr.RenderWindows();
            make->GetNameEdit()->SetText("Hero");
            make->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            break;
        }
        case 2: {
            const CHARACTER_INFO* made = UINewSelectCharWnd::FindChar(0);
            ASSERT_NE(made, nullptr) << Trace();
            EXPECT_EQ(made->name, "Hero");
            EXPECT_EQ(made->charId, testsupport::kMadeCharIdBase);
            selectchartest::Marker(*select, 0)->OnLBtnDown(5, 5);
            Click(select->GetReserveButton());
            break;
        }
        case 3: {
            const CHARACTER_INFO* reserved = UINewSelectCharWnd::FindChar(0);
            ASSERT_NE(reserved, nullptr) << Trace();
            EXPECT_GT(reserved->deleteTime, static_cast<std::int64_t>(std::time(nullptr)));
            EXPECT_EQ(select->GetViews()[0].action, UINewSelectCharWnd::kDeletedAction);
            // Renaming the second character through its slot services menu.
            selectchartest::Marker(*select, 1)->OnRBtnDown(5, 5);
            ASSERT_EQ(mode.GetCharMenuCodes(), std::vector<int>{UINewSelectCharWnd::kMenuRename}) << Trace();
            mode.SendMsg(LM_CHAR_MENU_CHOSEN, 0, 0, 0, 0);
            auto* rename = dynamic_cast<UIChangeNameWnd*>(g_windowMgr.GetWindow(WID_CHANGENAMEWND));
            ASSERT_NE(rename, nullptr) << Trace();
            rename->GetNameEdit()->SetText("Tovelina");
            rename->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            renameSent = true;
            break;
        }
        default: break;
        }
    });
    EXPECT_TRUE(renamed) << Trace();
    EXPECT_EQ(entries, 3) << Trace();
    const auto requests = RequestsOf(LocalServerKind::Character);
    std::vector<std::uint16_t> ids;
    for (const testsupport::LocalRequest& request : requests) {
        if (request.id == 0xA39 || request.id == 0x827 || request.id == 0x8FC) {
            ids.push_back(request.id);
        }
    }
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{0xA39, 0x827, 0x8FC})) << Trace();
    ASSERT_FALSE(requests.empty());
    for (const testsupport::LocalRequest& request : requests) {
        if (request.id == 0xA39) {
            EXPECT_EQ(request.bytes.substr(2, 5), std::string("Hero\0", 5));
            EXPECT_EQ(request.bytes[26], 0) << "the slot";
        }
    }
}

} // namespace
} // namespace e2etest

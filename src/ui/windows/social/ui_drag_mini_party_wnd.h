// The translucent copy of a party row that follows the mouse while a member is dragged
// out of the party list; released, it hands the point to the list, which pins the member.
#pragma once

#include <vector>

#include "state/party_member_record.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/windows/social/ui_messenger_group_wnd.h"

class UIPcGage;

class UIDragMiniPartyWnd : public UIFrameWnd, public UIWindowHooks {
public:
    // The row's record, its index in the list and the list's layout index.
    UIDragMiniPartyWnd(const SPartyMemberRecord& record, int index, int layoutIndex);

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnUp(int x, int y) override;
    void OnGlobalMouseMove(int x, int y) override;

    // The manager's hooks: it follows the mouse, held at the grab point.
    bool IsDragging() override { return GetState() != 1; }
    POINT GetGrabOffset() override { return POINT{m_grabX, m_grabY}; }

    void SetGrab(int x, int y) {
        m_grabX = x;
        m_grabY = y;
    }
    UIPcGage* GetGauge() const { return m_gauge; }
    // Drops the gauge: the member's actor is not in sight.
    void RemoveGauge();
    int GetIndex() const { return m_index; }
    const SPartyMemberRecord& GetRecord() const { return m_record; }

private:
    SPartyMemberRecord m_record;
    UIPcGage* m_gauge = nullptr;
    int m_index;
    int m_grabX = 0;
    int m_grabY = 0;
    int m_layoutIndex;
    std::vector<UIMessengerGroupWnd::Layout> m_layouts;
};

/*
 * Lets the player untick jobs of a recruitment and sends the remaining ones as a request. The jobs
 * and their wanted flags live in one static map, so they outlast the window. SetJobList fills it,
 * FillJobCheckBoxes builds the boxes in map order, and OK has SendJobs read them back. Box i
 * belongs to the i-th map entry, so the boxes must be refilled whenever the list changes.
 */
#include "ui/windows/hud/ui_job_list_wnd.h"

#include "locale/msg_str.h"
#include "modes/game/game_mode_requests.h"
#include "platform/io/byte_writer.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/hud/party_booking_support.h"

namespace {

constexpr int kTitleHeight = 17;
constexpr const char* kJobListTitle = "Job List";

} // namespace

std::map<int, bool>& UIJobListWnd::JobList() {
    static std::map<int, bool> jobs;
    return jobs;
}

void UIJobListWnd::SetJobList(const std::int16_t (&jobs)[6]) {
    JobList().clear();
    // The map sorts by job number and joins duplicates: 9, 4, 9, -1 gives 4 and 9.
    for (const std::int16_t job : jobs) {
        if (job < 0) {
            break;
        }
        JobList()[job] = true;
    }
}

void UIJobListWnd::OnCreate(int width, int height) {
    AddCloseButton("", 0);
    AddStateButton(*this, UIFile("btn_ok"), width - 92, height - 24, CMD_OK);
    m_boxes.clear();
}

void UIJobListWnd::FillJobCheckBoxes() {
    for (UICheckBox* box : m_boxes) {
        RemoveChild(box, true);
    }
    m_boxes.clear();
    const std::string on = UIFile("basic_interface\\grp_online.bmp");
    const std::string off = UIFile("basic_interface\\grp_offline.bmp");
    int i = 0;
    for (const auto& [job, wanted] : JobList()) {
        // Boxes stand 25 pixels apart from y 25, so a sixth one lies at y 150.
        m_boxes.push_back(AddCheckBox(0, 120, 15, partybooking::JobLabel(job).c_str(), 10, 25 + 25 * i, wanted, nullptr,
                                      12, 0, on.c_str(), off.c_str()));
        ++i;
    }
    Invalidate();
}

void UIJobListWnd::OnDraw() {
    // The title stands in the title bar right of the base icon, where its first letter's
    // hook still lies inside the window.
    DrawTitleBar(true, kJobListTitle, 0);
    // From y 17 this height ends at m_h - 21, which leaves the last 21 rows to the button bar.
    FillRect(0, kTitleHeight, m_w, m_h - 38, SkinChipColor(2, 2));
    DrawButtonBar(2, 0, 1);
}

int UIJobListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_OK) {
            SendJobs();
        } else if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_JOBLISTWND);
        }
        return 0;
    case UIM_BINDRECTINFO: partybooking::BindRect(*this, "UIJobListWnd", m_rect, a); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIJobListWnd::SendJobs() {
    // Unused slots stay -1 and ticked jobs close up to the front: 4, 7 and 9 with 7 unticked
    // become 4, 9, -1, -1, -1, -1.
    std::int16_t jobs[partybooking::kJobSlots] = {-1, -1, -1, -1, -1, -1};
    int count = 0;
    std::size_t i = 0;
    for (auto& [job, wanted] : JobList()) {
        // The tick goes back into the shared map even when nothing is sent; an entry without a box
        // counts as unwanted.
        wanted = i < m_boxes.size() && m_boxes[i]->GetCheck() != 0;
        if (wanted && count < partybooking::kJobSlots) {
            jobs[count++] = static_cast<std::int16_t>(job);
        }
        ++i;
    }
    if (count == 0) {
        partybooking::ShowMsgBox(kNoJobMsg);
        return;
    }
    CByteWriter w = gamereq::Request(kJobsPacket);
    for (std::int16_t job : jobs) {
        w.I16(job);
    }
    gamereq::SendFixed(w);
    g_windowMgr.DeleteWindow(WID_JOBLISTWND);
}

void UIJobListWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

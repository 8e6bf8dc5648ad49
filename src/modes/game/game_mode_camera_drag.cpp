// The right-button camera, the upkeep of the windows the mode keeps over actors and the
// aimed skill, the spaced emblem requests and the aimed level's place at the picked object.
#include <algorithm>

#include "actors/game_actor.h"
#include "actors/item.h"
#include "actors/player.h"
#include "app/mouse.h"
#include "app/sound_mgr.h"
#include "gamedata/skill_queries.h"
#include "locale/msg_str.h"
#include "modes/camera_settings.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_requests.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

using gamereq::HasWindow;

// The middle of the latitude band for dragging. The drag writes its results to the view's
// destinations and to g_viewLatitude and g_viewDistance, the same values the wheel changes, so the
// limits of both have to be kept in step.
constexpr float kBaseLatitude = -45.0f;
constexpr float kIndoorLongitudeRange = 20.0f;
constexpr float kDoubleClickLatitude = -50.0f;
constexpr int kQuickSpellPressMsg = 41;
constexpr DWORD kTimedWindowLife = 20000;
constexpr DWORD kTimedWindowCLife = 10000;
constexpr DWORD kEmblemRequestGap = 5000;
constexpr DWORD kInvalidateFlushGap = 1000;
constexpr int kAimHintMsg = 234;
// A COLORREF holds red in its low byte and blue in its third. Both are 0x32 here, so this light
// green reads the same in either byte order.
constexpr COLORREF kAimTextColour = 0x32FF32;
// The aim balloons wrap their texts at the balloon's usual line of 35 bytes: a line of no
// bytes would stand every letter on a line of its own.
constexpr int kAimLineBytes = 35;
constexpr int kAimHomunSkill = 231;
constexpr int kPickGroundItem = 1; // the pick kind of an item lying on the ground
constexpr int kListedNoLimits = 5;
constexpr int kListedFreeTurn = 6;
constexpr float kDefaultDistance = 300.0f;
// Sends the emblem request of a guild id and takes it out of the set.
constexpr int kReqGuildEmblemMsg = 108;

bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

// The upper bound is applied last, so it wins if the two bounds ever cross.
float Clamp(float value, float low, float high) { return std::min(std::max(value, low), high); }

// The aimed skill's name as the balloon shows it.
std::string AimedSkillName(int skillId) {
    // These ids have fixed texts and do not go through the skill name query; 10000 and 40000 share
    // one.
    switch (skillId) {
    case 10000:
    case 40000: return "Capture Monster";
    case 20000: return "Please Marry Me";
    case 20001: return "Be my Baby";
    default: return QuerySkillName(skillId);
    }
}

// Creates the balloon on first use and stores it in the caller's slot, so later calls return the
// same window. The made flag tells the caller that the balloon is new and still needs its text.
UITransBalloonText* MakeAimBalloon(UITransBalloonText*& slot, bool& made) {
    made = slot == nullptr;
    if (made) {
        slot = new UITransBalloonText;
        slot->Create(8, 8);
        g_windowMgr.AddWindow(slot);
    }
    return slot;
}

// Centres the balloon across the screen and scales its height from a 480-line layout. On a 1024 by
// 768 screen the middle is 192 + 320 = 512, and a height of 46 lands at 768 * 46 / 480 = 73 after
// integer division.
void PlaceAimBalloon(UITransBalloonText* balloon, int heightIn480) {
    const int width = ModeScreenWidth();
    const int height = ModeScreenHeight();
    balloon->Move((width - 640) / 2 - balloon->GetWidth() / 2 + 320, height * heightIn480 / 480);
    balloon->m_fontColor = kAimTextColour;
}

// The pointer is taken by reference and cleared at once, because the window manager destroys the
// window later. A second call then does nothing, and the next use makes a new window.
template <class Window> void DropWindow(Window*& window) {
    if (window != nullptr) {
        g_windowMgr.DestroyWindowLater(window);
        window = nullptr;
    }
}

} // namespace

void CGameMode::RightButtonCamera() {
    if (m_view == nullptr) {
        return;
    }
    const int right = g_mouse.GetRBtn();
    const bool shift = KeyHeld(VK_SHIFT);
    const bool ctrl = KeyHeld(VK_CONTROL);
    const bool alt = KeyHeld(VK_MENU);
    const bool locked = m_cameraLock != 0;
    // A press clears what the left button or a skill had under way before the camera can turn: the
    // menu, the drag and the aim. No movement is applied yet.
    if (right == CMouse::BUTTON_PRESSED) {
        if (HasWindow(WID_MENUWND)) {
            g_windowMgr.DeleteWindow(WID_MENUWND);
        }
        SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
        SendMsg(MM_END_SKILL_AIM, 0, 0, 0, 0);
        m_rightPressX = g_mouse.GetXPos();
        m_rightPressY = g_mouse.GetYPos();
        if (g_gameState.m_optQuickSpell != 0) {
            if (UIWindow* bar = g_windowMgr.GetWindow(WID_SHORTCUTWND)) {
                bar->SendMsg(nullptr, kQuickSpellPressMsg, 8, 0, 0, 0);
            }
        }
        return;
    }
    if (right == CMouse::BUTTON_HELD) {
        // The movement is measured from the previous mouse position, not from where the button
        // went down.
        const int dx = g_mouse.GetXPos() - m_prevMouseX;
        const int dy = g_mouse.GetYPos() - m_prevMouseY;
        const bool outdoor = m_isOutdoorView != 0;
        // Plain dragging turns the camera by one unit of longitude for each pixel sideways.
        // Control does not prevent this, so dragging with control held turns and zooms together.
        if (!alt && !shift) {
            SetCursor(4);
            float longitude = m_view->destLongitude + static_cast<float>(dx);
            if (locked) {
                longitude = Clamp(longitude, m_cameraLimits[3], m_cameraLimits[4]);
            } else if (!outdoor && !g_gameState.IsListedAccountKind7(kListedFreeTurn)) {
                longitude = Clamp(longitude, m_indoorLongitude - kIndoorLongitudeRange,
                                  m_indoorLongitude + kIndoorLongitudeRange);
            }
            m_view->destLongitude = longitude;
            // The listener turns with the camera, so the sound directions follow the view.
            CSoundMgr::SetListenerAngle(longitude);
        }
        if (!alt && shift) {
            // Two pixels make one unit, and the integer division drops the remainder toward zero:
            // a move of 3 counts as 1 and a move of 1 does nothing.
            float latitude = m_view->destLatitude - static_cast<float>(dy / 2);
            if (locked) {
                latitude = Clamp(latitude, m_cameraLimits[7], m_cameraLimits[6]);
            } else {
                const float e = outdoor ? 20.0f : 10.0f;
                // The distance tested is the one before this call's own zoom, which follows below.
                // Outdoors the latitude runs from -65 to -50, or up to -25 when wide.
                const bool wide = ctrl && m_view->destDistance <= g_outdoorCameraMaxDistance;
                latitude = std::max(latitude, kBaseLatitude - e);
                latitude = std::min(latitude, wide ? e - 45.0f : e - 70.0f);
            }
            m_view->destLatitude = latitude;
            g_viewLatitude = latitude;
        }
        // This does not exclude shift, so control and shift together tilt and zoom from the same
        // vertical movement.
        if (ctrl) {
            float distance = m_view->destDistance - static_cast<float>(dy / 2);
            if (locked) {
                distance =
                    Clamp(distance, m_cameraLimits[0], static_cast<float>(m_cameraLimits[0] + m_cameraLimits[1]));
            } else if (!g_gameState.IsListedAccountKind7(kListedNoLimits)) {
                distance =
                    Clamp(distance, g_cameraMinDistance, outdoor ? g_outdoorCameraMaxDistance : kDefaultDistance);
            }
            m_view->destDistance = distance;
            g_viewDistance = distance;
        }
        return;
    }
    // A double click resets the camera, but not on a locked map, whose limits these fixed values
    // could break. Control resets the distance and shift the latitude, and both may be held; with
    // neither, an outdoor camera turns back to longitude 0 unless quick spell is on.
    if (right == CMouse::BUTTON_DOUBLE && !locked) {
        if (ctrl) {
            m_view->destDistance = kDefaultDistance;
            g_viewDistance = kDefaultDistance;
        }
        if (shift) {
            m_view->destLatitude = kDoubleClickLatitude;
            g_viewLatitude = kDoubleClickLatitude;
        }
        if (g_gameState.m_optQuickSpell == 0 && m_isOutdoorView != 0 && !shift && !ctrl) {
            m_view->destLongitude = 0.0f;
        }
    }
}

void CGameMode::UpdateOverlays() {
    // Slot 0 of m_balloonStale belongs to the hover balloon and slot 1 to the target balloon. The
    // array of addresses lets the loop clear the members themselves.
    UIWindow** balloons[2] = {&m_hoverBalloon, &m_targetBalloon};
    for (int i = 0; i < 2; ++i) {
        UIWindow*& balloon = *balloons[i];
        if (balloon == nullptr) {
            continue;
        }
        // A balloon lives from one pass to the next only if its mark is cleared in between. Each
        // pass sets the mark again, so a balloon that nobody renews is dropped at the following
        // pass.
        if (m_balloonStale[i] != 0) {
            g_windowMgr.DestroyWindowLater(balloon);
            balloon = nullptr;
            continue;
        }
        m_balloonStale[i] = 1;
        const int id = static_cast<int>(m_balloonActorId);
        const CRenderObject* object = nullptr;
        if (m_world != nullptr) {
            // The player's own id is tested first, then the actors, then the items. If nothing has
            // the id, the balloon stays where it is until its mark drops it.
            if (id == g_gameState.m_accountId && m_world->player != nullptr) {
                object = m_world->player;
            } else if (CGameActor* actor = m_world->FindActor(id)) {
                object = actor;
            } else {
                object = m_world->FindItem(id);
            }
        }
        if (object != nullptr) {
            PlaceBalloon(balloon, object);
        }
    }
    const DWORD now = timeGetTime();
    // The unsigned subtraction stays right when the millisecond clock wraps: a start of 0xFFFFFF00
    // and a present time of 0x100 give 512 ms.
    if (m_timedWindowA != nullptr && now - m_timedWindowATime > kTimedWindowLife) {
        DropWindow(m_timedWindowA);
    }
    if (m_timedWindowB != nullptr && now - m_timedWindowBTime > kTimedWindowLife) {
        DropWindow(m_timedWindowB);
    }
    if (m_skillTargetKind != 0) {
        bool made = false;
        UITransBalloonText* name = MakeAimBalloon(m_aimNameBalloon, made);
        // The text is set again only for a new balloon or another skill, while the placing below
        // runs on every pass and so follows a change of screen size.
        if (made || m_aimShownSkill != m_skillTargetSkillId) {
            m_aimShownSkill = m_skillTargetSkillId;
            name->SetText(AimedSkillName(m_skillTargetSkillId).c_str(), kAimLineBytes);
        }
        PlaceAimBalloon(name, 46);
        UITransBalloonText* hint = MakeAimBalloon(m_aimHintBalloon, made);
        if (made) {
            hint->SetText(MsgStr(kAimHintMsg), kAimLineBytes);
        }
        PlaceAimBalloon(hint, 400);
    } else {
        // Leaving the aim drops both balloons; DropWindow ignores the ones already gone.
        DropWindow(m_aimNameBalloon);
        DropWindow(m_aimHintBalloon);
    }
    if (m_playerGauge != nullptr) {
        if (const CPlayer* player = GetPlayer()) {
            const int height = ModeScreenHeight();
            // The gauge sits 30 pixels left of the player's screen point. Its drop below that
            // point grows with the screen height and the player's scale: at 768 lines and scale 1
            // it is 768 * 12 / 480 = 19 pixels.
            m_playerGauge->Move(player->m_screenX - 30,
                                player->m_screenY +
                                    static_cast<int>(static_cast<float>(height * 12 / 480) * player->m_screenScale));
        }
    }
    if (m_achBalloon != nullptr && now - m_achBalloonTime > kTimedWindowCLife) {
        DropWindow(m_achBalloon);
    }
}

void CGameMode::RequestEmblems() {
    const DWORD now = timeGetTime();
    // One id goes out at a time, with more than five seconds between requests. The message takes
    // the id out of the set, which is what moves the next one to the front.
    if (!m_emblemRequests.empty() && now - m_emblemRequestTime > kEmblemRequestGap) {
        m_emblemRequestTime = now;
        SendMsg(kReqGuildEmblemMsg, *m_emblemRequests.begin(), 0, 0, 0);
    }
    // Windows waiting for a name or a picture redraw whether or not emblems are asked for.
    if (now - m_windowRefreshTime > kInvalidateFlushGap) {
        m_windowRefreshTime = now;
        g_windowMgr.FlushInvalidates();
    }
}

void CGameMode::SnapAimCursor(const SPickRecord& pick, int ui) {
    // The offsets are cleared first, so every early return leaves the cursor where the mouse is.
    m_cursorOffsetX = 0.0f;
    m_cursorOffsetY = 0.0f;
    if (ui != 0) {
        return;
    }
    // Target kinds 2 and 4 turn the monster snap on and the others turn it off. This runs before
    // the pick is tested, so the setting follows the aim even with nothing under the mouse.
    g_gameState.SetMonsterSnap(m_skillTargetKind == 2 || m_skillTargetKind == 4 ? 1 : 0);
    if (!pick.picked) {
        return;
    }
    // This skill snaps to jobs 6001 to 6052 of pick kind 4 whatever the two snap options say.
    const bool homunculusAim =
        m_skillTargetSkillId == kAimHomunSkill && pick.job >= 6001 && pick.job <= 6052 && pick.kind == 4;
    const bool monsterAim = g_gameState.m_isMonsterSnap != 0 && IsMonsterJob(pick.job);
    const bool itemAim = g_gameState.m_isItemSnap != 0 && pick.kind == kPickGroundItem;
    if (homunculusAim || monsterAim || itemAim) {
        // The offset leads from the mouse to the middle of the picked rectangle: edges at 100 and
        // 140 with the mouse at 110 give 120 - 110 = 10.
        m_cursorOffsetX = (pick.left + pick.right) / 2.0f - static_cast<float>(g_mouse.GetXPos());
        m_cursorOffsetY = (pick.top + pick.bottom) / 2.0f - static_cast<float>(g_mouse.GetYPos());
    }
}

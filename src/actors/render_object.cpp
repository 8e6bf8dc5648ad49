/*
 * Holds a sprite object's resources, colour and facing, and turns elapsed time into the frame to
 * show and the event sounds to play. SetActIndex chooses the action and its delay, ProcessMotion
 * adds the direction seen from the camera and picks the frame, and PlayFrameSounds compares that
 * frame with the last one it handled, so it belongs after ProcessMotion. A running sequence or
 * frame range takes the place of the normal motion until it ends. SetActIndex leaves
 * m_motionStartTime alone, so code that starts an action from its first frame sets that time as
 * well.
 */
#include "actors/render_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "app/sound_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "sprites/sprite_data_info_mgr.h"
#include "state/game_state.h"
#include "world/3d_ground15.h"
#include "world/weather.h"
#include "world/world.h"

// 인간족\몸통\여\아크비숍_여2.Act
const char* const kState45ActName = "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\\xBF\xA9\\"
                                    "\xBE\xC6\xC5\xA9\xBA\xF1\xBC\xF3_\xBF\xA9\x32.Act";

namespace {

// Frame delays are counted in these ticks: a delay of 4 shows each frame for 96 ms.
constexpr float kTickMs = 24.0f;

// A missing fallback sprite is looked for again only after this long: every new object,
// each effect primitive too, would otherwise ask the disk.
constexpr DWORD kFallbackRecheckMs = 1000;

// Remembers only the last missing name; an empty base means that no failure is on record.
struct FallbackCheck {
    std::string base;
    DWORD checkedAt = 0;
};

// Whether `base` was found missing less than kFallbackRecheckMs ago.
bool FallbackRecentlyMissing(const FallbackCheck& last, const std::string& base, DWORD now) {
    // The unsigned difference stays right when the millisecond clock wraps: checked at 0xFFFFFF00
    // and asked at 0x100, it gives 512 ms, still recent.
    return !last.base.empty() && last.base == base && now - last.checkedAt < kFallbackRecheckMs;
}

constexpr int kActorState45 = 45;

std::function<int()> g_randomSource;

// Swaps a locked resource for another. The old one is unlocked first, so the caller must overwrite
// its pointer with the result. A null name only releases, and a resource that can't be had gives
// null.
template <class T> T* HoldResource(T* held, const char* name) {
    if (held != nullptr) {
        held->Unlock();
    }
    T* next = name != nullptr ? CResMgr::GetInstance().GetAs<T>(name) : nullptr;
    if (next != nullptr) {
        next->Lock();
    }
    return next;
}

// Corrects by one turn only, so the input must lie in [-360, 720); the arctangent's -180 to 180
// fits.
float Wrap360Once(float degrees) {
    if (degrees < 0.0f) {
        return degrees + 360.0f;
    }
    if (degrees >= 360.0f) {
        return degrees - 360.0f;
    }
    return degrees;
}

} // namespace

// The result is not wrapped: dir 2 gives 270, but dir 4 gives 360 and dir 7 gives 495.
float DirIndexToAngle(int dir) { return static_cast<float>(dir) * 45.0f + 180.0f; }

float GetAngleBetween(float x1, float z1, float x2, float z2) {
    // With z negated, 0 degrees faces -z, 90 faces +x and 180 faces +z. A target to the -x side
    // comes out as -90 and is wrapped to 270.
    const float radians = std::atan2(x2 - x1, -(z2 - z1));
    return Wrap360Once(radians * 180.0f / kPi);
}

float ReplayMotionDelayFactor() {
    const CReplayMgr* replay = g_isReplayPlayback != 0 ? GetReplayMgr() : nullptr;
    return replay != nullptr ? replay->GetActionDelayFactor() : 0.0f;
}

void CRenderObject::SetRandomSource(std::function<int()> source) { g_randomSource = std::move(source); }

int CRenderObject::Random() { return g_randomSource ? g_randomSource() : 0; }

// m_createTime is declared before m_motionStartTime and so is initialised first; both start from
// the same clock reading.
CRenderObject::CRenderObject() : m_createTime(timeGetTime()), m_motionStartTime(m_createTime) {
    m_instantVar.Clear();
    // The fallback sprite is taken only when the data has it: a missing fallback is no
    // error of this object's own.
    thread_local FallbackCheck lastMissing;
    const std::string base = "NPC\\" + g_gameState.GetJobNameString(kDefaultSpriteJob);
    if (FallbackRecentlyMissing(lastMissing, base, m_createTime)) {
        return;
    }
    const std::string spr = base + ".spr";
    const std::string act = base + ".act";
    CResMgr& resources = CResMgr::GetInstance();
    // Both files must exist; with only one of them the object stays without either, and the pair
    // counts as missing.
    if (resources.IsExist(spr.c_str()) && resources.IsExist(act.c_str())) {
        SetSprite(spr.c_str());
        SetAction(act.c_str());
        lastMissing.base.clear();
        return;
    }
    lastMissing.base = base;
    lastMissing.checkedAt = m_createTime;
}

CRenderObject::~CRenderObject() {
    SetSprite(nullptr);
    SetAction(nullptr);
    m_instantVar.Clear();
}

bool CRenderObject::OnProcess() { return false; }

void CRenderObject::Render(const C3dMatrix& view) {
    if (m_isVisible == 0) {
        return;
    }
    DrawShadow(view, m_scale);
    DrawBody(view, false);
}

void CRenderObject::AddPickingInfo(const CScreenBox&, float, float) {}

void CRenderObject::SetScreenPos(float x, float y) {
    m_screenX = static_cast<int>(x);
    m_screenY = static_cast<int>(y);
}

void CRenderObject::SetSprite(const char* name) { m_sprRes = HoldResource(m_sprRes, name); }

void CRenderObject::SetAction(const char* name) { m_actRes = HoldResource(m_actRes, name); }

const char* CRenderObject::GetSprName() const { return m_sprRes != nullptr ? m_sprRes->GetName() : nullptr; }

const char* CRenderObject::GetActName() const { return m_actRes != nullptr ? m_actRes->GetName() : nullptr; }

void CRenderObject::SetColor(int a, int r, int g, int b) {
    // Each component replaces its own byte of the ARGB value and keeps only its low 8 bits, so 256
    // becomes 0. SetColor(-1, 255, -1, 0) turns 0xFF102030 into 0xFFFF2000.
    auto put = [this](int value, int shift) {
        if (value != -1) {
            m_color = (m_color & ~(0xFFu << shift)) | (static_cast<DWORD>(value & 0xFF) << shift);
        }
    };
    put(a, 24);
    put(r, 16);
    put(g, 8);
    put(b, 0);
}

void CRenderObject::LookAt(float x, float z) { m_angle = GetAngleBetween(m_pos.x, m_pos.z, x, z); }

float CRenderObject::DistanceTo(float x, float z) const {
    const float dx = x - m_pos.x;
    const float dz = z - m_pos.z;
    return std::sqrt(dx * dx + dz * dz);
}

float CRenderObject::DistanceTo3D(float x, float y, float z) const {
    const float ground = DistanceTo(x, z);
    const float dy = y - m_pos.y;
    return std::sqrt(ground * ground + dy * dy);
}

// Unrounded, a direction covers the 45 degrees from its own angle upwards; rounded, it is centred
// on it. A relative angle of 40 gives 0 unrounded and 1 rounded. Without a camera yaw the result
// is 0.
int CRenderObject::GetDirIndexRounded(float angle, bool rounded) {
    float yaw = 0.0f;
    if (!GetCameraYaw(yaw)) {
        return 0;
    }
    const float rel = RelativeToCamera(yaw, angle);
    if (!rounded) {
        return static_cast<int>(rel / 45.0f) & 7;
    }
    if (rel < 22.5f || rel > 337.5f) {
        return 0;
    }
    // The mask brings 8 back to 0, which happens at exactly 337.5 degrees, just outside the test
    // above.
    return static_cast<int>((rel + 22.5f) / 45.0f) & 7;
}

bool CRenderObject::GetTargetPos(int id, C3dVector& out) const {
    const CGameMode* mode = GetCurGameMode();
    const CWorld* world = mode != nullptr ? mode->GetWorld() : nullptr;
    if (world != nullptr) {
        if (const CGameActor* actor = world->GetGameActor(id)) {
            out = actor->m_pos;
            return true;
        }
    }
    const CPlayer* player = world != nullptr ? world->player : nullptr;
    const C3dVector from = player != nullptr ? player->m_pos : m_pos;
    // The point lies as far beyond this object as the player is in front of it: object at x 10,
    // player at x 7, result 13. Without a player it is the object's own place. `out` is thus
    // filled on false too.
    out = C3dVector{2.0f * m_pos.x - from.x, 2.0f * m_pos.y - from.y, 2.0f * m_pos.z - from.z};
    return false;
}

float CRenderObject::GetMotionTicks() const { return static_cast<float>(timeGetTime() - m_motionStartTime) / kTickMs; }

void CRenderObject::ScaleFrameDelay(float factor) {
    if (factor <= 0.0f) {
        return;
    }
    // Starts from the action's own delay, not from m_frameDelay, so repeated calls do not multiply
    // up.
    const float delay = m_actRes != nullptr ? m_actRes->GetDelay(m_baseAction) : 4.0f;
    m_frameDelay = delay * factor;
}

// The end time counts only for a special motion with m_spTimed set; ShowSpecialPose compares it
// with the clock.
void CRenderObject::SetMotionEndIn(DWORD ms) { m_spEndTime = timeGetTime() + ms; }

void CRenderObject::SetActIndex(int act, int, int mode) {
    // A replay played faster shortens every action's delay by its factor.
    const float replay = ReplayMotionDelayFactor();
    const float factor = replay != 0.0f ? replay : 1.0f;
    const float delay = (m_actRes != nullptr ? m_actRes->GetDelay(act) : 4.0f) * factor;
    if (delay > 0.0f) {
        m_frameDelay = delay;
    }
    // The lower limit applies before the speed factor, so the final delay can still be under one
    // tick: outside a replay, delay 1 with speed factor 0.5 ends as 0.5.
    if (m_frameDelay < 1.0f) {
        m_frameDelay = replay > 0.0f ? replay : 1.0f;
    }
    const float scaled = m_frameDelay * m_speedFactor * factor;
    if (scaled > 0.0f) {
        m_frameDelay = scaled;
    }
    m_baseAction = act;
    m_curAction = act;
    m_curFrame = 0;
    m_motionMode = mode;
    m_isMotionFinished = 0;
    // The loop limit and speed factor last for one action. A caller sets m_speedFactor before this
    // call, which uses it up, and m_loopLimit after it, or the value is lost.
    m_loopLimit = 1.0f;
    m_speedFactor = 1.0f;
    // Any special motion is dropped here, so one that is to run must be switched on after
    // SetActIndex.
    m_spActive = 0;
    m_seqActive = 0;
}

// Shows the special motion's current pose (its end pose once ended) and ends an untimed
// motion that has ended or a timed one whose time ran out; false when there is nothing to step.
bool CRenderObject::ShowSpecialPose(int endAction, int endFrame, int dir, int& active) {
    int shownAction = m_spAction;
    int shownFrame = m_spFrame;
    if (m_spEnded != 0) {
        shownAction = endAction;
        shownFrame = endFrame;
        // Clearing `active` hands the next ProcessMotion to the normal motion. A timed motion
        // keeps its end pose instead until its time runs out.
        if (m_spTimed == 0) {
            active = 0;
            m_motionMode = 1;
        }
    }
    // The base is stored without the direction because ProcessMotion adds a fresh one on each
    // call.
    m_baseAction = shownAction;
    m_curAction = shownAction + dir;
    m_curFrame = shownFrame;
    if (m_spTimed == 0) {
        return false;
    }
    if (timeGetTime() >= m_spEndTime) {
        active = 0;
        m_spEndTime = 0;
        m_motionMode = 1;
        // Makes the normal motion that follows hold its frame instead of playing the action.
        m_isMotionFinished = 1;
        return false;
    }
    return true;
}

bool CRenderObject::ProcessSequence(int dir) {
    // The arrays have five entries, so both indices are held at 4 or below.
    const int last = std::min<int>(m_spLast, 4);
    const int step = std::min<int>(m_spStep, 4);
    m_spAction = m_seqAction[step];
    m_spFrame = m_seqFrame[step];
    if (!ShowSpecialPose(m_seqAction[last], m_seqFrame[last], dir, m_seqActive)) {
        return true;
    }
    const int div = std::max<int>(m_spTickDiv, 1);
    // m_spTick counts calls, not milliseconds, and starts at 0 by default, where the remainder is
    // already 0. With a divisor of 10 the first step is shown for one call and the next for ten.
    if (m_spEnded == 0 && m_spTick % div == 0) {
        ++m_spStep;
    }
    if (m_spStep > m_spLast) {
        if (m_spLoop != 0) {
            m_spStep = 0;
        } else {
            m_spStep = m_spLast;
            m_spEnded = 1;
        }
    }
    ++m_spTick;
    return true;
}

// Here m_spStep is the frame a loop returns to, not a running index as in ProcessSequence. When
// looping with m_spEndAction 0, m_spEndFrame serves as the flag for stepping down. From frame 2 to
// last frame 5 that shows 2, 3, 4, 5, 3, 2, 3 and so on.
bool CRenderObject::ProcessSpecialRange(int dir) {
    if (!ShowSpecialPose(m_spEndAction, m_spEndFrame, dir, m_spActive)) {
        return true;
    }
    const int div = std::max<int>(m_spTickDiv, 1);
    if (m_spEnded == 0 && m_spTick % div == 0) {
        if (m_spLoop == 0 || m_spEndAction != 0 || m_spEndFrame == 0) {
            ++m_spFrame;
        } else {
            --m_spFrame;
            m_spEndFrame = 0;
        }
    }
    if (m_spFrame > m_spLast) {
        if (m_spLoop == 0) {
            m_spFrame = m_spLast;
            m_spEnded = 1;
        } else if (m_spEndAction != 0) {
            // With an end action set, a loop jumps straight back to its first frame instead of
            // stepping down to it.
            m_spFrame = m_spStep;
        } else {
            m_spFrame = static_cast<BYTE>(m_spStep + 1);
            m_spEndFrame = 1;
        }
    }
    ++m_spTick;
    return true;
}

void CRenderObject::ProcessNormalMotion(const CActRes& act, float ticks) {
    const int count = act.GetMotionCount(m_curAction);
    const float delay = m_frameDelay > 0.0f ? m_frameDelay : 1.0f;
    if (m_isMotionFinished != 0 || m_isMotionFrozen != 0) {
        // The action may have changed with the direction, so the held frame is limited to the
        // motions this one has.
        m_curFrame = std::min(m_curFrame, count - 1);
        return;
    }
    if (m_motionMode == 0) {
        // At 20 ticks with delay 4 and 3 motions, five frames have passed and frame 2 is shown.
        m_curFrame = static_cast<int>(ticks / delay) % count;
        return;
    }
    if (m_motionMode != 1) {
        return;
    }
    int frames = 0;
    if (const CSpriteDataInfoMgr* table = GetSpriteDataInfoMgr()) {
        frames = table->GetFrameCount(act.m_name, m_curAction);
    }
    // The table's count never reaches past the action's own motions.
    if (frames < 1 || frames > count) {
        frames = count;
    }
    const float passes = ticks / delay;
    m_curFrame = static_cast<int>(passes) % frames;
    // After a full pass the last frame stays up, where the remainder alone would restart the
    // action. With 5 frames and delay 4 that is from tick 20 on. A loop limit of 1 also reports
    // the motion finished then, a limit of 2 only at tick 40.
    if (passes / static_cast<float>(frames) >= 1.0f) {
        m_curFrame = frames - 1;
    }
    if (passes / static_cast<float>(frames) >= m_loopLimit) {
        m_isMotionFinished = 1;
    }
}

void CRenderObject::ProcessMotion() {
    const int dir = GetDirIndex(m_angle);
    // Worked out anew on each call, so turning the camera changes the action shown even when the
    // object stands still.
    m_curAction = m_baseAction + dir;
    const float ticks = GetMotionTicks();
    const CActRes* act = m_actRes;
    // Only the frame counting uses this act; the event sounds still come from m_actRes. It is
    // fetched for this call and not locked.
    if (m_state == kActorState45) {
        act = CResMgr::GetInstance().GetAs<CActRes>(kState45ActName);
    }
    if (act == nullptr) {
        return;
    }
    if (m_seqActive != 0 || m_spActive != 0) {
        // The sequence wins when both kinds are active.
        if (m_seqActive != 0) {
            ProcessSequence(dir);
        } else {
            ProcessSpecialRange(dir);
        }
        // A special frame is held inside the action it shows.
        m_curFrame = std::clamp(m_curFrame, 0, act->GetMotionCount(m_curAction) - 1);
        return;
    }
    ProcessNormalMotion(*act, ticks);
}

// The caller makes sure that m_actRes is set and that the frame exists in the current action.
// Events whose name has no .wav in it are passed over.
void CRenderObject::PlayFrameSound(int frame) {
    const CActMotion* motion = m_actRes->GetMotion(m_curAction, frame);
    if (motion->eventId == -1) {
        return;
    }
    const char* name = m_actRes->GetEventName(motion->eventId);
    if (std::strstr(name, ".wav") == nullptr) {
        return;
    }
    const CGameMode* mode = GetCurGameMode();
    const CPlayer* player = mode != nullptr ? mode->GetPlayer() : nullptr;
    // Without a player the object is its own listener and the sound has no offset. Height is left
    // out either way.
    const C3dVector listener = player != nullptr ? player->m_pos : m_pos;
    CSoundMgr::PlayWave(name, m_pos.x - listener.x, 0.0f, m_pos.z - listener.z, 250, 40, 1.0f);
}

// Plays the events of all frames passed since the last call, so a slow display does not swallow
// sounds. Going from frame 2 to 5 plays 3, 4 and 5; going from 6 to 1 in an action of 8 plays 7, 0
// and 1.
void CRenderObject::PlayFrameSounds() {
    if (m_curFrame == m_soundFrame && m_baseAction == m_soundAction) {
        return;
    }
    // The base action is compared, without the direction, so a mere turn does not count as a new
    // action. After a real change the count starts from frame 0.
    if (m_baseAction != m_soundAction) {
        m_soundFrame = 0;
    }
    if (m_actRes != nullptr) {
        if (m_curFrame > m_soundFrame) {
            for (int frame = m_soundFrame + 1; frame <= m_curFrame; ++frame) {
                PlayFrameSound(frame);
            }
        } else if (m_curFrame < m_soundFrame) {
            const int count = m_actRes->GetMotionCount(m_curAction);
            // The noted frame may come from a direction with more motions; limited to the last
            // one, the first loop below plays nothing.
            m_soundFrame = std::min(m_soundFrame, count - 1);
            for (int frame = m_soundFrame + 1; frame < count; ++frame) {
                PlayFrameSound(frame);
            }
            for (int frame = 0; frame <= m_curFrame; ++frame) {
                PlayFrameSound(frame);
            }
        }
    }
    // Noted even without an action resource, so frames passed meanwhile are not played once one is
    // set.
    m_soundFrame = m_curFrame;
    m_soundAction = m_baseAction;
}

// Leaves r, g and b as they were when the lightmap is off, there is no ground or world, or the
// cell gives no light, so the caller must fill them in first.
void CRenderObject::GetGroundLight(float& r, float& g, float& b) const {
    const CGameMode* mode = GetCurGameMode();
    C3dGround15* ground = mode != nullptr ? mode->GetGround() : nullptr;
    if (g_LightmapOn == 0 || ground == nullptr || mode->GetWorld() == nullptr) {
        return;
    }
    int cellX = 0;
    int cellY = 0;
    mode->WorldToCell(m_pos.x, m_pos.z, &cellX, &cellY);
    float lr = 1.0f;
    float lg = 1.0f;
    float lb = 1.0f;
    if (ground->GetLightColor(cellX, cellY, lr, lg, lb) != 0) {
        r = lr;
        g = lg;
        b = lb;
    }
}

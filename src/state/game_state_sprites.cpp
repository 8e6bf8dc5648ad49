// The game state's sprite look-ups for the character renderer: the per-job sprite scale,
// the hair-replacing accessory and the time-picked layer frame.
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"

namespace {

// Answers three drawing questions for a character: how large its sprite is for its job, which
// sprite and action resources belong to accessory 331, and which frame of a layer goes with a base
// frame at this moment. The look-ups do not depend on one another. The accessory one reads m_sex,
// while the frame pick reads the clock, so its answer can change between calls.
constexpr int kHairAccessory = 331;
// "악세사리\여\여_모히칸" and "악세사리\남\남_모히칸" (code page 949), by sex 0 and 1.
constexpr const char* kHairAccessoryFiles[2] = {
    "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\\xBF\xA9\\\xBF\xA9_\xB8\xF0\xC8\xF7\xC4\xAD",
    "\xBE\xC7\xBC\xBC\xBB\xE7\xB8\xAE\\\xB3\xB2\\\xB3\xB2_\xB8\xF0\xC8\xF7\xC4\xAD",
};

// Milliseconds per frame-delay unit of an action.
constexpr float kMsPerDelayUnit = 24.0f;
constexpr int kDefaultDelay = 4;

} // namespace

// The first matching test wins, and 0.82 is left for player jobs that no earlier test names. Job
// 4045, once past the first two tests, gives 0.75.
float CGameState::GetJobSpriteScale(int job) {
    if (!IsPlayerJob(job)) {
        return 1.0f;
    }
    if (IsJob4217To4221(job)) {
        return 0.8f;
    }
    if ((job >= 4023 && job <= 4029) || job == 4045 || job == 4191) {
        return 0.75f;
    }
    return 0.82f;
}

// True means the id matched, not that the outputs were written: when m_sex is neither 0 nor 1,
// both keep what the caller put there. Either output may be null if it is not wanted.
bool CGameState::GetAccessorySpriteName(int accessoryId, CSprRes** sprite, CActRes** action) const {
    if (accessoryId != kHairAccessory) {
        return false;
    }
    if (m_sex == 0 || m_sex == 1) {
        const std::string stem = kHairAccessoryFiles[m_sex];
        if (sprite != nullptr) {
            *sprite = CResMgr::GetInstance().GetAs<CSprRes>((stem + ".spr").c_str());
        }
        if (action != nullptr) {
            *action = CResMgr::GetInstance().GetAs<CActRes>((stem + ".act").c_str());
        }
    }
    return true;
}

const CActMotion* CGameState::PickAnimFrame(const CActRes* base, const CActRes* layer, int action, int baseFrame,
                                            DWORD startTime, int* frame) {
    if (base == nullptr || layer == nullptr) {
        return nullptr;
    }
    const int baseFrames = base->GetMotionCount(action);
    const int layerFrames = layer->GetMotionCount(action);
    // The layer must hold a whole number of frames, two or more, per base frame. Testing
    // baseFrames first also keeps zero out of the remainder and the division below.
    if (baseFrames <= 0 || layerFrames <= 0 || baseFrames >= layerFrames || layerFrames % baseFrames != 0) {
        return nullptr;
    }
    const int steps = layerFrames / baseFrames;
    int delay = static_cast<int>(layer->GetDelay(action));
    if (delay == 0) {
        delay = kDefaultDelay;
    }
    // Unsigned subtraction stays right when timeGetTime wraps past its 32-bit range.
    const DWORD elapsed = timeGetTime() - startTime;
    const int tick = static_cast<int>(static_cast<float>(elapsed) / kMsPerDelayUnit / static_cast<float>(delay));
    // The layer's frames lie in runs of steps, one run per base frame, and time cycles inside the
    // run. With 3 base and 12 layer frames, steps is 4; at delay 4 a step lasts 96 ms, so 500 ms
    // gives tick 5, and base frame 2 picks 5 % 4 + 2 * 4 = 9.
    const int picked = tick % steps + baseFrame * steps;
    if (frame != nullptr) {
        *frame = picked;
    }
    return layer->GetMotion(action, picked);
}

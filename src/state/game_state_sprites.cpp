// The game state's sprite look-ups: per-job sprite and shadow scales, the alternative
// sprite set of a job, the hair-replacing accessory and the time-picked layer frame.
#include <algorithm>
#include <iterator>

#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"

namespace {

struct JobPair {
    int job;
    int sprite;
};

// Jobs and the job of their alternative sprite set, by job.
constexpr JobPair kSpecialJobSprites[] = {
    {0, 4124},    {1, 4116},    {2, 4130},    {3, 4122},    {4, 4126},    {5, 4119},    {6, 4141},    {7, 4199},
    {8, 4156},    {9, 4134},    {10, 4138},   {11, 4154},   {12, 4145},   {14, 4203},   {15, 4125},   {16, 4131},
    {17, 4142},   {18, 4137},   {19, 4149},   {20, 4147},   {23, 4128},   {24, 4115},   {25, 4114},   {4001, 4183},
    {4002, 4184}, {4003, 4185}, {4004, 4186}, {4005, 4187}, {4006, 4188}, {4007, 4189}, {4008, 4200}, {4009, 4157},
    {4010, 4136}, {4011, 4118}, {4012, 4150}, {4013, 4146}, {4015, 4204}, {4016, 4139}, {4017, 4135}, {4018, 4144},
    {4019, 4121}, {4020, 4153}, {4021, 4152}, {4023, 4158}, {4024, 4159}, {4025, 4160}, {4026, 4161}, {4027, 4162},
    {4028, 4163}, {4029, 4181}, {4030, 4207}, {4031, 4194}, {4032, 4195}, {4033, 4196}, {4034, 4164}, {4035, 4165},
    {4037, 4210}, {4038, 4166}, {4039, 4167}, {4040, 4168}, {4041, 4169}, {4042, 4170}, {4043, 4171}, {4045, 4172},
    {4046, 4155}, {4047, 4123}, {4048, 4123}, {4049, 4117}, {4054, 4202}, {4055, 4133}, {4056, 4198}, {4057, 4129},
    {4058, 4197}, {4059, 4140}, {4060, 4202}, {4061, 4133}, {4062, 4198}, {4063, 4129}, {4064, 4197}, {4065, 4140},
    {4066, 4201}, {4067, 4132}, {4068, 4148}, {4069, 4151}, {4070, 4127}, {4071, 4120}, {4072, 4143}, {4073, 4201},
    {4074, 4132}, {4075, 4148}, {4076, 4151}, {4077, 4127}, {4078, 4120}, {4079, 4143}, {4096, 4209}, {4097, 4173},
    {4098, 4206}, {4099, 4174}, {4100, 4205}, {4101, 4175}, {4102, 4208}, {4103, 4176}, {4104, 4177}, {4105, 4178},
    {4106, 4179}, {4107, 4180}, {4108, 4182}, {4190, 4192}, {4191, 4193}, {4211, 4213}, {4212, 4214}, {4215, 4216},
    {4218, 4219}, {4220, 4221}, {4222, 4230}, {4223, 4231}, {4224, 4232}, {4225, 4233}, {4226, 4234}, {4227, 4235},
    {4228, 4236}, {4229, 4237}, {4238, 4234},
};

// Shadow scales that differ from 1.0: jobs first to last (inclusive) and the scale.
struct ShadowRange {
    int first;
    int last;
    float scale;
};
constexpr ShadowRange kShadowScales[] = {
    {13, 13, 1.5f},      {21, 21, 1.5f},      {111, 111, 0.0f},    {1004, 1005, 0.5f},  {1007, 1007, 0.5f},
    {1008, 1008, 0.3f},  {1011, 1011, 0.5f},  {1025, 1025, 0.0f},  {1030, 1030, 0.0f},  {1035, 1035, 0.5f},
    {1037, 1037, 0.0f},  {1040, 1040, 2.0f},  {1042, 1042, 0.5f},  {1047, 1048, 0.2f},  {1049, 1051, 0.3f},
    {1070, 1070, 0.1f},  {1078, 1085, 0.0f},  {1091, 1091, 0.5f},  {1127, 1127, 0.0f},  {1167, 1167, 0.5f},
    {1174, 1175, 0.5f},  {1365, 1365, 2.0f},  {1401, 1401, 1.6f},  {1685, 1685, 0.0f},  {1686, 1686, 0.5f},
    {4014, 4014, 1.5f},  {4022, 4022, 1.5f},  {4023, 4029, 0.75f}, {4030, 4035, 0.82f}, {4037, 4038, 0.82f},
    {4040, 4043, 0.82f}, {4045, 4045, 0.75f}, {4080, 4083, 1.5f},  {4084, 4087, 2.0f},  {4096, 4108, 0.82f},
    {4111, 4112, 1.5f},  {4191, 4191, 0.75f},
};
constexpr int kShadowTableSize = 32001;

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

int CGameState::GetSpecialJobSprite(int job) {
    auto it = std::lower_bound(std::begin(kSpecialJobSprites), std::end(kSpecialJobSprites), job,
                               [](const JobPair& pair, int value) { return pair.job < value; });
    return it != std::end(kSpecialJobSprites) && it->job == job ? it->sprite : job;
}

float CGameState::GetFloatTableValue(int job) {
    if (job < 0 || job >= kShadowTableSize) {
        return 1.0f;
    }
    for (const ShadowRange& range : kShadowScales) {
        if (job >= range.first && job <= range.last) {
            return range.scale;
        }
    }
    return 1.0f;
}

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
    if (baseFrames <= 0 || layerFrames <= 0 || baseFrames >= layerFrames || layerFrames % baseFrames != 0) {
        return nullptr;
    }
    const int steps = layerFrames / baseFrames;
    int delay = static_cast<int>(layer->GetDelay(action));
    if (delay == 0) {
        delay = kDefaultDelay;
    }
    const DWORD elapsed = timeGetTime() - startTime;
    const int tick = static_cast<int>(static_cast<float>(elapsed) / kMsPerDelayUnit / static_cast<float>(delay));
    const int picked = tick % steps + baseFrame * steps;
    if (frame != nullptr) {
        *frame = picked;
    }
    return layer->GetMotion(action, picked);
}

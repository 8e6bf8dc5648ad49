/*
 * Starts weather effects on the player and works out the light factors for each frame. The named
 * starters, except the fireworks, go through StartRemembered, which keeps one effect and its owner
 * so that StopEffect can shorten it later. UpdateLight forgets that effect once the owner no
 * longer has it, then merges the current light with the ambient colour into result.
 */
#include "world/weather.h"

#include "actors/player.h"
#include "app/mode_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

CWeather g_Weather;
int g_LightmapOn = 1;

namespace {

constexpr int kSnowEffect = 162;
constexpr int kSakuraEffect = 163;
constexpr int kEffect333 = 333;
constexpr int kFireworksOpening = 301;
constexpr int kFireworksBurst = 297;
constexpr int kFireworksBursts = 160;
// A remembered effect with this many frames left or fewer blocks a new start; StopEffect
// leaves it this many.
constexpr int kEndingFrames = 300;
constexpr int kLastLightningFrame = 1000;
constexpr float kLightStep = 0.005f;
constexpr float kDarkestLight = 0.5f;
constexpr float kFlashDark = 0.2f;
constexpr float kFlashBright = 1.0f;

// The weather option ("/effect").
bool IsWeatherOn() { return g_gameState.m_isEffectOn != 0; }

// The world's player, through the game mode; null while there is none.
CAbleToMakeEffect* WorldPlayer() {
    auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
    return mode != nullptr ? mode->GetPlayer() : nullptr;
}

int MapEffectId(unsigned char index) {
    switch (index) {
    case 0: return 229;
    case 1: return 230;
    case 2: return 233;
    case 3: return 515;
    case 4: return 516;
    case 5: return 592;
    case 7: return 697;
    case 8: return 698;
    case 9: return 945;
    case 10: return 1045;
    case 15: return 1145;
    default: return 0;
    }
}

} // namespace

void CWeather::AddMapWeather(const char* mapName, const char* weatherName) {
    mapWeathers.emplace_back(mapName != nullptr ? mapName : "", weatherName != nullptr ? weatherName : "");
}

void CWeather::ApplyForMap(const char* mapName) {
    if (mapName == nullptr || !IsWeatherOn()) {
        return;
    }
    // Starting an effect never touches the table, so the pairs can be read in place.
    for (const auto& [map, weather] : mapWeathers) {
        // Names must match exactly, case included. A weather name other than the three below
        // starts nothing.
        if (map != mapName) {
            continue;
        }
        if (weather == "snow") {
            StartSnow();
        } else if (weather == "sakura") {
            StartSakura();
        } else if (weather == "pokjuk") {
            StartFireworks();
        }
    }
}

void CWeather::StartRemembered(int effectId) {
    // With a duration of 1000, a new start is refused from frame 700 on. After StopEffect exactly
    // 300 frames are left, so starts are refused until the effect is forgotten.
    if (effect != nullptr && effect->GetDuration() - effect->GetStateCnt() <= kEndingFrames) {
        return;
    }
    CAbleToMakeEffect* player = WorldPlayer();
    if (player == nullptr) {
        return;
    }
    effectOwner = player;
    effect = player->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
}

void CWeather::StartSnow() { StartRemembered(kSnowEffect); }

void CWeather::StartSakura() { StartRemembered(kSakuraEffect); }

void CWeather::StartMapEffect(int index) {
    // The cast keeps the low byte: 256 acts as index 0, while -1 becomes 255, which has no effect.
    const int effectId = MapEffectId(static_cast<unsigned char>(index));
    if (effectId != 0) {
        StartRemembered(effectId);
    }
}

void CWeather::StartEffect333() { StartRemembered(kEffect333); }

void CWeather::StartFireworks() {
    CAbleToMakeEffect* player = WorldPlayer();
    if (player == nullptr) {
        return;
    }
    player->LaunchEffect(kFireworksOpening, 0.0f, 0.0f, 0.0f, 0.0f);
    for (int i = 0; i < kFireworksBursts; ++i) {
        player->LaunchEffect(kFireworksBurst, 0.0f, 0.0f, 0.0f, 0.0f);
    }
}

void CWeather::StopEffect() {
    if (effect != nullptr) {
        // The duration counts from the effect's own start, so at frame 120 it becomes 420. Calling
        // this again later moves the end further back.
        effect->SetDuration(effect->GetStateCnt() + kEndingFrames);
    }
}

void CWeather::UpdateLight() {
    // Darkening takes precedence over lightning, whose frame count stands still meanwhile. The
    // fade from 1.0 to 0.5 takes about a hundred frames.
    if (isDarkening != 0) {
        // Blue keeps its value.
        for (int i = 0; i < 2; ++i) {
            if (light[i] > kDarkestLight) {
                light[i] -= kLightStep;
            }
        }
    } else if (isLightning != 0) {
        ++lightningFrame;
        if (lightningFrame > kLastLightningFrame) {
            isLightning = 0; // this frame still flashes
        }
        // The level changes every three frames: 3 to 5 are bright, 6 to 8 dark. Blue is left
        // alone, so dark phases have a blue tint when blue is higher.
        const float flash = (lightningFrame / 3) % 2 == 0 ? kFlashDark : kFlashBright;
        light[0] = flash;
        light[1] = flash;
    } else {
        for (int i = 0; i < 3; ++i) {
            // Light only rises here. A factor already at or above its limit stays as it is and is
            // not pulled down to it.
            if (light[i] < 1.0f && light[i] < lightLimit[i]) {
                light[i] += kLightStep;
            }
        }
    }
    if (effect != nullptr && (effectOwner == nullptr || !effectOwner->HasEffectObject(effect))) {
        effect = nullptr;
    }
    for (int i = 0; i < 3; ++i) {
        // Either source can only brighten the other: 0.5 and 0.5 give 0.75, and a light of 1 gives
        // 1 whatever the ambient colour.
        result[i] = 1.0f - (1.0f - ambient[i]) * (1.0f - light[i]);
    }
}

C3dVector GetLightDirection(const CWeather& weather) {
    // Integer division turns the light one degree every eight frames. Frame 0 gives 90 degrees and
    // (0, -1000, 0); frame 720 gives 180 degrees and (-1000, 0, 0).
    const int angle = weather.lightningFrame / 8 + 90;
    return C3dVector{CosDeg(angle) * 1000.0f, -SinDeg(angle) * 1000.0f, 0.0f};
}

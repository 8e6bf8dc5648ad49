// The sprites the game mode hangs above actors (by kind, emotions, the miss sprite) and
// the effects of used items.
#include <algorithm>
#include <string>

#include "actors/game_actor.h"
#include "actors/msg_effect.h"
#include "actors/player.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/skill/tes_effect.h"
#include "foundation/lua_host.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/item_use_effects.h"
#include "modes/game/sprite_effect_kinds.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// 이팩트\emotion and 이팩트\msg: the emotion and message sheets.
constexpr const char* kEmotionSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.spr";
constexpr const char* kEmotionAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\emotion.act";
constexpr const char* kMsgSprite = "\xC0\xCC\xC6\xD1\xC6\xAE\\msg.spr";
constexpr const char* kMsgAction = "\xC0\xCC\xC6\xD1\xC6\xAE\\msg.act";
constexpr int kEmotionKind = 1;
constexpr int kMissKind = 13;
// The emotion that stays until the actor removes it, and the kind that keeps it.
constexpr int kLastingEmotion = 34;
constexpr int kLastingKind = 37;

constexpr DWORD kItemLineColor = 0xFFFF00;
constexpr int kItemLineKind = 7;

// A new sprite in the world's list: message 22 with the owner, then the flag, then
// message 14 with the position, the names and the action.
CMsgEffect* AddSprite(CWorld* world, const C3dVector* position, int actorId, int kind, const SSpriteNames& names,
                      int action, int flag) {
    if (world == nullptr) {
        return nullptr;
    }
    auto* sprite = new CMsgEffect;
    world->objects.push_back(sprite);
    sprite->SendMsg(nullptr, AM_SET_OWNER, actorId, kind, 0, 0);
    sprite->m_drawEnabled = flag;
    sprite->SendMsg(nullptr, AM_LAUNCH_EFFECT, reinterpret_cast<std::intptr_t>(position),
                    reinterpret_cast<std::intptr_t>(&names), action, 0);
    return sprite;
}

// The chat line some items show when the player uses them; 0 for none.
int ItemUseLine(int itemId, int displayJob) {
    switch (itemId) {
    case 12208: return 1249;
    case 12312: return 1386;
    case 12563: return displayJob >= 4054 && displayJob <= 4112 ? 1796 : 1795;
    case 14532: return 1384;
    case 14533: return 1385;
    default: return 0;
    }
}

// The emotion sheet's action of an emotion: "GetEmotionAction", where -1 and no answer give 0.
int EmotionAction(int emotion) {
    int action = 0;
    if (CLuaHost* lua = g_gameState.m_luaState) {
        lua->CallFunction("GetEmotionAction", "d>d", emotion, &action);
    }
    return action == -1 ? 0 : action;
}

long CountEffects(const CAbleToMakeEffect& actor, int effectId) {
    return std::count_if(actor.m_effects.begin(), actor.m_effects.end(), [effectId](const CTesEffect* effect) {
        return effect != nullptr && effect->m_effectId == effectId;
    });
}

} // namespace

CMsgEffect* CGameMode::MakeMsgEffectByKind(int kind, const C3dVector* position, int actorId, int flag) {
    const SSpriteEffectKind row = GetSpriteEffectKind(kind);
    const SSpriteNames names{row.sprite.c_str(), row.action.c_str()};
    CMsgEffect* sprite = AddSprite(m_world, position, actorId, row.effectKind, names, row.actionIndex, flag);
    if (sprite != nullptr) {
        sprite->m_sheetKind = kind;
    }
    return sprite;
}

CMsgEffect* CGameMode::MakeEmotionEffect(const C3dVector* position, int emotion, int actorId) {
    const int kind = emotion == kLastingEmotion ? kLastingKind : kEmotionKind;
    return AddSprite(m_world, position, actorId, kind, SSpriteNames{kEmotionSprite, kEmotionAction},
                     EmotionAction(emotion), 1);
}

CMsgEffect* CGameMode::MakeMsgEffect(const C3dVector* position, DWORD value, int actorId) {
    CMsgEffect* miss = AddSprite(m_world, position, actorId, kMissKind, SSpriteNames{kMsgSprite, kMsgAction}, 0, 1);
    if (miss != nullptr) {
        miss->m_color = value;
    }
    return miss;
}

void CGameMode::ShowItemUseEffect(int itemId, int actorId) {
    if (m_world == nullptr) {
        return;
    }
    CGameActor* target = nullptr;
    if (actorId == g_gameState.m_accountId) {
        target = m_world->player;
        if (target == nullptr) {
            return;
        }
        if (const int line = ItemUseLine(itemId, target->GetDisplayJob()); line != 0) {
            g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(line)), kItemLineColor,
                                kItemLineKind, 0);
        }
    } else {
        target = m_world->FindActor(actorId);
        if (target == nullptr) {
            return;
        }
    }
    SItemUseEffect use;
    if (!FindItemUseEffect(itemId, &use)) {
        return;
    }
    if (use.sound != nullptr) {
        CSoundMgr::PlayWave(use.sound, 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
    }
    for (const int skillEffect : use.skillEffects) {
        if (skillEffect > 0) {
            target->LaunchEffect(skillEffect, 0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
    CEffectMgr* particles = CEffectMgr::GetInstance();
    for (const int effectId : {use.mainEffect, use.secondEffect}) {
        if (effectId <= 0) {
            continue;
        }
        // One removal per message; an actor that keeps the effect ends the loop.
        while (target->HasEffect(effectId)) {
            const long before = CountEffects(*target, effectId);
            target->SendMsg(nullptr, AM_REMOVE_EFFECT, effectId, 0, 0, 0);
            if (CountEffects(*target, effectId) >= before) {
                break;
            }
        }
        if (particles == nullptr || !particles->IsRegisteredType(effectId) ||
            particles->LaunchEffect(target->m_id, effectId, 0.0f, 0.0f, 0.0f, 0, -1) == nullptr) {
            target->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
        }
    }
}

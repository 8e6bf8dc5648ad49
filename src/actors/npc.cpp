/*
 * Steps, draws and changes the state of map units that are not player characters, choosing most of
 * the work by the display job. A spawn message fills in owner, visibility and emblem. After that
 * OnProcess runs the frame step, moves the gauges and refreshes the quest mark, and Render draws
 * the unit or only its picking box. SetState deals with the service jobs itself and sends monsters
 * and companions through SetStateFromTable, then adds the facing direction to the base act. Gauges
 * are created here but live in the window manager, so they are given back to it instead of being
 * deleted.
 */
#include "actors/npc.h"

#include <algorithm>

#include "actors/msg_effect.h"
#include "effects/skill/tes_effect.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/status_icon_list.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

constexpr const char* kNpcFolder = "NPC\\";
// 인간족\몸통\: the human bodies
constexpr const char* kHumanBodyFolder = "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\";
// 몬스터\: the monsters
constexpr const char* kMonsterFolder = "\xB8\xF3\xBD\xBA\xC5\xCD\\";
constexpr const char* kHomunFolder = "homun\\";
constexpr int kHomunculus = 8;
constexpr int kPet = CGameActor::kObjectTypePet;
constexpr int kMercenary = 9;
constexpr int kElemental = 10;
constexpr int kMonster = 5;
constexpr int kMarkStatus = 184;
// The bars of a pet's gauge read its hunger out of a hundred.
constexpr int kFullHunger = 100;

CGameMode* Mode() { return GetCurGameMode(); }

int ScreenHeight() { return g_renderer != nullptr ? g_renderer->GetHeight() : 480; }

} // namespace

// This range lies inside 6001..6052, which SpritePath would otherwise send to the homunculus
// folder, so callers that tell the two apart must make this test first.
bool IsHumanBodyJob(int job) { return job >= 6017 && job <= 6046; }

CNpc::CNpc() : m_lastPeriodicFx(timeGetTime()) {}

// A new unit needs at least three frames before its script runs: the first makes the host, a later
// one loads the script once MayLoad agrees, and the frames after that call Process.
void CNpc::StepAiHost(std::unique_ptr<CMercenaryAI>& host, int kind) {
    if (host == nullptr) {
        host = std::make_unique<CMercenaryAI>(kind);
    } else if (host->L != nullptr) {
        host->Process(m_id);
    } else if (host->MayLoad()) {
        // A script that failed waits before it is read again.
        host->LoadScript(CMercenaryAI::ScriptPath(kind));
        // The gauge is asked for after the load attempt whether or not it worked. The zeros do no
        // harm for an own companion, because ShowHpGauge then binds the bars to the game state and
        // ignores both values.
        SendMsg(this, AM_SHOW_HP_GAUGE, 0, 0, 0, 0);
    }
}

// A host that exists but has not loaded its script does not count. The test is the same one
// StepAiHost makes before it calls Process.
bool CNpc::HasActiveUserAI() const {
    const auto running = [](const std::unique_ptr<CMercenaryAI>& host) {
        return host != nullptr && host->L != nullptr;
    };
    return running(m_homunAi) || running(m_mercAi);
}

// The gauges were added to the window manager, so they are queued there for destruction. The AI
// hosts are held by unique_ptr and go with the unit.
CNpc::~CNpc() {
    if (m_companionGauge != nullptr) {
        g_windowMgr.DestroyWindowLater(m_companionGauge);
    }
    if (m_npcGauge != nullptr) {
        g_windowMgr.DestroyWindowLater(m_npcGauge);
    }
}

// Both ends of each range are included. The service jobs 45, 104, 111 and 139 fall inside it too,
// so code that treats those differently has to test them before this, as the switch in SetState
// does.
bool CNpc::IsNpcRange(int job) { return (job >= 45 && job <= 999) || (job >= 10001 && job <= 19998); }

// The tests run from special to general. Job 46 goes to the NPC folder, 6020 to the human bodies,
// 1002 to the monsters, and what remains of 6001..6052, such as 6001 or 6052, to the homunculus
// folder.
std::string CNpc::SpritePath(int job, const std::string& name, int kind) {
    const char* folder = kHomunFolder;
    if (IsNpcRange(job)) {
        folder = kNpcFolder;
    } else if (IsHumanBodyJob(job)) {
        folder = kHumanBodyFolder;
    } else if (job < 6001 || job > 6052) {
        folder = kMonsterFolder;
    }
    return folder + name + (kind == 0 ? ".act" : ".spr");
}

void CNpc::SetNpcJob(int job, int sex, int extra) {
    (void)extra;
    SetJob(job);
    m_sex = sex;
    m_useCustomPalette = 0;
}

// m_job stays 0 for 6001..6052, human bodies included, and takes the job otherwise: 1002 is kept,
// 6020 is not. The shadow scale and both sprite files come from the argument, so they are set
// either way.
void CNpc::SetJobSprite(int job) {
    m_job = 0;
    m_shadowScale = g_gameState.GetFloatTableValue(job);
    if (IsNpcRange(job) || (!IsHumanBodyJob(job) && (job < 6001 || job > 6052))) {
        m_job = job;
    }
    const std::string name = g_gameState.GetJobNameString(job);
    SetSprite(SpritePath(job, name, 1).c_str());
    SetAction(SpritePath(job, name, 0).c_str());
}

// Portals, click areas and invisible units stay out of the cell index, and UnregisterCell skips
// the same three jobs. Keep the two lists equal, or a unit could be entered without being erased.
void CNpc::RegisterCell() {
    const int job = GetDisplayJob();
    if (job == kWarpPortal || job == kClickArea || job == kInvisible) {
        return;
    }
    CGameMode* mode = Mode();
    if (mode == nullptr) {
        return;
    }
    int x = 0;
    int y = 0;
    mode->WorldToCell(m_pos.x, m_pos.z, &x, &y);
    mode->SendMsg(MM_SET_ACTOR_CELL, m_id, x, y, 0);
}

void CNpc::UnregisterCell() {
    const int job = GetDisplayJob();
    // The effect source leaves the index too: a unit that moved must not stay behind.
    if (job == kWarpPortal || job == kClickArea || job == kInvisible) {
        return;
    }
    if (CGameMode* mode = Mode()) {
        mode->SendMsg(MM_ERASE_ACTOR_CELL, m_id, 0, 0, 0);
    }
}

// Returns false when the vanish step or the common step ends the unit. A false from the vanish
// step stops at once, while one from the common step still lets the gauges and marks below be
// updated.
bool CNpc::OnProcess() {
    if (!UpdateVanish()) {
        return false;
    }
    const DWORD now = timeGetTime();
    // Happens once, more than 100 ms after m_createTime, because the flag is cleared with it. The
    // unsigned subtraction stays right when the millisecond clock wraps.
    if (m_useColorOverride != 0 && now - m_createTime > 100) {
        m_colorOverride = 0xFFFF0000;
        m_useColorOverride = 0;
    }
    const int job = GetDisplayJob();
    bool alive = true;
    if (job == kEffectSource) {
        // A period of 0 would launch every tick: one second at least.
        const DWORD period = static_cast<DWORD>(std::max(m_areaX, 1)) * 1000;
        // The difference is read as signed so that the test survives a wrap of the clock. With
        // m_areaX 3 and a last launch at 1000, the next one comes after 4000, not at it.
        if (static_cast<int>(now - (m_lastPeriodicFx + period)) > 0) {
            m_lastPeriodicFx = now;
            // An effect source carries its effect number in the move speed field, just as it
            // carries its period in seconds in m_areaX.
            LaunchEffect(m_moveSpeed, 0, 0, 0, 0);
        }
    } else if (job == kWarpPortal || job == kInvisible) {
        alive = true;
    } else if (job == kClickArea) {
        ProcessQueuedMessages();
        UpdateAttachedWindows();
        alive = ProcessCommon();
    } else {
        HoldIfStoneOrFrozen();
        ProcessOptionEffects();
        ProcessQueuedMessages();
        if (m_color != 0xFFFFFFFF) {
            AddColor(8, 8, 8, 8);
        }
        UpdateAttachedWindows();
        alive = ProcessCommon();
    }
    if (m_objectType != kPet) {
        PlayFrameSounds();
    }
    if (g_gameState.IsMyHomunculus(m_id)) {
        StepAiHost(m_homunAi, CMercenaryAI::kHomunculus);
    }
    if (g_gameState.IsMyMercenary(m_id)) {
        StepAiHost(m_mercAi, CMercenaryAI::kMercenary);
    }
    // This companion has no AI host here that would ask for its gauge, so the request goes out
    // each frame. Once the gauge exists, ShowHpGauge merely moves it for an own companion.
    if (g_gameState.IsMyThirdCompanion(m_id)) {
        SendMsg(this, AM_SHOW_HP_GAUGE, 0, 0, 0, 0);
    }
    PlaceGauges();
    UpdateHpGauge();
    const bool marked = Mode() != nullptr && Mode()->IsCompanionMarked(m_id);
    SendMsg(this, marked ? AM_SHOW_CURSOR_MARK : AM_HIDE_CURSOR_MARK, 0, 0, 0, 0);
    UpdateQuestMark();
    return alive;
}

// The gauges are 60 wide, so 30 to the left centres them. The drop is 12 pixels at a screen height
// of 480 and grows with the height: 960 gives 24, and a screen scale of 0.5 brings that back to
// 12.
void CNpc::PlaceGauges() {
    const int x = m_screenX - 30;
    const int y = m_screenY + static_cast<int>(static_cast<float>(ScreenHeight() * 12 / 480) * m_screenScale);
    if (m_companionGauge != nullptr) {
        m_companionGauge->Move(x, y);
        m_companionGauge->Invalidate();
    }
    if (m_npcGauge != nullptr) {
        m_npcGauge->Move(x, y);
        m_npcGauge->Invalidate();
    }
}

// Runs each frame but rebuilds the mark only when its kind or value has changed. A missing mode or
// a missing icon counts as no mark, which also removes one that is still showing.
void CNpc::UpdateQuestMark() {
    if (!IsNpcRange(GetDisplayJob())) {
        return;
    }
    CGameMode* mode = Mode();
    // The quest notices keep the NPC's mark in the mode's quest icons: its effect is the
    // mark kind (9999 none) and its icon number the second value.
    const SQuestIcon* mark = mode != nullptr ? mode->FindNpcQuestIcon(m_id) : nullptr;
    const short kind = mark != nullptr ? static_cast<short>(mark->value) : static_cast<short>(kNoQuestMark);
    if (kind != kNoQuestMark) {
        const auto value = static_cast<unsigned short>(mark->icon);
        if (m_questMark != nullptr && m_questMarkKind == kind && m_questMarkValue == value) {
            return;
        }
        // A changed mark ends the old one before the new one shows.
        if (m_questMark != nullptr) {
            m_questMark->SendMsg(this, AM_DETACH, 0, 0, 0, 0);
            m_questMark = nullptr;
        }
        // The mode cannot be null here, since a kind other than kNoQuestMark was found through it.
        // The sprite kind is offset by 36, so mark kind 2 asks for sprite 38.
        m_questMark = mode->MakeAttachedSprite(36 + kind, &m_pos, m_id, 1);
        if (m_questMark != nullptr) {
            AdoptAttached(m_questMark);
            m_questMark->SendMsg(this, AM_ATTACH, 0, 0, 0, 0);
        }
        // Stored even if no sprite could be made. The unchanged test above also needs a non-null
        // mark, so the next frame tries again.
        m_questMarkKind = kind;
        m_questMarkValue = value;
        return;
    }
    if (m_questMark != nullptr) {
        m_questMark->SendMsg(this, AM_DETACH, 0, 0, 0, 0);
        m_questMark = nullptr;
        m_questMarkKind = kNoQuestMark;
    }
}

int CNpc::SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                  std::int64_t a4) {
    switch (message) {
    case AM_ENTRY_SPAWN: {
        // The base class takes the record first; owner, visibility and emblem are written after
        // it, so the values set here are the ones that stay.
        const int result = CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
        if (const auto* record = reinterpret_cast<const SActorEntryRecord*>(static_cast<std::intptr_t>(a1))) {
            if (m_objectType == kHomunculus || m_objectType == kMercenary || m_objectType == kElemental) {
                m_ownerId = record->ownerExtra;
            }
            const int job = record->job;
            // Portals and click areas get their picking box in Render before visibility is tested,
            // so the 0 does not stop them from being picked. kInvisible gets 1 here, yet Render
            // leaves it out by its job.
            m_isVisible = job == kWarpPortal || job == kEffectSource || job == kClickArea ? 0 : 1;
            SetGuildEmblem(record->guildId, record->emblemVersion);
        }
        return result;
    }
    case AM_SHOW_HP_GAUGE: ShowHpGauge(a1, a2); return 0;
    default: return CGameActor::SendMsg(sender, message, a1, a2, a3, a4);
    }
}

// For an own companion the two values are ignored, since its bars read the game state through
// pointers. Other units get a plain bar that shows just the values passed in. Either gauge is
// created on first use and reused later.
void CNpc::ShowHpGauge(std::int64_t hp, std::int64_t maxHp) {
    const int x = m_screenX - 30;
    const int y = m_screenY + ScreenHeight() * 12 / 480;
    if (g_gameState.IsMyCompanion(m_id)) {
        if (m_companionGauge == nullptr) {
            m_companionGauge = new UIPlayerGage;
            // The height is 4 pixels a bar plus 1: one bar takes 5, two take 9 and three take 13.
            // It has to be settled before Create below.
            int height = 9;
            switch (m_objectType) {
            case kPet:
                m_companionGauge->SetThirdSource(&g_gameState.m_petHunger, &kFullHunger);
                m_companionGauge->m_kind = UIPlayerGage::kOneBar;
                height = 5;
                break;
            case kHomunculus:
                m_companionGauge->SetHpSource(&g_gameState.m_homunHp, &g_gameState.m_homunMaxHp);
                m_companionGauge->SetSpSource(&g_gameState.m_homunSp, &g_gameState.m_homunMaxSp);
                m_companionGauge->SetThirdSource(&g_gameState.m_homunExp, &g_gameState.m_homunMaxExp);
                m_companionGauge->m_kind = UIPlayerGage::kThreeBars;
                height = 13;
                break;
            case kElemental:
                m_companionGauge->SetHpSource(&g_gameState.m_elementalHp, &g_gameState.m_elementalMaxHp);
                m_companionGauge->SetSpSource(&g_gameState.m_elementalSp, &g_gameState.m_elementalMaxSp);
                break;
            default:
                m_companionGauge->SetHpSource(&g_gameState.m_mercHp, &g_gameState.m_mercMaxHp);
                m_companionGauge->SetSpSource(&g_gameState.m_mercSp, &g_gameState.m_mercMaxSp);
                break;
            }
            m_companionGauge->Create(60, height);
            g_windowMgr.AddWindowBottom(m_companionGauge);
        }
        m_companionGauge->Move(x, y);
        return;
    }
    if (m_npcGauge == nullptr) {
        m_npcGauge = new UIPcGage;
        m_npcGauge->Create(60, 5);
        g_windowMgr.AddWindowBottom(m_npcGauge);
    }
    m_npcGauge->SetValue(static_cast<int>(hp), static_cast<int>(maxHp));
    m_npcGauge->SetValue2(0, 0);
    m_npcGauge->Move(x, y);
}

// The order of the tests matters: service jobs first, then hidden monsters under the map mark,
// then ordinary visibility. The mark case must come before the visibility test, which would
// otherwise drop those monsters.
void CNpc::Render(const C3dMatrix& view) {
    const int job = GetDisplayJob();
    if (job == kEffectSource || job == kInvisible) {
        return;
    }
    if (job == kWarpPortal || job == kClickArea) {
        if (g_renderer == nullptr || (job == kWarpPortal && m_isShown == 0)) {
            return;
        }
        float x = 0.0f;
        float y = 0.0f;
        const float rhw = g_renderer->ProjectPoint(m_pos, view, &x, &y);
        m_screenScale = g_renderer->ScaleByFocal(rhw) / g_uiScale;
        // Half the box width. A portal has a fixed size of 100, while a click area uses its own:
        // m_areaX 40 gives 20 before the scale for distance and screen.
        const float halfW =
            (job == kWarpPortal ? 50.0f : static_cast<float>(m_areaX) / 2.0f) * m_screenScale * g_renderer->GetXScale();
        const float halfH =
            (job == kWarpPortal ? 50.0f : static_cast<float>(m_areaY) / 2.0f) * m_screenScale * g_renderer->GetYScale();
        CScreenBox box{};
        box.minX = x - halfW;
        box.maxX = x + halfW;
        box.minY = y - halfH;
        box.maxY = y + halfH;
        box.depth = ComputeDepthFromRhw(rhw);
        AddPickingInfo(box, x, y);
        if (job == kWarpPortal && g_gameState.m_isEffectOn == 0) {
            DrawShadow(view, 3.0f * m_scale);
        }
        return;
    }
    if (!IsHumanBodyJob(job) && g_gameState.HasStatus(kMarkStatus) && m_objectType == kMonster &&
        (m_isVisible == 0 || m_isShown == 0)) {
        SetColor(-1, 0, 0, 0);
        DrawBody(view, IsMonsterJob(job));
        return;
    }
    if (m_isVisible == 0) {
        return;
    }
    // A unit whose alpha is below full, such as one that is fading, casts no shadow.
    if ((m_color >> 24) == 0xFF) {
        DrawShadow(view, m_scale);
    }
    if (m_isShown == 0) {
        // Nothing is drawn, but the screen position must stay current because PlaceGauges reads
        // it.
        UpdateScreenPos(view);
        return;
    }
    if (IsHumanBodyJob(job)) {
        DrawMercenary(view, job);
    } else {
        DrawBody(view, IsMonsterJob(job));
    }
}

void CNpc::SetState(int state, int flag) {
    (void)flag;
    if (state == -1) {
        return;
    }
    const int job = GetDisplayJob();
    switch (job) {
    case kWarpPortal:
        m_areaX = std::max(m_areaX, 10);
        m_areaY = std::max(m_areaY, 10);
        // If the portal is not shown yet the flag stays 0, so a later state change can still
        // launch the effect. Once launched it is not repeated.
        if (m_portalFxShown == 0 && m_isShown != 0) {
            m_portalFxShown = 1;
            LaunchEffect(321, 0, 0, 0, 0);
        }
        break;
    case kEffectSource: m_pos.y -= static_cast<float>(m_areaY) * 5.0f; break;
    case kClickArea:
        // Doubled once: later state changes keep the area.
        if (m_portalFxShown == 0) {
            m_areaX *= 2;
            m_areaY *= 2;
            m_portalFxShown = 1;
        }
        break;
    case kInvisible: break;
    default:
        // Ordinary NPCs keep act 0 whatever state is asked for; the state is still recorded below.
        // Job 565 is in the NPC range but uses the state table like a monster.
        if (IsNpcRange(job) && job != 565) {
            CRenderObject::SetActIndex(0, 0, 0);
            RegisterCell();
        } else {
            if (state == ACTOR_DAMAGED && m_spActive == 0 && m_seqActive == 0 && !IsHumanBodyJob(job) &&
                m_curAction >= 40) {
                ProcessMotion();
                return;
            }
            if (state == ACTOR_DAMAGED && (m_spActive != 0 || m_seqActive != 0)) {
                return;
            }
            // A unit still sliding from a hit is put at the end of its slide before the next state
            // begins, so it does not carry on from a point halfway.
            if (m_state == ACTOR_DAMAGED) {
                m_pos.x = m_slideTargetX;
                m_pos.z = m_slideTargetZ;
            }
            SetStateFromTable(state);
        }
        break;
    }
    // An act has one action for each direction, so a base of 16 with direction 3 plays action 19.
    // This must follow the act choice above, which settles the base.
    m_curAction = m_baseAction + GetDirIndex(m_angle);
    m_state = state;
    m_motionStartTime = timeGetTime();
}

// Chooses the base act and the side effects of a state. SetState writes m_state only afterwards,
// so m_state still holds the previous state in here.
void CNpc::SetStateFromTable(int state) {
    const int job = GetDisplayJob();
    const bool human = IsHumanBodyJob(job);
    auto thaw = [this] {
        if (m_bodyState == 2) {
            SendMsg(this, AM_HIDE_FROZEN, 0, 0, 0, 0);
            SendMsg(this, AM_THAW_EFFECT, 0, 0, 0, 0);
        }
    };
    switch (state) {
    case ACTOR_STAND:
        SetActIndex(0, 0, 0);
        m_isLying = 0;
        m_collectBounds = 1;
        // A pending trick is played once in place of the idle act. Values 1 to 4 choose acts 40,
        // 48, 56 and 64, and other non-zero values fall back to 40; the field is then cleared so
        // that the next stand is a normal one.
        if (m_entryExtra != 0) {
            static const int kActs[] = {40, 48, 56, 64};
            const bool known = m_entryExtra >= 1 && m_entryExtra <= 4;
            SetActIndex(known ? kActs[m_entryExtra - 1] : 40, 0, 1);
            if (g_gameState.IsMyThirdCompanion(m_id)) {
                // The own pet says the line of the trick it shows.
                static const int kSituations[] = {7, 8, 9, 5};
                const int hunger = CGameState::PercentToLevel(g_gameState.m_petHunger);
                const int talk = known ? g_gameState.GetShortTableEntry(job, kSituations[m_entryExtra - 1], hunger) : 0;
                if (CGameMode* mode = Mode()) {
                    mode->SendMsg(MM_PET_EMOTION, talk, 0, 0, 0);
                }
            }
            m_entryExtra = 0;
            m_isMotionFinished = 0;
        } else {
            if (m_state != ACTOR_STAND) {
                m_petTalkTime = timeGetTime();
            }
            g_gameState.ForgetCompanionMoves();
        }
        RegisterCell();
        break;
    case ACTOR_WALK:
        SetActIndex(8, 0, 0);
        // Body states 1 and 2 hold the motion still, so walking must not release it. The attack
        // case below keeps the same rule.
        if (m_bodyState != 1 && m_bodyState != 2) {
            m_isMotionFrozen = 0;
        }
        UnregisterCell();
        break;
    case ACTOR_ATTACK: {
        int act = 16;
        if (m_objectType == kHomunculus) {
            act = job == 6052 ? 16 : ((Random() & 1) == 0 ? 48 : 16);
        } else if (human) {
            act = 80;
        }
        SetActIndex(act, 0, 1);
        if (m_bodyState != 1 && m_bodyState != 2) {
            m_isMotionFrozen = 0;
        }
        // The attack frame is looked up after SetActIndex because it belongs to the act just
        // chosen. The ranged attack is then timed to that frame: a frame delay of 6 and frame 5
        // give 30.
        m_attackFrame = static_cast<float>(GetAttackFrameIndex());
        RegisterCell();
        LaunchRangedAttack(m_targetId, m_frameDelay * m_attackFrame);
        break;
    }
    case ACTOR_DEAD:
        SetActIndex(human ? 64 : 32, 0, 1);
        m_spActive = 0;
        m_seqActive = 0;
        thaw();
        m_isLying = 1;
        m_isMotionFrozen = 0;
        m_collectBounds = 0;
        UnregisterCell();
        break;
    case ACTOR_DAMAGED:
        if (human) {
            SetActIndex(48, 0, 1);
        } else {
            SetActIndex(24, 0, 1);
            RegisterCell();
        }
        break;
    case 7: SetActIndex(m_objectType == kMercenary ? 16 : human ? 96 : 40, 0, 1); break;
    // Holds the unit on its standing act: the motion is marked as both finished and frozen, so
    // nothing plays on until another state releases it.
    case 10:
        SetActIndex(0, 0, 1);
        thaw();
        m_isLying = 0;
        m_isMotionFinished = 1;
        m_isMotionFrozen = 1;
        break;
    default: break;
    }
}

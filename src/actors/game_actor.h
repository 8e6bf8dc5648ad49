// An actor: a world object the server names by id. It adds to the effect owner the job
// (with the mount variants of the option bits), a state machine of actions with the act
// index and motion timing of each state, walking along a computed path stamped with
// server ticks, fading out, a queue of timed messages and the picking box for the mouse.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "actors/able_to_make_effect.h"
#include "world/path_info.h"

class CMsgEffect;
class UIChatRoomTitle;
class UIMerchantShopTitle;
class UIMonsterGage;
class UIRechargeGage;
class UITransBalloonText;
class UIWindow;

// Actor states.
enum {
    ACTOR_STAND = 0,
    ACTOR_WALK = 1,
    ACTOR_ATTACK = 2,
    ACTOR_DEAD = 3,
    ACTOR_DAMAGED = 4,
    ACTOR_CASTING = 13,
    ACTOR_STATE_45 = 45,
    ACTOR_STATE_49 = 49,
};

// The entry records the packet handlers fill for the entry messages: 31 signed 32-bit
// values each, in this order.
struct SActorEntryRecord {
    std::int32_t id, job, sex, cellX, cellY, dir, speed, areaX, areaY, entryValue;
    std::int32_t unused11, unused12, unused13;
    std::int32_t posture, bodyState, healthState, optionBits, extraState;
    std::int32_t emblemVersion722, guildHigh722, guildLow722;
    std::int32_t unused22, unused23, headDir;
    std::int32_t guildId, emblemVersion, markerA, markerB, unused29, ownerExtra, unused31;
};

struct SActorMoveEntryRecord {
    std::int32_t id, job, sex, moveStartTick, startX, startY, subX, subY, goalX, goalY, speed, entryValue;
    std::int32_t unused13, unused14, unused15;
    std::int32_t bodyState, healthState, optionBits, extraState;
    std::int32_t unused20, unused21, unused22, unused23, unused24, unused25;
    std::int32_t guildId, emblemVersion, markerA, markerB, unused30, ownerExtra;
};

// The action record of AM_ACTION: eleven signed 32-bit values.
struct SActionRecord {
    std::int32_t damage, secondDamage, actionType, targetId, startTick, hitCount, srcX, srcY;
    std::int32_t attackMotion, damageMotion, blue;
};

// One record of an actor's queue of timed messages: a hit that its target shows under its
// kind when its time has come (or, kind 108, a swing of the user). The queue reads the first
// five fields: the actor it lands on, the message, the value, the time and the attacker.
struct SHitRecord {
    std::int32_t targetId = 0;
    std::int32_t kind = 0;
    std::int32_t damage = 0; // negative: healing; -29999: no number
    DWORD showTime = 0;      // ms
    std::int32_t attackerId = 0;
    std::int32_t srcX = -1; // -1: the target's own place
    std::int32_t srcY = -1;
    std::int32_t effect1 = -1;
    std::int32_t effect2 = 0;
    std::int32_t total = 0;
    float motionFactor = 0.0f; // damage motion time / 288
    std::int32_t blue = 0;
};

// A companion command: kind (0 none), target cell, skill level and id, target actor.
struct SAIMsg {
    std::int32_t kind = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t skillLevel = 0;
    std::int32_t skillId = 0;
    std::int32_t targetId = 0;
};

// Milliseconds between the hits of one multi-hit.
extern int g_multiHitInterval;

// The skill record of AM_SKILL_HIT: eleven signed 32-bit values.
struct SSkillHitRecord {
    std::int32_t skillId, damage, resultType, targetId, startTick, level, hitCount, srcX, srcY;
    std::int32_t attackMotion, damageMotion;
};

// The ground-skill record of AM_GROUND_SKILL.
struct SGroundSkillRecord {
    std::int32_t skillId, unused, cellX, cellY, extra;
};

class CGameActor;
// The game state's visuals of a skill: the hit effects and sounds of a skill on a target,
// and the ground effects the scripts describe (1 when it showed them itself). The game
// state's launchers by default; null puts them back.
using SkillHitHookFn = void (*)(int skillId, int hitCount, CGameActor* user, CGameActor* target);
using GroundSkillHookFn = int (*)(int skillId, const C3dVector& point);
void SetSkillVisualHooks(SkillHitHookFn skillHit, GroundSkillHookFn groundSkill);

// The move record of AM_MOVE.
struct SActorMoveRecord {
    std::int32_t startTick, startX, startY, subX, subY, goalX, goalY;
};

// The slots of the sprites attached above or beside an actor; each holds one at most.
enum {
    SLOT_COMPANION,
    SLOT_MOUNT,
    SLOT_MARK_A,
    SLOT_FROZEN,
    SLOT_CURSE,
    SLOT_SLEEP,
    SLOT_STUN,
    SLOT_MARK_B,
    SLOT_TEXT_MARK1,
    SLOT_TEXT_MARK2,
    SLOT_EMOTION,
    SLOT_CURSOR_MARK,
    SLOT_MARK_C,
    SLOT_COUNT,
};

// Jobs 1001..3998 and 20021..31999.
bool IsMonsterJob(int job);
bool IsPlayerJob(int job);

// The mercenary jobs drawn as figures, and the file base of a figure's part 1..7 (empty
// when the job has no such part).
bool IsMercenaryFigureJob(int job);
std::string GetMercenaryPartName(int job, int part);

// The program-wide flag of the local character: poisoned. (Blindness raises
// g_IgnoreOccluders, world/3d_ground.h.)
extern BYTE g_isPoisoned;

class CGameActor : public CAbleToMakeEffect {
public:
    // Time that one motion of the slide of state 4 takes, ms.
    static constexpr DWORD kSlideMs = 200;
    static constexpr DWORD kVanishMs = 510;
    static constexpr int kMaxAttackSpeed = 432;

    CGameActor();
    ~CGameActor() override;

    // Vanishing, the state's step and the queued messages; false when the actor is done.
    bool OnProcess() override;
    // The actor messages; the ids it does not take go to the effect owner.
    int SendMsg(CGameObject* sender, std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3,
                std::int64_t a4) override;
    int GetDirIndex(float angle) override;
    // The shadow, then the body; mercenary jobs as their figure.
    void Render(const C3dMatrix& view) override;
    void AddPickingInfo(const CScreenBox& box, float x, float y) override;
    void SetActIndex(int act, int ignored, int mode) override;

    // The per-state step; false when the actor is to be deleted.
    virtual bool ProcessCommon();
    // Object type of pets (m_objectType).
    static constexpr BYTE kObjectTypePet = 7;
    virtual void SetState(int state, int flag);
    virtual void RegisterCell();
    virtual void UnregisterCell();
    virtual void SetJobSprite(int job) { (void)job; }
    void MaybeSendIdlePetTalk(DWORD now);
    virtual long long GetHandItems() { return -1; }
    // The walk frame from the distance walked.
    virtual void UpdateLoopFrame();
    virtual int GetAttackFrameIndex();
    // The game state's weapon-view rule for the display job, sex and hand items: the
    // attack and casting poses then use act 88 instead of 80.
    bool UsesSecondAttack();
    virtual void SetAttackSpeed(int value);
    virtual void SetCostumeFlag(int flag) { m_ridingCostume = flag; }
    virtual int GetGuildId() { return m_guildId; }
    virtual int GetEmblemVersion() { return m_emblemVersion; }
    void SetClan(BYTE flag, int clanId) {
        m_clanFlag = flag;
        m_clanId = clanId;
    }
    virtual void SetNpcJob(int job, int sex, int extra) {
        (void)job;
        (void)sex;
        (void)extra;
    }
    virtual void SetSignedMarkerEx(int value, int value2) {
        (void)value;
        (void)value2;
    }
    virtual void SetGuildEmblem(int guildId, int version);
    virtual void SetBodyPalette(int palette) { (void)palette; }
    virtual void SetRobe(int robe, int keep) {
        (void)robe;
        (void)keep;
    }
    virtual void SetHead(int headStyle) { (void)headStyle; }
    virtual void SetWeaponShield(int weapon, int shield) {
        (void)weapon;
        (void)shield;
    }
    virtual void UpdateWeaponShield(int weapon, int shield) {
        (void)weapon;
        (void)shield;
    }
    virtual void SetAccessory1(int id) { (void)id; }
    virtual void SetAccessory2(int id) { (void)id; }
    virtual void SetAccessory3(int id) { (void)id; }
    virtual void SetShield(int item) { (void)item; }
    virtual void SetAppearanceExtra(int value) { (void)value; }
    // Rebuilds the body and head sprites after a job or head change.
    virtual void UpdateHeadSprite() {}
    virtual void UpdateHeadPalette() {}
    virtual void UpdateBodyPalette() {}
    virtual void SetHeadPalette(int palette) { (void)palette; }
    virtual void SetBodyVariant(int style, int refresh) {
        (void)style;
        (void)refresh;
    }
    // Leaves a fading corpse of the current frame in the world.
    virtual void MakeCorpse();
    // A projectile or plant attack toward the target, by display job.
    void LaunchRangedAttack(int targetId, float delay);
    void SetArrowFlag(bool on) { m_arrowFlag = on ? 1 : 0; }
    void SetHatEffect(int hatEffect, bool on);

    // The windows above the actor follow its screen point; the balloon goes after 5 s
    // and the progress gauge when its time has run out.
    void UpdateAttachedWindows();
    // The monster gauge below the actor follows it each frame; the "/monsterhp" switch and the
    // hiding option bits (1, 2, 6) put it away, and a dead actor's gauge shows empty.
    void UpdateHpGauge();
    // The most hits the queue of timed messages holds; a further hit drops the oldest.
    static constexpr std::size_t kMaxPendingHits = 256;
    // The swing's delay in ms: the attack frame at the motion speed, plus the slow shooters'.
    int SwingDelay(bool skill) const;
    // Queues a plain hit of kind 96 on the target with this actor's swing timing; false for
    // the skills that show no plain hit (and without a target, for most skills).
    bool QueueNormalHit(CGameActor* target, int skillId, int damageMotion, int damage, int effect1, int effect2,
                        int total);
    static bool IsSkillWithoutMotion(int skillId);
    // The pending (A) and reserved (B) companion commands, index 0 the homunculus's and 1
    // the mercenary's.
    SAIMsg& GetExtraRecordA(int index) { return m_aiMsgs[index & 1]; }
    SAIMsg& GetExtraRecordB(int index) { return m_aiResMsgs[index & 1]; }
    // Stores a command for the companion of the index (0 or 1); other indices store nothing.
    void SetExtraRecordA(int index, const SAIMsg& record);
    void SetExtraRecordB(int index, const SAIMsg& record);
    // Whether the actor has a companion AI host whose script is loaded and running.
    virtual bool HasActiveUserAI() const { return false; }
    // The size of the actor in cells from the data scripts ("GetNpcLocationRadius" of the
    // display job); 0 without the scripts.
    int GetLocationRadius() const;
    CMsgEffect* GetSlot(int slot) const { return m_slots[slot]; }
    const std::list<CMsgEffect*>& GetAttachedTexts() const { return m_attachedTexts; }
    // Keeps a sprite that attached itself in the list, so that the actor's end reaches it.
    void AdoptAttached(CMsgEffect* sprite);
    UITransBalloonText* GetBalloon() const { return m_balloonWnd; }
    UIRechargeGage* GetProgressGage() const { return m_progressGage; }
    UIMonsterGage* GetMonsterGage() const { return m_monsterGage; }
    UIChatRoomTitle* GetChatRoomTitle() const { return m_chatRoomTitle; }
    UIMerchantShopTitle* GetShopTitle() const { return m_shopTitle; }
    UIMerchantShopTitle* GetBuyingTitle() const { return m_buyingTitle; }

    // Jobs.
    int GetDisplayJob() const;
    // The small extra height of the actor's head that the markers over it add (0 unless set).
    float GetHeadHeightOffset() const { return m_headHeightOffset; }
    // The height adjustment of effects drawn above the actor: by body size and mount for
    // player and non-player jobs and the local player, 0 for other actors.
    int GetEffectHeightOffset() const;
    void SetJob(int job);
    static int GetMountedJob(int job, DWORD optionBits);
    // The base job of a mounted variant; other jobs as they are.
    static int GetBaseJob(int job);
    int GetBodyOverride() const;
    void SetBodyOverride(int job, int level);
    void SetForcedBody(int job);

    // Vanishing: the id is dropped at once, the actor fades over 510 ms and is deleted.
    void StartVanish();
    bool UpdateVanish();

    // Timed messages: every queued record whose time has come goes to the actor itself under
    // its message, after its chat line; the delayed ground effects start too.
    void ProcessQueuedMessages();
    bool HasQueuedMessages() const { return !m_queuedMsgs.empty(); }

    // Option states: the body state, option bits and health bits the server sends;
    // quiet leaves out sounds and one-shot effects.
    void SetOptionState(int bodyState, DWORD optionBits, DWORD healthBits, bool quiet);
    // The periodic sparkles of option bits 0 and 13, per tick.
    void ProcessOptionEffects();
    void SetLevelEffect(int kind, int value);
    // Removes the marker effects (some ids twice, for a second instance).
    void ClearMarkerEffects();
    // The guild emblem above the actor, in worlds that show emblems (not on services 3, 8, 9).
    void MakeEmblemWindow();
    // Sends the emblem window (in worlds that show emblems) or the word window away.
    void CloseEmblemWindow();
    void CloseWordWindow();
    // The player's own actor, whose body overrides the game state keeps.
    bool IsLocalPlayer() const;
    // Whether the actor is the local player.
    bool IsSelf() const;
    // The style of the actor's speech balloon: the player's own style for the local player.
    int GetBalloonStyle() const;

    // Draws a mercenary job (6017..6046) as a figure of player-character parts.
    void DrawMercenary(const C3dMatrix& view, int job);
    // The screen point of the actor's position, kept for an actor that is not drawn.
    void UpdateScreenPos(const C3dMatrix& view);

    // Walking.
    bool FindPathTo(int fromX, int fromY, int fromSubX, int fromSubY, int toX, int toY, int msPerCell);
    void AddWalkDistance(const C3dVector& previous);

    // Colour and motion helpers.
    void AddColor(int da, int dr, int dg, int db);
    void SetFrameDelay(float delay);
    void SetMotionTickDiv(int n) { m_spTickDiv = static_cast<BYTE>(n); }
    void PlaySpecialMotion(int act, int first, int last, int endAct, int endFrame, int timed, DWORD durationMs,
                           int loop);
    void PlayMotionSequence(const int (&acts)[5], const int (&frames)[5], int timed, DWORD durationMs, int loop);

    // Plain setters of the packet handlers.
    void SetSex(int value) { m_sex = value & 1; }
    void SetPosed(BYTE value) { m_isPosed = value; }
    bool IsPosed() const { return m_isPosed != 0; }
    void SetStatus672(bool on) { m_status672 = on ? 1 : 0; }
    void SetStatus696(bool on, int value) {
        m_status696On = on ? 1 : 0;
        m_status696Value = value;
    }
    // Stone and frozen bodies (body states 1 and 2) hold their motion; each kind's step asks.
    void HoldIfStoneOrFrozen();

    int m_cellX = 0;
    int m_cellY = 0;
    int m_moveSpeed = 150; // ms per cell
    int m_poseStarted = 0;
    int m_stateLocked = 0;
    int m_wavePending = 0;
    int m_isSliding = 0;
    std::string m_pendingWave;
    SHORT m_markerKind = 0;
    CPathInfo m_path;
    DWORD m_moveStartTick = 0;
    BYTE m_keepAngle = 0;
    int m_pathCellIndex = -1;
    float m_walkDistance = 0.0f;
    DWORD m_lastProcessTime;
    DWORD m_lastServerTick;
    DWORD m_balloonTime = 0;
    int m_targetId = 0;
    int m_baseJob = 0;
    int m_sex = 0;
    DWORD m_holdUntil = 0;
    DWORD m_petTalkTime = 0;
    std::int32_t m_petValue = 0; // a pet's value that the server sets
    DWORD m_progressEnd;
    DWORD m_progressStart;
    int m_areaX = 0;
    int m_areaY = 0;
    int m_entryValue = 0;
    std::list<SHitRecord> m_queuedMsgs;
    int m_dieAfterHits = 0;
    int m_markerPending = 0;
    BYTE m_shownMarker = 0;
    int m_bodyState = 0;
    DWORD m_effectState = 0; // option bits
    DWORD m_healthState = 0;
    int m_entryExtra = 0;
    int m_ridingCostume = 0;
    float m_slideTargetX = 0.0f;
    float m_slideTargetZ = 0.0f;
    int m_optionFxCounter = 3600;
    DWORD m_vanishTime = 0;
    int m_modelKind = 0;
    int m_guildId = 0;
    int m_emblemVersion = 0;
    int m_ownerId = 0;
    int m_status672 = 0;
    int m_cartType = 0;
    // The casting flag and the cast's end time (ms) that a cast of skill 57 or 62 sets.
    BYTE m_isCasting = 0;
    DWORD m_castEndTime = 0;
    BYTE m_status696On = 0;
    int m_status696Value = 0;
    // 1 while the actor is marked as a member of the player's party.
    std::int32_t m_partyMark = 0;
    // The character's base level (the player's follows the level-up notice).
    int m_level = 0;
    BYTE m_objectType = 4;
    // What the name balloon and the context menu read: the name hidden on some maps, the
    // monster grade, the clan, the balloon flag (clear: the balloon sits below the actor)
    // and the character code.
    BYTE m_nameHidden = 0;
    BYTE m_grade = 0;
    BYTE m_clanFlag = 0;
    int m_clanId = 0;
    BYTE m_balloonFlag = 1;
    std::uint32_t m_charCode = 0;
    float m_attackFrame = -1.0f;
    int m_bodyOverride[3] = {-1, -1, -1};
    int m_forcedBody = -1;
    int m_overrideBodyHeight = 0;
    int m_levelFxKind = 0;
    int m_levelFxValue = 0;
    float m_headHeightOffset = 0.0f;
    BYTE m_notPickable = 0;
    int m_chatStyle = 0; // the balloon style of an actor other than the player
    int m_balloonWidth = 0;
    int m_balloonHeight = 0;
    int m_firstAttack = 0;
    DWORD m_hitTintColor = 0xFFFF0000;
    C3dVector m_hitPoint{0.0f, 0.0f, 0.0f};
    int m_lastDamageFromMe = 0;
    int m_missCount = 0;
    DWORD m_lastHitTime = 0;
    float m_hitMotion = 0.0f;
    int m_arrowFlag = 0;
    // While set, the player may use only homunculus and mercenary skills and no plain action.
    std::int32_t m_skillRestricted = 0;
    // The guild-emblem and word windows the game mode hangs above the actor (the window
    // manager's; the actor's end sends them away).
    UIWindow* m_emblemWnd = nullptr;
    UIWindow* m_wordDisplayWnd = nullptr;
    // The actor's side, compared with the player's side.
    BYTE m_side = 0;
    // The first non-zero rank an entry gives; later entries keep it.
    BYTE m_rank = 0;
    // 1 for characters placed by the restricted-menu entries: their menu offers one entry.
    BYTE m_restrictedMenu = 0;
    // Sends the actor the marker message its job family's level limit calls for.
    void ApplyMarkerEffect();
    // The fourth actor parameter the server sends.
    void SetParam4(int value) { m_param4 = value; }
    int m_param4 = 0;
    SAIMsg m_aiMsgs[2];
    SAIMsg m_aiResMsgs[2];

protected:
    // The groups of the actor messages; false when the id is not the actor's.
    bool HandleEntryMsg(std::int64_t message, std::int64_t a1, std::int64_t a2);
    bool HandleMoveMsg(std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3, std::int64_t a4);
    bool HandleSpriteMsg(CGameObject* sender, std::int64_t message, bool visible);
    bool HandleWindowMsg(std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3);
    bool HandleEffectMsg(std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3);
    void EnterStand(const SActorEntryRecord& record);
    void EnterSpawn(SActorEntryRecord& record, std::int64_t arrival);
    void EnterMove(SActorMoveEntryRecord& record, bool subCell);
    void StopAtCell(int x, int y, int speed, int restart);
    void VanishDead();
    void Say(const char* text, std::int64_t colour);
    void Emotion(int emotion);
    // Shows an attached sprite in the slot (-1: kept in none); nothing when the slot is full.
    CMsgEffect* ShowSprite(int slot, int spriteKind, int visible);
    void HideSprite(int slot);
    void DropAttached(const CGameObject* sprite);
    void ShowCart();
    void ShowProgress(DWORD duration);
    void HideProgress();
    void MonsterGauge(std::int64_t hp, std::int64_t maxHp, std::int64_t rebuild);
    void PlaceMonsterGauge();
    void ShowChatRoomTitle(std::int64_t room);
    // Shows the vending (buying 0) or buying-store title over the actor.
    void ShowShopTitle(UIMerchantShopTitle*& title, int buying, std::int64_t text, std::int64_t colour);
    void SetTint(int r, int g, int b);
    // A marker message: starts the effect pair of the actor's job family once per marker kind.
    void MarkerEffect(int message);
    // A particle effect of the actor when the effect manager knows the id, else an attached one.
    void StartMarkerEffect(int effectId);
    // Status visuals of AM_STATE_CHANGE.
    void ChangeStatus(std::int64_t status, std::int64_t on, std::int64_t a3, std::int64_t a4);
    bool ChangeStatusPersistent(int status, bool on);
    bool ChangeStatusSpecial(int status, std::int64_t on, std::int64_t a3, std::int64_t a4);
    bool ChangeStatusParticle(int status, bool on);
    void Persistent(int effectId, bool on, int level = -1, int colorSet = -1);
    void Once(int effectId, bool on);
    void CostumeChange(bool on);
    void DestroyWindows();
    // Hits: the attacker's action, the queue and the showing of one hit.
    bool HandleHitMsg(std::int64_t message, std::int64_t a1, std::int64_t a2, std::int64_t a3);
    void Action(const SActionRecord& record);
    // The target of an action or skill (own character, actor or ground skill) and the point
    // the user turns to.
    CGameActor* FindActionTarget(int targetId, C3dVector& point);
    void SkillHit(const SSkillHitRecord& record);
    void SkillMotion(int skillId, CGameActor* target);
    void GroundSkill(const SGroundSkillRecord& record);
    void GroundSkillEffects(int skillId, const C3dVector& point);
    void ProcessDelayedGroundEffects();
    void QueueHit(const SHitRecord& record);
    void ShowHit(const SHitRecord& record);
    void PlayHitEffect(int effectId, const CGameActor* attacker);
    std::string HitWave(const SHitRecord& record, const CGameActor* attacker, long long hands, int attackerJob);
    void React(const SHitRecord& record);
    void DieIfLastHit();
    void ShowNumber(std::int64_t value, DWORD colour, int kind);
    void ShowMiss(DWORD colour);
    // Ground effects that start a little after the swing.
    struct SDelayedGroundEffect {
        DWORD time;
        C3dVector point;
        int effectId;
    };
    std::list<SDelayedGroundEffect> m_delayedGroundEffects;

    std::list<CMsgEffect*> m_attachedTexts; // the world's; each tells the actor when it ends
    CMsgEffect* m_slots[SLOT_COUNT] = {};
    UITransBalloonText* m_balloonWnd = nullptr;
    UIRechargeGage* m_progressGage = nullptr;
    UIMonsterGage* m_monsterGage = nullptr;
    UIChatRoomTitle* m_chatRoomTitle = nullptr;
    UIMerchantShopTitle* m_shopTitle = nullptr;
    UIMerchantShopTitle* m_buyingTitle = nullptr;

    // Plays a wave at the actor's place relative to the local player.
    void PlayPositional(const char* wave) const;
    // Tint colour (red, green, blue); the alpha is kept.
    void Tint(int r, int g, int b);
    void HideCompanions();
    void ShowCompanions();
    // Hidden or cloaked: the companions' sprites and the windows above go.
    void HideAttachments();
    // Hidden by the server to other players: no shadow, gauge or effect 159 (an admin account
    // still sees them).
    void HideTraces();
    // Back in view: the level marker the server gave comes back.
    void ReapplyMarker();
    // Whether the sprites attached to the actor (texts, emotions, marks) are drawn.
    void ShowAttachedTexts(bool shown);
    void ApplyBodyState(int oldState, bool quiet);
    void ApplyHealthState(bool quiet);
    void ApplyOptionChanges(DWORD oldBits, bool quiet);
    // Plays the special motion of states 16..50 on `act`; false for other states.
    bool StartStateMotion(int state, int act);
    void FaceTarget();
    void StepWalk(DWORD tick);
    void StepSlide(DWORD now);
    bool StepDead();
    // The chat line of a queued hit with a value.
    void ReportQueuedHit(const SHitRecord& record);
};

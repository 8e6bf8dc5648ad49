// The effects and sounds of a skill that hits: what the Lua data describes for the user,
// the target or the ground, and the built-in rows for skills it does not describe.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "actors/render_object.h"
#include "app/sound_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/skill/effect_duration_table.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/game_state_script.h"
#include "world/world.h"

namespace {

// Effect counts the scripts give are taken up to this many.
constexpr int kMaxScriptEffects = 100;
// The game-mode message that shakes the view.
constexpr int kQuakeViewMessage = 122;
// A ground effect the scripts name lasts its own default lifetime plus this many frames.
constexpr int kGroundEffectExtraFrames = 10;

// An empty name means no sound. Sound steps pass a plain C string that is converted to std::string
// on the call, so such a step must carry a non-null text.
void PlaySound(const std::string& name) {
    if (!name.empty()) {
        CSoundMgr::PlayWave(name.c_str(), 0.0f, 0.0f, 0.0f, 250, 40, 1.0f);
    }
}

// Tells the two kinds of effect id apart: one registered with the effect manager is launched as a
// particle, any other goes through an actor or the game mode. Without a manager each id counts as
// the second kind.
bool IsParticle(int effectId) {
    const CEffectMgr* effects = CEffectMgr::GetInstance();
    return effects != nullptr && effects->IsRegisteredType(effectId);
}

void LaunchParticle(CGameObject* owner, int type, const C3dVector& position, int parameter) {
    if (CEffectMgr* effects = CEffectMgr::GetInstance()) {
        // A null owner, or one that is not a render object, makes the cast null, and the particle
        // is then launched with owner id 0.
        const auto* object = dynamic_cast<const CRenderObject*>(owner);
        effects->LaunchEffect(object != nullptr ? object->m_id : 0, type, position.x, position.y, position.z, parameter,
                              -1);
    }
}

// The effect now points at the position (message 14).
void PointAt(CTesEffect* effect, const C3dVector* position) {
    if (effect != nullptr) {
        // The address travels as an integer parameter. ToTargetId passes the address of a local
        // point, so the handler has to take the values during the call and must not keep the
        // pointer.
        effect->HandleMsg(nullptr, EM_SET_VECTORS, reinterpret_cast<std::intptr_t>(position), 0, 0, 0);
    }
}

// A launch may yield no effect, so a null one is accepted and the step does nothing.
void SetHits(CTesEffect* effect, int hits) {
    if (effect != nullptr) {
        effect->HandleMsg(nullptr, EM_SET_LEVEL, hits, 0, 0, 0);
    }
}

// The steps of the built-in rows.
enum class Op {
    // The three launch steps replace the remembered last effect, and the pointing and hit steps
    // that follow act on it. The order of steps within a row therefore carries meaning.
    OnUser,
    OnTarget,
    OnLocalPlayer,
    ToTarget,   // message 14 with the target's position to the effect just launched
    ToUser,     // the same with the user's position
    ToTargetId, // the same with (0, the target's id, 0)
    Hits,       // message 44 with the hit count
    HitsOf,     // message 44 with the step's value
    Shake,
    Sound,
    Between,
    AtTarget, // LaunchEffectAt the target's position for `frames` frames
    AtUser,
    UserUnlessCarries,   // the effect on the user unless the user carries it already
    TargetUnlessCarries, // the same for the target
    IfUserLacks,         // the steps up to EndIf only when the user carries no effect `value`
    EndIf,
    IfCreated, // the rest of the row only when the effect just launched was created
    ByHitCount,
    ParticleAtUserNoOwner,
    ParticleAtUserForTarget,
    ParticleAtTargetForTarget,
    Arrows,
    NotOnSelf, // the rest of the row only when user and target are different actors
};

// What value holds depends on op: an effect id for launches, a hit count for HitsOf, a particle
// type for the particle steps, and for ToTarget a non-zero flag that picks the kept effect. Only
// Sound reads text, and only AtTarget and AtUser read frames.
struct Step {
    Op op;
    int value = 0;
    const char* text = nullptr;
    int frames = 0;
};

// Skills listed together share one sequence of steps. FindRow stops at the first row naming a
// skill, so an id repeated in a later row would have no effect there.
struct Row {
    std::vector<int> skills;
    std::vector<Step> steps;
};

// These short builders and constants keep the table compact: {T(26), kHits} launches effect 26 on
// the target and then sends it the hit count.
Step U(int id) { return {Op::OnUser, id}; }
Step T(int id) { return {Op::OnTarget, id}; }
Step L(int id) { return {Op::OnLocalPlayer, id}; }
// A hex escape in a C++ literal takes in each hex digit that follows it, so a name with a letter
// from a to f or a digit right after an escaped byte needs the literal split there.
Step S(const char* name) { return {Op::Sound, 0, name}; }
Step B(int id) { return {Op::Between, id}; }
const Step kToTarget{Op::ToTarget};
const Step kToUser{Op::ToUser};
const Step kToTargetId{Op::ToTargetId};
const Step kHits{Op::Hits};
const Step kShake{Op::Shake};

// Both ends are included: Range(8036, 8038) gives 8036, 8037 and 8038. With first above last the
// list is empty, and a row using it would match no skill.
std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// The table is built on the first call and then lives until the program ends, which is why FindRow
// may return a pointer into it.
const std::vector<Row>& Rows() {
    // Read each row from left to right. For skill 59, effect 80 starts on the user and is pointed
    // at the target, then 151 starts and is pointed at the user; moving the first kToTarget behind
    // U(151) would leave 80 without a direction.
    static const std::vector<Row> rows = {
        {{14}, {T(26), kHits}},
        {{15}, {U(27), kToTarget}},
        {{17}, {U(24), kToTarget}},
        {{19}, {T(31), kHits}},
        {{20}, {T(29), kHits}},
        {{21}, {T(30)}},
        {{28}, {T(320)}},
        {{47}, {{Op::Arrows}}},
        {{56}, {U(148), kHits, kToUser}},
        {{57}, {T(70), kToTarget}},
        {{58}, {U(150), kToTarget}},
        {{59}, {U(80), kToTarget, U(151), kToUser}},
        {{62}, {U(149), kToUser}},
        {{77}, {U(82), kToTarget}},
        {{84}, {U(93), kToTarget}},
        {{86}, {U(117), kToTarget}},
        {{90}, {T(79), kToTarget}},
        {{136}, {U(121), kToTarget, U(143), kToUser}},
        {{137}, {U(123), kToTarget}},
        {{149}, {T(310)}},
        {{152}, {B(308)}},
        {{153}, {U(170)}},
        {{160}, {U(80), kToTarget}},
        {{212}, {U(275), kToTarget}},
        {{219}, {L(227), kToUser}},
        {{230}, {B(298)}},
        {{250}, {T(246)}},
        {{251}, {U(249), kToTarget}},
        {{253, 338}, {T(245)}},
        {{254}, {U(226)}},
        {{263}, {U(329), kToTarget}},
        {{266}, {U(264), kToTarget, U(267), kToTarget}},
        {{267}, {U(265), kToTarget, kHits}},
        // "effect\mon_아수라 패황권.wav" (mon_asura strike)
        {{271}, {kShake, S("effect\\mon_\xBE\xC6\xBC\xF6\xB6\xF3 \xC6\xD0\xC8\xB2\xB1\xC7.wav"), T(266)}},
        {{337}, {U(494), kToTarget}},
        {{339}, {U(450)}},
        {{341}, {U(93), kToTarget}},
        {{344}, {T(271)}},
        {{345}, {T(272)}},
        {{346}, {T(270)}},
        {{365}, {T(380)}},
        {{367}, {T(365)}},
        {{368}, {U(366)}},
        {{379}, {U(361), kToTarget}},
        {{381}, {T(387)}},
        {{382}, {U(388), kToTarget}},
        {{394}, {U(393), kToTarget}},
        {{397}, {T(339)}},
        {{398}, {U(399)}},
        {{399}, {U(400)}},
        {{400}, {T(401)}},
        {{415}, {T(413), T(431)}},
        {{417}, {T(466), T(429)}},
        {{419}, {T(415), T(430), kToUser}},
        {{421, 2023}, {U(457), U(439), kToTarget, T(458)}},
        {{467}, {U(547), kToTarget, T(550)}},
        {{468}, {U(555), kToTarget, T(429)}},
        {{469}, {T(425), U(553), kToTargetId, T(431), T(554)}},
        {{480}, {T(520)}},
        {{485}, {T(518)}},
        {{490}, {{Op::AtTarget, 537, nullptr, 100}}},
        {{501}, {T(548)}},
        {{502}, {T(648)}},
        {{503}, {T(649)}},
        {{507}, {T(644)}},
        {{512}, {T(647)}},
        {{514}, {U(623), kToTarget}},
        {{515}, {T(643)}},
        {{518}, {T(628)}},
        {{519}, {U(584), kToTarget}},
        {{520}, {U(645), kToTarget}},
        {{523}, {B(613)}},
        {{524}, {B(614)}},
        {{525}, {B(615)}},
        {{526}, {B(616)}},
        {{528}, {T(632)}},
        {{530}, {T(630)}},
        {{534}, {T(618)}},
        {{537}, {T(619), kToTarget}},
        {{540}, {U(621), kToTargetId, kHits}},
        {{542}, {U(624), kToTarget}},
        {{544}, {T(633)}},
        {{653, 750}, {U(666)}},
        {{654}, {S("effect\\EF_FireWall.wav")}},
        {{659}, {U(668)}},
        {{661, 712}, {U(409)}},
        {{665}, {U(669)}},
        {{666}, {S("_stonecurse.wav")}},
        {{667}, {S("sun_pharaoh_die01.wav"), U(670)}},
        {{668}, {S("effect\\widesleep.wav")}},
        {{669}, {U(22)}},
        {{672}, {T(676)}},
        {{673}, {T(677)}},
        {{674}, {L(227), kToTarget}},
        {{675}, {U(214)}},
        {{676}, {U(675)}},
        {{714}, {T(1029)}},
        {{715}, {T(1030), kToUser, T(1030), kToUser, S("effect\\LG_LANCEBLAST.wav")}},
        {{716}, {U(1032)}},
        {{728, 2233}, {{Op::NotOnSelf}, T(746)}},
        {{731, 2008, 5004}, {S("dragon_breath.wav")}},
        {{732, 2284}, {L(807), kToUser}},
        {{737, 2321}, {U(58)}},
        // "effect\S포이즌버스터.wav" (poison buster)
        {{742, 2448}, {S("effect\\S\xC6\xF7\xC0\xCC\xC1\xF0\xB9\xF6\xBD\xBA\xC5\xCD.wav"), T(923)}},
        {{1004}, {B(600)}},
        // "effect\기공포.wav" (energy cannon)
        {{2002}, {S("effect\\\xB1\xE2\xB0\xF8\xC6\xF7.wav"), U(832), kToTarget}},
        {{2004}, {U(723), kToTarget, U(835), kToTarget}},
        {{2005}, {U(724)}},
        {{2012}, {kShake, T(589), S("_enemy_hit_wind2.wav")}},
        {{2022}, {U(768), U(834), U(121), kToTarget, U(143), kToUser, U(836), kToTarget}},
        {{2030}, {T(770), kToTarget}},
        {{2031}, {U(768), T(589), S("effect\\EF_PoisonAttack.wav")}},
        // "effect\mon_맹룡과강.wav" (fierce dragon)
        {{2034}, {U(768), S("effect\\mon_\xB8\xCD\xB7\xE6\xB0\xFA\xB0\xAD.wav"), U(773)}},
        {{2037}, {T(431), U(769), kToTargetId, T(550)}},
        {{2038}, {S("effect\\Ab_verdix.wav"), T(718)}},
        {{2040}, {S("effect\\AB_laudamor.wav"), T(38), T(719), T(721), T(425)}},
        {Range(2055, 2056), {U(265), kToTarget, {Op::HitsOf, 3}}},
        {{2202}, {T(730), L(798), kToTarget}},
        {{2211}, {T(727)}},
        {{2212}, {T(728), T(800)}},
        {Range(2214, 2215), {T(734)}},
        {{2218}, {U(804), kToTarget}},
        {{2225}, {T(49)}},
        {{2226}, {T(52)}},
        {{2227}, {T(51)}},
        {{2228}, {T(147)}},
        {{2236}, {T(745)}},
        {{2237}, {U(750)}},
        {{2243}, {S("wug_strike.wav")}},
        {{2244}, {S("wug_bite.wav")}},
        {{2246}, {S("were_wolf_attack.wav")}},
        // "effect\맹호경파산.wav" (tiger strike)
        {{2256}, {S("effect\\\xB8\xCD\xC8\xA3\xB0\xE6\xC6\xC4\xBB\xEA.wav"), U(806), kToTarget}},
        {{2257}, {kShake, S("effect\\\xB8\xCD\xC8\xA3\xB0\xE6\xC6\xC4\xBB\xEA.wav")}},
        {{2258}, {U(776)}},
        {{2270}, {U(780), U(794)}},
        {{2271}, {T(786)}},
        {{2272}, {U(781)}},
        {{2278}, {U(774), kToTarget}},
        {{2279}, {T(795)}},
        {{2280}, {{Op::UserUnlessCarries, 460}}},
        {{2288}, {L(810), kToUser, L(810), kToTarget}},
        {{2307}, {U(886), U(439), kToTarget, U(892), kToTarget, S("effect\\LG_LANCEBLAST.wav")}},
        {{2308}, {U(885), S("effect\\LG_BANISHINGPOINT.wav")}},
        {{2309}, {kShake, U(905), S("effect\\LG_TRAMPLE.wav")}},
        {{2310}, {U(906)}},
        {{2312}, {U(907), kToTarget}},
        {{2314}, {U(58), U(377), S("effect\\LG_RAGEBURST.wav")}},
        {{2320}, {{Op::IfUserLacks, 890}, U(886), U(890), S("effect\\LG_MOONSLASHER.wav"), {Op::EndIf}, U(58), U(885)}},
        {{2322}, {T(91)}},
        {{2323}, {U(886), {Op::AtUser, 142, nullptr, 260}, S("effect\\LG_EARTHDRIVE.wav")}},
        {{2324}, {U(886), T(886), T(899), T(894), T(906), S("effect\\LG_STARLANCE.wav")}},
        {{2326}, {U(885), U(886), S("effect\\SR_DRAGONCOMBO.wav")}},
        {{2327}, {{Op::IfUserLacks, 890}, U(886), U(890), S("effect\\SR_SKYPALM.wav"), {Op::EndIf}, T(548), T(550)}},
        {{2330}, {U(886), T(889), S("effect\\SR_BEASTCANNON.wav")}},
        {{2332}, {S("effect\\SR_FURYBLAST.wav")}},
        {{2336}, {U(457), U(886), U(893), kToTarget, T(458), S("effect\\SR_KNUCKLEARROW.wav")}},
        // "effect\흡기.wav" (inhale)
        {{2340}, {U(886), S("effect\\\xC8\xED\xB1\xE2.wav")}},
        {{2343}, {U(886), U(885), S("effect\\SR_GATEOFDOOM.wav")}},
        // "effect\mon_탄지신통.wav" (finger flick)
        {{2344}, {U(885), U(886), S("effect\\mon_\xC5\xBA\xC1\xF6\xBD\xC5\xC5\xEB.wav")}},
        {{2413}, {U(854), {Op::IfCreated}, kToTarget, S("effect\\metalic.wav")}},
        {{2426}, {U(863), kToTarget, kShake, T(466), S("effect\\LG_EARTHDRIVE.wav")}},
        {{2429}, {T(869), kToTarget, T(425), S("effect\\metalic.wav")}},
        {{5026}, {{Op::ParticleAtUserNoOwner, 1101}, {Op::ParticleAtUserForTarget, 1100}}},
        {{5046}, {{Op::ParticleAtUserForTarget, 1128}, {Op::ParticleAtTargetForTarget, 1129}}},
        {{8009}, {{Op::ByHitCount}}},
        {{8012}, {T(567), T(425)}},
        {{8024}, {T(960)}},
        {{8028}, {T(965)}},
        {{8030}, {T(967)}},
        {Range(8036, 8038), {T(966)}},
        {{8241}, {T(1031)}},
        {{8401}, {T(252), T(336)}},
        {{8404}, {U(441), T(441)}},
        {{8407}, {T(389)}},
        {{8410}, {U(214), T(214)}},
        {{8413}, {S("effect\\EF_FireWall.wav"), U(936), T(956)}},
        {{8414}, {S("effect\\ef_firehit.wav"), U(936), T(958)}},
        {{8415}, {S("effect\\EF_FireArrow1.wav"), U(936), kShake, T(955)}},
        {{8416}, {S("effect\\EF_IceLance2.wav"), U(886), T(949)}},
        {{8417}, {S("effect\\EF_IceLance.wav"), U(886), T(954)}},
        {{8418}, {S("effect\\EF_IceArrow1.wav"), U(886), U(894), T(952)}},
        {{8419}, {S("effect\\EF_ThunderStorm.wav"), U(937), T(947)}},
        {{8420}, {S("effect\\EF_LightBolt1.wav"), U(937), T(948)}},
        {{8421}, {S("effect\\EF_LightBolt3.wav"), U(937), kShake, T(951)}},
        {{8422}, {S("_stonecurse.wav"), U(938), T(957)}},
        {{8423}, {S("storm_sage_attack.wav"), U(938), T(953)}},
        {{8424}, {S("effect\\wizard_earthspike.wav"), U(938), kShake, T(950)}},
        {{8425}, {T(31), {Op::HitsOf, 1}}},
        // "effect\화염진.wav" (fire formation); 17 and the pointing only when 24 was created
        {{8426}, {S("effect\\\xC8\xAD\xBF\xB0\xC1\xF8.wav"), U(24), {Op::IfCreated}, T(17), {Op::ToTarget, 24}}},
        // "effect\폭염룡.wav" (blazing dragon)
        {{8428}, {T(901), T(17), S("effect\\\xC6\xF8\xBF\xB0\xB7\xE6.wav")}},
        {{8430}, {T(26), {Op::HitsOf, 1}}},
        {{8431}, {T(941)}},
        {{8433}, {T(942), U(439), kToTarget}},
        {{8434}, {S("effect\\\xB1\xE2\xB0\xF8\xC6\xF7.wav"), U(943), kToTarget}},
        {{8435}, {T(466), {Op::TargetUnlessCarries, 460}}},
        {{8437}, {S("effect\\\xB8\xCD\xC8\xA3\xB0\xE6\xC6\xC4\xBB\xEA.wav"), U(935), kToTarget}},
        {{8442}, {T(944)}},
    };
    return rows;
}

// The steps that need the game mode; nothing without one.
void GameModeStep(CGameMode* mode, const Step& step, CGameActor& user, CGameActor& target) {
    // Only this step is dropped without a game mode; the rest of the row still runs.
    if (mode == nullptr) {
        return;
    }
    switch (step.op) {
    case Op::Shake: mode->SendMsg(kQuakeViewMessage, 0, 0, 0, 0); break;
    // What the game mode launches is not recorded as the last effect, so a pointing or hit step
    // placed after Between, AtTarget or AtUser would reach an earlier actor effect, or none.
    case Op::Between: mode->LaunchEffectBetween(step.value, &user, &target, -1); break;
    case Op::AtTarget: mode->LaunchEffectAt(&target.m_pos, step.value, step.frames, 0); break;
    case Op::AtUser: mode->LaunchEffectAt(&user.m_pos, step.value, step.frames, 0); break;
    case Op::Arrows: {
        // One arrow to the target, then one to the centre of each neighbour cell, on the ground.
        mode->MakeArrowEffect(&user.m_pos, &target.m_pos, 18.0f);
        int cellX = 0;
        int cellY = 0;
        // Cells lie in the x and z plane; y is the height and is looked up separately for each
        // neighbour.
        mode->WorldToCell(target.m_pos.x, target.m_pos.z, &cellX, &cellY);
        // The offsets cover the eight cells around the target and leave out {0, 0}, which the
        // first arrow has served, for nine arrows in all. A target in cell (10, 20) gets arrows to
        // (11, 20), (11, 21), (11, 19) and so on.
        static const int kNeighbours[8][2] = {{1, 0}, {1, 1}, {1, -1}, {-1, 0}, {-1, 1}, {-1, -1}, {0, 1}, {0, -1}};
        for (const auto& offset : kNeighbours) {
            C3dVector to{0.0f, 0.0f, 0.0f};
            // x and z must be filled in before the height query, which is given this point.
            // Without a world y stays at 0.
            mode->CellToWorld(cellX + offset[0], cellY + offset[1], &to.x, &to.z);
            if (const CWorld* world = mode->GetWorld()) {
                to.y = world->GetHeightAt(to);
            }
            mode->MakeArrowEffect(&user.m_pos, &to, 18.0f);
        }
        break;
    }
    default: break;
    }
}

// A linear search through the rows and their skill lists. Null means that the skill has no
// built-in row, which the caller treats as nothing to show.
const Row* FindRow(int skillId) {
    for (const Row& row : Rows()) {
        if (std::find(row.skills.begin(), row.skills.end(), skillId) != row.skills.end()) {
            return &row;
        }
    }
    return nullptr;
}

// One run of a row: the actors, the hit count and the effect launched last.
class CRowRun {
public:
    // Holds references to both actors and does not own them, so a run must not outlive either;
    // LaunchSkillHitEffects uses it as a temporary for a single row.
    CRowRun(CGameActor& user, CGameActor& target, int hits) : m_user(user), m_target(target), m_hits(hits) {}

    // Handles the steps that steer the row and passes the others to Do. IfUserLacks skips forward
    // to EndIf, whereas IfCreated and NotOnSelf can end the row outright.
    void Run(const Row& row) {
        bool skipping = false;
        for (const Step& step : row.steps) {
            // This must be tested before the skipping check, or a skipped block would never end.
            // One flag serves the whole row, so blocks cannot be nested.
            if (step.op == Op::EndIf) {
                skipping = false;
                continue;
            }
            if (skipping) {
                continue;
            }
            if (step.op == Op::IfUserLacks) {
                // For skill 2320, a user already carrying 890 skips 886, 890 and the sound, but 58
                // and 885 after EndIf are launched all the same.
                skipping = m_user.HasEffect(step.value);
                continue;
            }
            // In the row for skill 2413, if effect 854 was not created, neither the pointing nor
            // the sound happens. NotOnSelf compares addresses, so it asks whether both references
            // are the same object.
            if ((step.op == Op::IfCreated && m_last == nullptr) || (step.op == Op::NotOnSelf && &m_user == &m_target)) {
                return;
            }
            if (step.op == Op::IfCreated) {
                // The tested effect is kept apart because later launches replace m_last. Skill
                // 8426 creates 24, then launches 17 on the target, and its closing ToTarget must
                // still reach 24.
                m_kept = m_last;
                continue;
            }
            Do(step);
        }
    }

private:
    void Launch(CGameActor* actor, int effectId) {
        // m_last is overwritten even when the launch yields nothing, so later pointing and hit
        // steps cannot land on the effect of an earlier launch by mistake.
        m_last = actor != nullptr ? actor->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f) : nullptr;
    }

    void Do(const Step& step) {
        CGameMode* mode = GetCurGameMode();
        switch (step.op) {
        case Op::OnUser: Launch(&m_user, step.value); break;
        case Op::OnTarget: Launch(&m_target, step.value); break;
        // Without a game mode the actor is null; Launch then only clears the last effect.
        case Op::OnLocalPlayer: Launch(mode != nullptr ? mode->GetPlayer() : nullptr, step.value); break;
        // Here value is just a switch: any non-zero number picks the kept effect, and it is not
        // compared with an effect id. The plain kToTarget has 0 and uses the last launch.
        case Op::ToTarget: PointAt(step.value != 0 ? m_kept : m_last, &m_target.m_pos); break;
        case Op::ToUser: PointAt(m_last, &m_user.m_pos); break;
        case Op::ToTargetId: {
            // The effect copies the point it is given; the id keeps all its bits.
            const C3dVector targetId{0.0f, ActorIdToSlot(m_target.m_id), 0.0f};
            PointAt(m_last, &targetId);
            break;
        }
        case Op::Hits: SetHits(m_last, m_hits); break;
        case Op::HitsOf: SetHits(m_last, step.value); break;
        case Op::Sound: PlaySound(step.text); break;
        case Op::UserUnlessCarries:
            // When the user already carries the effect, Launch is not called and m_last keeps
            // whatever the previous launch left there.
            if (!m_user.HasEffect(step.value)) {
                Launch(&m_user, step.value);
            }
            break;
        case Op::TargetUnlessCarries:
            if (!m_target.HasEffect(step.value)) {
                Launch(&m_target, step.value);
            }
            break;
        // One hit launches 565, two launch 566, and any other count, including 0, launches 567.
        case Op::ByHitCount: Launch(&m_target, m_hits == 1 ? 565 : m_hits == 2 ? 566 : 567); break;
        case Op::ParticleAtUserNoOwner: LaunchParticle(nullptr, step.value, m_user.m_pos, 0); break;
        // Here the user owns the particle and the target's id goes along as its parameter;
        // ParticleAtUserNoOwner sends 0 for both.
        case Op::ParticleAtUserForTarget: LaunchParticle(&m_user, step.value, m_user.m_pos, m_target.m_id); break;
        case Op::ParticleAtTargetForTarget: LaunchParticle(&m_target, step.value, m_target.m_pos, m_target.m_id); break;
        // Shake, Between, AtTarget, AtUser and Arrows are carried out there. NotOnSelf also
        // arrives here when the actors differ, and falls through to that switch's empty default.
        default: GameModeStep(mode, step, m_user, m_target); break;
        }
    }

    CGameActor& m_user;
    CGameActor& m_target;
    int m_hits;
    // Null until a launch creates something, and null again after a launch that fails; the helpers
    // that use it accept this.
    CTesEffect* m_last = nullptr;
    CTesEffect* m_kept = nullptr; // the effect an "only when created" step tested
};

} // namespace

namespace {

// Whether the scripts describe the skill; plays the wave `waveQuery` names when they do.
bool DescribesSkill(CLuaHost* host, int skillId, const char* waveQuery) {
    bool described = false;
    // Both a failed call and an answer of false mean not described, which lets
    // LaunchSkillHitEffects fall back on the built-in rows.
    if (!AskStateScript(host, "HaveSkillEffectInfo", "d>b", skillId, &described) || !described) {
        return false;
    }
    std::string sound;
    // A missing or failing wave query only means silence; the skill still counts as described.
    if (AskStateScript(host, waveQuery, "d>s", skillId, &sound)) {
        PlaySound(sound);
    }
    return true;
}

// Hands every effect id the query pair lists (up to kMaxScriptEffects, -1 skipped) to
// `launch`; false when the count query failed.
template <class Launch>
bool ForEachScriptEffect(CLuaHost* host, const char* countQuery, const char* idQuery, int skillId, Launch&& launch) {
    int count = 0;
    if (!AskStateScript(host, countQuery, "d>d", skillId, &count)) {
        return false;
    }
    // Script positions start at 1. A count of 250 is cut to 100, and a count of 0 or less runs no
    // pass yet still returns true, because the count query itself worked.
    for (int i = 1; i <= std::min(count, kMaxScriptEffects); ++i) {
        // Preset on each pass, so an answer that leaves the variable unwritten is skipped like an
        // explicit -1.
        int effectId = -1;
        if (AskStateScript(host, idQuery, "dd>d", skillId, i, &effectId) && effectId != -1) {
            launch(effectId);
        }
    }
    return true;
}

} // namespace

// False means that the skill is not described or that its count query failed; in the second case
// the wave may already have played. True does not promise that an effect was created.
bool CGameState::LaunchLuaSkillEffects(int skillId, int /*unused*/, CGameActor* user, CGameActor* target) {
    if (!DescribesSkill(m_luaState, skillId, "GetEffectWaveFileName")) {
        return false;
    }
    return ForEachScriptEffect(m_luaState, "GetEffectNum", "GetEffectID", skillId, [&](int effectId) {
        if (IsParticle(effectId)) {
            // A particle can start without a user, in which case it is placed at the origin.
            const C3dVector at = user != nullptr ? user->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
            // The target's id is passed on only when it differs from the user's, so a skill used
            // on oneself sends 0. A target without a user counts as aimed.
            const bool aimed = target != nullptr && (user == nullptr || target->m_id != user->m_id);
            LaunchParticle(nullptr, effectId, at, aimed ? target->m_id : 0);
            return;
        }
        // From here on the effect is launched by the user itself, so without one the id is
        // skipped.
        if (user == nullptr) {
            return;
        }
        CTesEffect* effect = user->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
        bool onTarget = false;
        // The script is asked only once an effect exists. If the call fails, the answer is false
        // or there is no target, the effect stays where it was launched and is not pointed.
        if (effect != nullptr && AskStateScript(m_luaState, "IsOnTarget", "d>b", skillId, &onTarget) && onTarget &&
            target != nullptr) {
            PointAt(effect, &target->m_pos);
        }
    });
}

// Returns true as soon as the scripts describe the skill, even with no target or a failed count
// query. That result keeps LaunchSkillHitEffects from running the built-in row as well.
bool CGameState::LaunchLuaTargetEffects(int skillId, int /*hits*/, CGameActor* /*user*/, CGameActor* target) {
    if (!DescribesSkill(m_luaState, skillId, "GetTargetEffectWaveFileName")) {
        return false;
    }
    if (target != nullptr) {
        ForEachScriptEffect(m_luaState, "GetTargetEffectNum", "GetTargetEffectID", skillId, [&](int effectId) {
            if (IsParticle(effectId)) {
                // Unlike the particles of LaunchLuaSkillEffects, this one belongs to the target
                // and is sent 0 as its parameter.
                LaunchParticle(target, effectId, target->m_pos, 0);
            } else {
                target->LaunchEffect(effectId, 0.0f, 0.0f, 0.0f, 0.0f);
            }
        });
    }
    return true;
}

// Uses the same wave query as LaunchLuaSkillEffects, so calling both for one skill would play its
// wave twice. Like the target variant, it returns true for each described skill.
bool CGameState::LaunchLuaGroundEffects(int skillId, const C3dVector& position) {
    if (!DescribesSkill(m_luaState, skillId, "GetEffectWaveFileName")) {
        return false;
    }
    ForEachScriptEffect(m_luaState, "GetGroundEffectNum", "GetGroundEffectID", skillId, [&](int effectId) {
        if (IsParticle(effectId)) {
            LaunchParticle(nullptr, effectId, position, 0);
        } else if (CGameMode* mode = GetCurGameMode()) {
            // The call is given the address of a local copy, so it cannot alter the caller's
            // position.
            C3dVector at = position;
            // An effect with a default lifetime of 90 frames is thus launched for 100.
            mode->LaunchEffectAt(&at, effectId, GetEffectDuration(effectId) + kGroundEffectExtraFrames, 0);
        }
    });
    return true;
}

// The scripts come first and the built-in rows second, never both: a described skill returns at
// once, and one found in neither place shows nothing. The null tests stand first in the condition,
// so with either actor missing the scripts are not asked and no wave plays.
void CGameState::LaunchSkillHitEffects(int skillId, int hits, CGameActor* user, CGameActor* target) {
    if (user == nullptr || target == nullptr || LaunchLuaTargetEffects(skillId, hits, user, target)) {
        return;
    }
    if (const Row* row = FindRow(skillId)) {
        CRowRun(*user, *target, hits).Run(*row);
    }
}

// Job, id and actor predicates, the base-job map, level limits and the displayed job.
#include <algorithm>
#include <iterator>

#include "state/game_state.h"
#include "state/game_state_links.h"
#include "state/status_icon_list.h"
#include "world/map_property_mgr.h"

namespace {

// Answers questions about jobs, item types, ids and actors, mostly from fixed number ranges and
// two constant tables. The static predicates depend on their argument alone, while the const
// members also read CGameState's fields and reach actors and the world through
// GetGameStateLinks(). Small predicates serve as parts of larger ones: the level limits try job
// sets in turn and stop at the first match, and CanOfferToActor joins several checks on the player
// and the target. The base-job map is searched by halves and leads from a variant to its base; the
// display table is scanned in order and leads from the player's job to the form shown.
struct JobPair {
    int from;
    int to;
};

// Variant job -> base job, sorted by variant.
constexpr JobPair kBaseJobs[] = {
    {13, 7},      {21, 14},     {4014, 4008}, {4022, 4015}, {4036, 4030}, {4044, 4037}, {4080, 4054}, {4081, 4060},
    {4082, 4066}, {4083, 4073}, {4084, 4056}, {4085, 4062}, {4086, 4058}, {4087, 4064}, {4088, 4054}, {4089, 4060},
    {4090, 4054}, {4091, 4060}, {4092, 4054}, {4093, 4060}, {4094, 4054}, {4095, 4060}, {4109, 4096}, {4110, 4102},
    {4111, 4098}, {4112, 4100}, {4114, 25},   {4115, 24},   {4116, 1},    {4117, 4049}, {4118, 4011}, {4119, 5},
    {4120, 4071}, {4121, 4019}, {4122, 3},    {4123, 4047}, {4124, 0},    {4125, 15},   {4126, 4},    {4127, 4070},
    {4128, 23},   {4129, 4057}, {4130, 2},    {4131, 16},   {4132, 4067}, {4133, 4055}, {4134, 9},    {4135, 4017},
    {4136, 4010}, {4137, 18},   {4138, 10},   {4139, 4016}, {4140, 4059}, {4141, 6},    {4142, 17},   {4143, 4072},
    {4144, 4018}, {4145, 12},   {4146, 4013}, {4147, 20},   {4148, 4068}, {4149, 19},   {4150, 4012}, {4151, 4069},
    {4152, 4021}, {4153, 4020}, {4154, 11},   {4155, 4046}, {4156, 8},    {4157, 4009}, {4158, 4023}, {4159, 4024},
    {4160, 4025}, {4161, 4026}, {4162, 4027}, {4163, 4028}, {4164, 4034}, {4165, 4035}, {4166, 4038}, {4167, 4039},
    {4168, 4040}, {4169, 4041}, {4170, 4042}, {4171, 4043}, {4172, 4045}, {4173, 4097}, {4174, 4099}, {4175, 4101},
    {4176, 4103}, {4177, 4104}, {4178, 4105}, {4179, 4106}, {4180, 4107}, {4181, 4029}, {4182, 4108}, {4183, 4001},
    {4184, 4002}, {4185, 4003}, {4186, 4004}, {4187, 4005}, {4188, 4006}, {4189, 4007}, {4192, 4190}, {4193, 4191},
    {4194, 4031}, {4195, 4032}, {4196, 4033}, {4197, 4058}, {4198, 4056}, {4199, 7},    {4200, 4008}, {4201, 4066},
    {4202, 4054}, {4203, 14},   {4204, 4015}, {4205, 4100}, {4206, 4098}, {4207, 4030}, {4208, 4102}, {4209, 4096},
    {4210, 4037}, {4213, 4211}, {4214, 4212}, {4216, 4215}, {4219, 4218}, {4221, 4220}, {4230, 4222}, {4231, 4211},
    {4232, 4224}, {4233, 4225}, {4234, 4226}, {4235, 4227}, {4236, 4228}, {4237, 4229},
};

// Runs at compile time. The >= also refuses two rows with the same variant, since the search would
// find only the first of them.
constexpr bool SortedByVariant() {
    for (std::size_t i = 1; i < std::size(kBaseJobs); ++i) {
        if (kBaseJobs[i - 1].from >= kBaseJobs[i].from) {
            return false;
        }
    }
    return true;
}
static_assert(SortedByVariant(), "the base-job map is searched by halves");

// The player's job as a mount or transformation bit shows it; the first row that matches wins.
struct DisplayJobRow {
    int job;
    // Tested against m_effectState. One bit serves many jobs, so a row needs both the job and the
    // bit to match.
    std::uint32_t bit;
    int shown;
};

// Order matters where one job has several rows: job 4054 with both 0x80000 and 0x800000 set is
// shown as 4080, because that row stands before the one for 4088.
constexpr DisplayJobRow kDisplayJobs[] = {
    {7, 0x20, 13},           {14, 0x20, 21},          {4008, 0x20, 4014},      {4030, 0x20, 4036},
    {4015, 0x20, 4022},      {4037, 0x20, 4044},      {4066, 0x20, 4082},      {4073, 0x20, 4083},
    {4102, 0x20, 4110},      {4054, 0x80000, 4080},   {4060, 0x80000, 4081},   {4096, 0x80000, 4109},
    {4054, 0x800000, 4088},  {4060, 0x800000, 4089},  {4054, 0x1000000, 4090}, {4060, 0x1000000, 4091},
    {4054, 0x2000000, 4092}, {4060, 0x2000000, 4093}, {4054, 0x4000000, 4094}, {4060, 0x4000000, 4095},
    {4047, 0x8000, 4048},    {4056, 0x200000, 4084},  {4062, 0x200000, 4085},  {4098, 0x200000, 4111},
    {4058, 0x400000, 4086},  {4064, 0x400000, 4087},  {4100, 0x400000, 4112},  {4226, 0x8000, 4238},
};

// Inclusive: level 70 may offer, 69 may not.
constexpr int kMinOfferBaseLevel = 70;
// Inclusive as well: a target of level 50 passes, 51 does not.
constexpr int kMaxOfferActorLevel = 50;

// Both ends belong to the range.
bool InRange(int value, int low, int high) { return value >= low && value <= high; }

// The hand-item classes of the dual weapon type: 0 A, 1 B, 2 C, 3 none of these.
int HandItemClass(int itemId) {
    // The result indexes kDualWeaponTypes as a row or a column, so it has to stay within 0 to 3.
    // An empty hand, id 0, falls through to 3.
    if (InRange(itemId, 1100, 1149) || InRange(itemId, 13400, 13499) || InRange(itemId, 500000, 509999)) {
        return 0;
    }
    if (InRange(itemId, 1200, 1249) || InRange(itemId, 13000, 13099) || InRange(itemId, 28700, 28899) ||
        InRange(itemId, 510000, 519999)) {
        return 1;
    }
    if (InRange(itemId, 1300, 1349) || InRange(itemId, 520000, 529999)) {
        return 2;
    }
    return 3;
}

// The row is the first hand's class, the column the second's. Column 3 holds the results for a
// single item, and row 3 is all zero. The order of the hands counts for class C: A then C gives
// 30, C then A gives 6.
constexpr int kDualWeaponTypes[4][4] = {
    {26, 28, 30, 2},
    {28, 25, 29, 1},
    {6, 6, 27, 6},
    {0, 0, 0, 0},
};

} // namespace

// CanOfferToActor refuses these jobs for both player and target. The set overlaps others: 4223,
// for one, is also in IsJobSetB.
bool CGameState::IsSmallBodyJob(int job) {
    return InRange(job, 4023, 4045) || InRange(job, 4096, 4112) || InRange(job, 4158, 4182) || job == 4191 ||
           InRange(job, 4193, 4196) || InRange(job, 4205, 4210) || job == 4220 || InRange(job, 4222, 4238);
}

// The three type groups share no value and together cover 0 to 19 once each; a type of 20 or more
// belongs to none of them.
bool CGameState::IsItemTypeGroup21(int type) { return type == 0 || type == 1 || type == 2 || type == 18; }

bool CGameState::IsItemTypeGroup22(int type) {
    return type == 4 || type == 5 || type == 8 || type == 9 || InRange(type, 11, 15);
}

bool CGameState::IsItemTypeGroup23(int type) {
    return type == 3 || type == 6 || type == 7 || type == 10 || type == 16 || type == 17 || type == 19;
}

bool CGameState::IsCostumeOrShadowLocation(std::uint32_t location) {
    // Whole masks are compared, not single bits, so each accepted combination needs its own entry.
    // 0xC00 is 0x400 with 0x800 and is listed; 0x2400 is not listed and gives false.
    constexpr std::uint32_t kLocations[] = {0x400,  0x800,   0xC00,   0x1000,  0x1400,  0x1800,   0x1C00,
                                            0x2000, 0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x200000};
    return std::find(std::begin(kLocations), std::end(kLocations), location) != std::end(kLocations);
}

bool CGameState::IsJobSetB(int job) {
    return InRange(job, 4211, 4216) || job == 4223 || job == 4224 || job == 4229 || job == 4231 || job == 4232 ||
           job == 4237;
}

// Takes the raw entry index, counted before hidden entries are left out. CountHiddenHotKeys and
// VisibleToHotKeyIndex begin their scans at kFirstHiddenHotKey, so an entry hidden below that
// constant would go unnoticed there.
bool CGameState::IsHiddenHotKey(int list, int entry) {
    if (list != 1) {
        return false;
    }
    return entry == 30 || entry == 36 || entry == 43 || entry == 45 || entry == 46 || entry == 48 ||
           InRange(entry, 53, 60);
}

bool CGameState::IsMonsterActor(const CGameActor* actor) const {
    if (actor == nullptr) {
        return false;
    }
    // Goes by the actor's display job, whereas CanOfferToActor reads GetJob.
    const int job = GetGameStateLinks().GetDisplayJob(*actor);
    return InRange(job, 1001, 3998) || InRange(job, 20021, 31999);
}

bool CGameState::IsPlayerActorId(std::uint32_t id) const {
    // Id 0 is refused before the player's id is asked for, so it cannot match a player id of 0.
    if (id == 0) {
        return false;
    }
    std::uint32_t playerId = 0;
    // The comparison runs only if GetPlayerId succeeds; without a player id the answer is false.
    return GetGameStateLinks().GetPlayerId(playerId) && playerId == id;
}

bool CGameState::IsMyCompanion(std::int32_t id) const {
    // -1 is ruled out first, so a companion field that holds -1 does not match it.
    return id != -1 && (id == m_homunId || id == m_mercId || id == m_petId || id == m_elementalId);
}

bool CGameState::IsPartyMember(std::int32_t accountId, std::uint8_t onlineOnly) const {
    auto it = std::find_if(m_partyList.begin(), m_partyList.end(),
                           [accountId](const SPartyMemberRecord& member) { return member.accountId == accountId; });
    // Only the first record with this account is judged. A nonzero onlineOnly also demands that
    // its state be 0.
    return it != m_partyList.end() && (onlineOnly == 0 || it->state == 0);
}

bool CGameState::HasStatus(std::int32_t statusId) const {
    return std::any_of(g_statusIconList.begin(), g_statusIconList.end(),
                       [statusId](const SStatusIconEntry& entry) { return entry.statusId == statusId; });
}

bool CGameState::IsTrackedAchievement(std::int32_t achievementId) const {
    return std::any_of(m_trackedAchievements.begin(), m_trackedAchievements.end(),
                       [achievementId](const STrackedAchievement& entry) { return entry.id == achievementId; });
}

int CGameState::GetWorldValue76() const { return GetGameStateLinks().GetWorldValue76(); }

int CGameState::GetWorldValue80() const { return GetGameStateLinks().GetWorldValue80(); }

int CGameState::GetWorldKind() const { return GetWorldValue80() != 0 ? 1 : 0; }

int CGameState::GetMapProperty(int key) const {
    const CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance();
    // Without a manager the answer is 0, which a caller cannot tell from a property whose value is
    // 0.
    return properties != nullptr ? properties->GetProperty(m_curMapId, key) : 0;
}

int CGameState::GetBaseJob(int job) {
    // Finds the first row whose variant is not below the job; the equality test then sorts out
    // near misses. Job 13 hits its row and gives 7. Job 14 lands on the row of 21, does not match
    // and comes back unchanged. No base in the table is itself a variant, so one lookup is enough.
    auto it = std::lower_bound(std::begin(kBaseJobs), std::end(kBaseJobs), job,
                               [](const JobPair& pair, int value) { return pair.from < value; });
    return it != std::end(kBaseJobs) && it->from == job ? it->to : job;
}

int CGameState::GetMaxBaseLevel(int job) const {
    const SExternalSettings& limits = m_externalSettings;
    // The first set that holds the job decides, and a job in none of them gets the general
    // baseLevel.
    if (IsJob4054To4112(job)) {
        return limits.baseLevel3rd;
    }
    if (IsJob4190To4193(job)) {
        return limits.baseLevelExtend2;
    }
    if (IsJobSetB(job)) {
        return limits.baseLevelUpperJob;
    }
    if (IsJob4217To4221(job)) {
        return limits.baseLevelFelid;
    }
    return limits.baseLevel;
}

int CGameState::GetMaxJobLevel(int job) const {
    const SExternalSettings& limits = m_externalSettings;
    // Tested ahead of the other groups, so a job in this set keeps its limit even if a later test
    // would take it too.
    if (IsJobSetA(job)) {
        return limits.jobLevelGrandNovice;
    }
    // Jobs 4222 and 4228 are named one by one here and must be caught before the wider sets below
    // are tried.
    if (InRange(job, 4008, 4022) || job == 24 || job == 25 || job == 4228 || job == 4222) {
        return limits.jobLevel2nd;
    }
    if (job == 0 || job == 4023 || job == 4001) {
        return limits.jobLevelNovice;
    }
    if (IsJob4054To4112(job)) {
        return limits.jobLevel3rd;
    }
    if (IsJob4190To4193(job)) {
        return limits.jobLevelExtend2;
    }
    if (IsJobSetB(job)) {
        return limits.jobLevelUpperJob;
    }
    if (IsJob4217To4221(job)) {
        return limits.jobLevelFelid;
    }
    // Jobs that no test above takes, unknown numbers included, end here.
    return limits.jobLevelBase;
}

int CGameState::GetDualWeaponType(int firstItemId, int secondItemId) {
    // A lone item counts as the first hand's, whichever hand holds it. For (0, 1200) the swap
    // gives row 1, column 3, so type 1; unswapped, row 3 would give 0.
    if (firstItemId == 0) {
        if (secondItemId == 0) {
            return 0;
        }
        firstItemId = secondItemId;
        secondItemId = 0;
    }
    return kDualWeaponTypes[HandItemClass(firstItemId)][HandItemClass(secondItemId)];
}

// The context menu's offer entry: an experienced player of normal size, the packet
// handlers' permission, and a low-level party member of normal size as the target.
bool CGameState::CanOfferToActor(std::uint32_t actorId) const {
    // The player's own conditions come first and need no actor lookup. The display job is used, so
    // a mount or transformation can change the answer.
    if (m_baseLevel < kMinOfferBaseLevel || IsSmallBodyJob(GetDisplayJob()) || m_offerFlag == 0) {
        return false;
    }
    CGameStateLinks& links = GetGameStateLinks();
    const CGameActor* actor = FindActor(actorId);
    if (actor == nullptr) {
        return false;
    }
    const int job = links.GetJob(*actor);
    // The target is held to more than the player: jobs 4001 to 4021 are refused as well.
    if (IsSmallBodyJob(job) || InRange(job, 4001, 4021)) {
        return false;
    }
    const std::string name = links.GetActorName(actorId);
    // Membership is matched by name, not by account id as in IsPartyMember.
    const bool inParty = std::any_of(m_partyList.begin(), m_partyList.end(),
                                     [&name](const SPartyMemberRecord& member) { return member.name == name; });
    return inParty && static_cast<std::int16_t>(links.GetLevel(*actor)) <= kMaxOfferActorLevel;
}

CGameActor* CGameState::FindActor(std::uint32_t id) const { return GetGameStateLinks().FindActor(id); }

std::string CGameState::GetEmblemFileName(int guildId, int version) const {
    // Guild 12 with version 3 gives m_emblemFolder followed by "_12_3.ebm"; no path separator is
    // put in. A version of 0 or less ignores that folder and uses the fixed texture path with the
    // guild id alone.
    if (version <= 0) {
        return "..\\data\\texture\\effect\\flagGraffiti" + std::to_string(guildId) + ".ebm";
    }
    return m_emblemFolder + "_" + std::to_string(guildId) + "_" + std::to_string(version) + ".ebm";
}

int CGameState::GetDisplayJob() const {
    // Job 7 with bit 0x20 set is shown as 13; with no matching row the real job is returned.
    for (const DisplayJobRow& row : kDisplayJobs) {
        if (row.job == m_job && (m_effectState & row.bit) != 0) {
            return row.shown;
        }
    }
    return m_job;
}

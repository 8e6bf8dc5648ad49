// The player character's layers: which action and sprite files each layer holds for the
// job, sex and equipment, the staff accounts' fixed look, the weapon look of the hand
// items, and the names of the palette and layer-order files.
#include <algorithm>
#include <initializer_list>

#include "actors/pc.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/imf_res.h"
#include "graphics/formats/spr_res.h"
#include "locale/client_info.h"
#include "locale/service_type_rules.h"
#include "sprites/ui_resource_mgr.h"
#include "state/game_state.h"

namespace {

// 인간족\몸통\여\운영자_여, 인간족\몸통\남\운영자_남: the staff bodies by sex.
constexpr const char* kStaffBody[2] = {
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\\xBF\xA9\\\xBF\xEE\xBF\xB5\xC0\xDA_\xBF\xA9",
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\\xB3\xB2\\\xBF\xEE\xBF\xB5\xC0\xDA_\xB3\xB2"};
// 인간족\운영자\운영자_여_검, 인간족\운영자\운영자_남_검: the staff weapons.
constexpr const char* kStaffWeapon[2] = {
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEE\xBF\xB5\xC0\xDA\\\xBF\xEE\xBF\xB5\xC0\xDA_\xBF\xA9_\xB0\xCB",
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEE\xBF\xB5\xC0\xDA\\\xBF\xEE\xBF\xB5\xC0\xDA_\xB3\xB2_\xB0\xCB"};
// The same with 운영자2 for the special accounts.
constexpr const char* kSpecialBody[2] = {
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\\xBF\xA9\\\xBF\xEE\xBF\xB5\xC0\xDA"
    "2_\xBF\xA9",
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xB8\xF6\xC5\xEB\\\xB3\xB2\\\xBF\xEE\xBF\xB5\xC0\xDA"
    "2_\xB3\xB2"};
constexpr const char* kSpecialWeapon[2] = {
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEE\xBF\xB5\xC0\xDA\\\xBF\xEE\xBF\xB5\xC0\xDA"
    "2_\xBF\xA9_\xB0\xCB",
    "\xC0\xCE\xB0\xA3\xC1\xB7\\\xBF\xEE\xBF\xB5\xC0\xDA\\\xBF\xEE\xBF\xB5\xC0\xDA"
    "2_\xB3\xB2_\xB0\xCB"};
// 몬스터\: the monster sprites of a disguise.
constexpr const char* kMonsterFolder = "\xB8\xF3\xBD\xBA\xC5\xCD\\";

bool IsOneOf(int value, std::initializer_list<int> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Weapon looks that carry a glow layer.
bool HasGlow(int view) { return (view >= 1 && view <= 7) || (view >= 16 && view <= 18) || (view >= 25 && view <= 30); }

// Jobs whose two-weapon look falls back to view 2 in UpdateWeaponShield when the pair gives view
// 0, 7 or 8.
bool IsDualWielder(int job) { return IsOneOf(job, {12, 4013, 4035, 4059, 4065, 4101}); }

// May give null, so callers test the result before they build a path from it.
CUIResourceMgr* Paths() { return CUIResourceMgr::GetInstance(); }

// An empty slot gives an empty name, so the name getters never need their own null check.
template <class T> std::string NameOf(const T* res) { return res != nullptr ? res->GetName() : ""; }

} // namespace

bool CPc::IsStaffAccount() const { return IsYellowAid(static_cast<DWORD>(m_id)); }

// The file a layer loads: staff accounts wear fixed bodies and weapons and no glow (none).
std::optional<std::string> CPc::LayerFile(int layer, const std::string& name, const char* extension) const {
    // Head, accessories and shield follow the requested name even for staff accounts; only body,
    // weapon and glow are overridden.
    if (!IsStaffAccount() || (layer != kBody && layer != kWeapon && layer != kGlow)) {
        return name;
    }
    // No value differs from an empty name: ReplaceLayerRes stops before the resource manager is
    // asked, and the slot stays null.
    if (layer == kGlow) {
        return std::nullopt;
    }
    const bool special = IsSpecialActorId(static_cast<unsigned>(m_id));
    // The mask keeps the index inside the two-entry tables whatever m_sex holds; a value of 3, for
    // example, picks entry 1.
    const int sex = m_sex & 1;
    // The fixed paths are stored without an ending so that one table serves both file kinds; the
    // caller's ".Act" or ".Spr" completes them.
    return std::string(layer == kBody ? (special ? kSpecialBody : kStaffBody)[sex]
                                      : (special ? kSpecialWeapon : kStaffWeapon)[sex]) +
           extension;
}

// Releases the slot's resource and holds the layer's file instead; null when it has none.
template <class T>
T* CPc::ReplaceLayerRes(std::vector<T*>& slots, int layer, const std::string& name, const char* extension) {
    // The check is against kLayerCount and not the vector's size, so both slot vectors must
    // already hold kLayerCount entries when a layer is set.
    if (layer < 0 || layer >= kLayerCount) {
        return nullptr;
    }
    T*& slot = slots[static_cast<std::size_t>(layer)];
    if (slot != nullptr) {
        // The slot is emptied before the new file is looked up, so every later exit leaves either
        // null or a locked resource, never a pointer whose lock was given up.
        slot->Unlock();
        slot = nullptr;
    }
    const std::optional<std::string> file = LayerFile(layer, name, extension);
    if (!file) {
        return nullptr;
    }
    slot = CResMgr::GetInstance().GetAs<T>(file->c_str());
    if (slot != nullptr) {
        // This lock is the slot's own hold on the resource and is paired with the Unlock at the
        // next replacement.
        slot->Lock();
    }
    return slot;
}

CActRes* CPc::SetLayerAct(int layer, const std::string& name) {
    return ReplaceLayerRes(m_layerAct, layer, name, ".Act");
}

CSprRes* CPc::SetLayerSpr(int layer, const std::string& name) {
    return ReplaceLayerRes(m_layerSpr, layer, name, ".Spr");
}

void CPc::SetLayerNames(int layer, const std::string& act, const std::string& spr) {
    SetLayerAct(layer, act);
    SetLayerSpr(layer, spr);
}

void CPc::SetLayerActs(const std::vector<std::string>& names) {
    // Runs over all the slots, not over the list: with three names, slots 0 to 2 take them and
    // slots 3 to 8 get an empty name, so nothing of the former look stays. Names past the ninth
    // are ignored. Slot 8 has no name in the Layer enum.
    for (int i = 0; i < kLayerCount; ++i) {
        SetLayerAct(i, i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : "");
    }
}

void CPc::SetLayerSprs(const std::vector<std::string>& names) {
    for (int i = 0; i < kLayerCount; ++i) {
        SetLayerSpr(i, i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : "");
    }
}

CActRes* CPc::GetLayerAct(int layer) const {
    return layer >= 0 && layer < static_cast<int>(m_layerAct.size()) ? m_layerAct[static_cast<std::size_t>(layer)]
                                                                     : nullptr;
}

CSprRes* CPc::GetLayerSpr(int layer) const {
    // Checked as the actions are: an index past the layers names no resource.
    return layer >= 0 && layer < static_cast<int>(m_layerSpr.size()) ? m_layerSpr[static_cast<std::size_t>(layer)]
                                                                     : nullptr;
}

std::string CPc::GetLayerActName(int layer) const { return NameOf(GetLayerAct(layer)); }

std::string CPc::GetLayerSprName(int layer) const { return NameOf(GetLayerSpr(layer)); }

// The position in the list is the layer number and empty slots keep their place as empty strings,
// so the result can be handed back to SetLayerActs.
std::vector<std::string> CPc::GetLayerActNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < kLayerCount; ++i) {
        names.push_back(GetLayerActName(i));
    }
    return names;
}

std::vector<std::string> CPc::GetLayerSprNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < kLayerCount; ++i) {
        names.push_back(GetLayerSprName(i));
    }
    return names;
}

// Builds the body layer from the first case that fits: disguise, then option bit 12 or job 22,
// then the ordinary body. It can also change m_sex, so layers whose paths depend on the sex must
// be built after it.
void CPc::SetJobSprite(int job) {
    // These jobs exist for one sex only. The correction is written to the member, so head,
    // accessory and palette paths built later use the same sex.
    if (IsOneOf(job, {19, 4020, 4042, 4068, 4075}) && m_sex == 0) {
        m_sex = 1;
    } else if (IsOneOf(job, {20, 4021, 4043, 4069, 4076}) && m_sex == 1) {
        m_sex = 0;
    }
    m_shadowScale = g_gameState.GetFloatTableValue(job);
    std::string act;
    std::string spr;
    CUIResourceMgr* paths = Paths();
    const DWORD bits = m_effectState;
    // A disguise needs no path builder and wins over the option bits.
    if (IsDisguised()) {
        const std::string name = kMonsterFolder + g_gameState.GetJobNameString(GetBodyOverride());
        act = name + ".act";
        spr = name + ".spr";
        // Action and sprite are checked separately; a file that does not exist becomes an empty
        // name instead of being requested.
        act = CResMgr::GetInstance().IsExist(act) ? act : "";
        spr = CResMgr::GetInstance().IsExist(spr) ? spr : "";
    } else if (paths != nullptr && (CGameState::OptionBit12(bits) || job == 22)) {
        act = g_gameState.GetResPathC(0, job, 22, m_sex, 0);
        spr = g_gameState.GetResPathC(1, job, 22, m_sex, 0);
    } else if (paths != nullptr) {
        // The option bits may turn the job into another sprite job, so the style test below looks
        // at the result and not at the job passed in.
        int spriteJob = SpriteJobFor(job, bits);
        int style = m_bodyStyle;
        if (spriteJob == 26 || spriteJob == 27 || spriteJob == 28) {
            // Sprite jobs 26, 27 and 28 ignore the body style, while m_bodyStyle itself keeps its
            // value for other jobs.
            style = 0;
        }
        act = paths->GetBodyPath2(0, spriteJob, m_sex, style);
        spr = paths->GetBodyPath2(1, spriteJob, m_sex, style);
    }
    SetLayerNames(kBody, act, spr);
    // The names are read back from the loaded layer rather than taken from act and spr, because a
    // staff account may have received another file and a failed load must give an empty name.
    SetAction(GetLayerActName(kBody).c_str());
    SetSprite(GetLayerSprName(kBody).c_str());
}

// Head paths use m_sentJob, not the display job the accessories and weapons use, so m_sentJob and
// m_sex must be current before this call.
void CPc::SetHead(int headStyle) {
    m_headStyle = headStyle;
    std::string act;
    std::string spr;
    if (CUIResourceMgr* paths = Paths()) {
        act = paths->GetHeadPath(0, m_sentJob, m_sex, m_headStyle);
        spr = paths->GetHeadPath(1, m_sentJob, m_sex, m_headStyle);
    }
    SetLayerNames(kHead, act, spr);
}

void CPc::UpdateHeadSprite() {
    // The body goes first because it may correct m_sex, which the head path and the layer-order
    // name both read.
    SetJobSprite(GetDisplayJob());
    SetHead(m_headStyle);
    UpdateImfName();
}

void CPc::SetAccessory(int layer, int id) {
    // Expects one of the three accessory layers, which map to entries 0 to 2; kAccessory2, for
    // instance, is layer 3 and entry 1.
    m_accessory[layer - kAccessory1] = id;
    std::string act;
    std::string spr;
    if (CUIResourceMgr* paths = Paths()) {
        const int job = GetDisplayJob();
        act = paths->GetAccessoryPath(0, job, m_sex, m_headStyle, id);
        spr = paths->GetAccessoryPath(1, job, m_sex, m_headStyle, id);
    }
    SetLayerNames(layer, act, spr);
    // Effects 678, 679 and 680 go with the second accessory: any new id there ends all three, but
    // only 678 is tested for presence.
    if (layer == kAccessory2 && HasEffect(678)) {
        for (int effect : {678, 679, 680}) {
            SendMsg(this, AM_REMOVE_EFFECT, effect, 0, 0, 0);
        }
    }
}

void CPc::SetShield(int item) {
    m_shieldItem = item;
    std::string act;
    std::string spr;
    CUIResourceMgr* paths = Paths();
    // With a riding costume the item is still remembered, but the names stay empty and the layer
    // is cleared.
    if (m_ridingCostume == 0 && paths != nullptr) {
        const int job = GetDisplayJob();
        act = g_gameState.GetShieldPath(0, job, m_sex, item);
        spr = g_gameState.GetShieldPath(1, job, m_sex, item);
    }
    SetLayerNames(kShield, act, spr);
}

// Takes the weapon as a ready view number and passes it straight to the path builder, with -1 for
// the item, whereas UpdateWeaponShield derives the view from item ids.
void CPc::SetWeaponShield(int weapon, int shield) {
    m_weapon = weapon;
    m_shield = shield;
    const int job = GetDisplayJob();
    CUIResourceMgr* paths = Paths();
    if (paths == nullptr || !CGameState::IsWeaponAllowedForJob(job, weapon, shield)) {
        SetLayerNames(kWeapon, "", "");
        SetLayerNames(kGlow, "", "");
        return;
    }
    SetLayerNames(kWeapon, paths->GetWeaponPath2(0, job, m_sex, weapon, -1),
                  paths->GetWeaponPath2(1, job, m_sex, weapon, -1));
    // The glow needs an empty shield hand: view 7 with shield 0 gets one, view 8 or any shield
    // clears the layer.
    if (shield == 0 && HasGlow(weapon)) {
        SetLayerNames(kGlow, paths->GetWeaponPath(0, job, m_sex, weapon, -1, 0),
                      paths->GetWeaponPath(1, job, m_sex, weapon, -1, 0));
    } else {
        SetLayerNames(kGlow, "", "");
    }
}

int CPc::GetDualWieldViewType(int right, int left) { return CGameState::GetDualWeaponType(right, left); }

// Maps weapon classes to a look the job shares. Job 9 shows class 5 as 10; job 6 shows 6 to 8 as
// 2; job 17 shows 6 as 1 and 7 as 2, while job 12 keeps 6 unchanged.
int CPc::AdjustWeaponViewType(int kind) const {
    const int job = GetDisplayJob();
    if (IsOneOf(job, {2, 9, 16, 4003, 4010, 4017, 4025, 4032, 4039})) {
        return kind == 5 ? 10 : kind;
    }
    if (IsOneOf(job, {6, 4007, 4029})) {
        return kind >= 6 && kind <= 8 ? 2 : kind;
    }
    if (IsOneOf(job, {12, 17, 4013, 4018, 4035, 4040, 4059, 4065, 4072, 4079, 4101, 4108})) {
        if (kind == 7 || kind == 8) {
            return 2;
        }
        if (kind == 6 && IsOneOf(job, {17, 4018, 4040})) {
            return 1;
        }
    }
    return kind;
}

// Chooses weapon and glow from the items in both hands: fixed glow-only jobs first, then a weapon
// in the shield hand, then the weapon's own files, and last the shared look of its class.
void CPc::UpdateWeaponShield(int weapon, int shield) {
    m_weapon = weapon;
    m_shield = shield;
    const int display = GetDisplayJob();
    // Paths take the job with 3950 subtracted when it is above that, so 4046 becomes 96; the job
    // lists below still compare the unreduced display job.
    const int b = display > 3950 ? display - 3950 : display;
    const DWORD bits = m_effectState;
    CUIResourceMgr* paths = Paths();
    // Leaves before the layers are cleared, so in these states the ids are stored but the weapon
    // and glow already shown stay as they are.
    if (paths == nullptr || m_ridingCostume != 0 || CGameState::OptionBit12(bits) || CGameState::OptionBit16(bits) ||
        CGameState::OptionBit18(bits) || CGameState::OptionBit27(bits)) {
        return;
    }
    // Cleared up front so that each early return below means an empty hand.
    SetLayerNames(kWeapon, "", "");
    SetLayerNames(kGlow, "", "");
    auto glow = [&](int view, int item, int kind) {
        SetLayerNames(kGlow, paths->GetWeaponPath(0, b, m_sex, view, item, kind),
                      paths->GetWeaponPath(1, b, m_sex, view, item, kind));
    };
    if (IsOneOf(display, {4046, 4047, 4048, 4225, 4226, 4238})) {
        glow(0, -1, 1);
        return;
    }
    if (IsOneOf(display, {4084, 4085, 4086, 4087, 4111, 4112})) {
        glow(0, -1, 0);
        return;
    }
    if (weapon == 0 && shield == 0) {
        return;
    }
    // A shield-hand item with a weapon class means two weapons: the pair decides one combined
    // view, and neither item's own files are looked for.
    if (CGameState::GetItemWeaponClass(shield) > 0) {
        int view = GetDualWieldViewType(weapon, shield);
        if (IsDualWielder(display) && (view == 0 || view == 7 || view == 8)) {
            view = 2;
        }
        SetLayerNames(kWeapon, paths->GetWeaponPath2(0, b, m_sex, view, -1),
                      paths->GetWeaponPath2(1, b, m_sex, view, -1));
        if (HasGlow(view)) {
            glow(view, -1, 0);
        }
        return;
    }
    const int kind = CGameState::GetItemWeaponClass(weapon);
    int view = 0;
    const std::string own = paths->GetWeaponPath2(0, b, m_sex, kind, weapon);
    // Only the action file is tested; the sprite path built from the same values is then used with
    // it.
    if (!own.empty() && CResMgr::GetInstance().IsExist(own)) {
        SetLayerNames(kWeapon, own, paths->GetWeaponPath2(1, b, m_sex, kind, weapon));
        // The weapon layer is already set from the unadjusted class, so the adjusted view serves
        // only the glow here.
        view = AdjustWeaponViewType(kind);
    } else {
        // These exclusions apply only when the item has no files of its own; an item with them is
        // drawn whatever its class.
        if (kind == -1 || kind == 0 || weapon == 1599) {
            return;
        }
        if (kind == 12 && IsOneOf(display, {8, 4009, 4031, 4057, 4063, 4099})) {
            return;
        }
        view = AdjustWeaponViewType(kind);
        const std::string act = paths->GetWeaponPath2(0, b, m_sex, view, -1);
        // If the shared look is missing too, the weapon layer stays empty, but the glow is still
        // chosen from the view.
        if (!act.empty() && CResMgr::GetInstance().IsExist(act)) {
            SetLayerNames(kWeapon, act, paths->GetWeaponPath2(1, b, m_sex, view, -1));
        }
    }
    // View 103 gets a glow only on this path; HasGlow does not include it, so SetWeaponShield
    // gives it none.
    if (HasGlow(view) || view == 103) {
        const std::string own = paths->GetWeaponPath(0, b, m_sex, view, weapon, 0);
        // The item's own glow is preferred; otherwise -1 asks for the one shared by the view.
        if (!own.empty() && CResMgr::GetInstance().IsExist(own)) {
            glow(view, weapon, 0);
        } else {
            glow(view, -1, 0);
        }
    }
}

// The name depends on display job, sex and head style, so it must be rebuilt after any of them
// changes. Nothing is loaded here; GetLayerOrderTable notices the new name when next asked.
void CPc::UpdateImfName() {
    if (Paths() != nullptr) {
        m_imfName = g_gameState.GetResPathF(GetDisplayJob(), m_sex, m_headStyle);
    }
}

void CPc::UpdateHeadPalette() {
    if (m_headPalette == 0) {
        return;
    }
    if (CUIResourceMgr* paths = Paths()) {
        m_headPaletteName = paths->GetHeadPalettePath(m_headStyle, m_sentJob, m_sex, m_headPalette);
    }
}

void CPc::UpdateBodyPalette() {
    if (m_bodyPalette == 0) {
        return;
    }
    CUIResourceMgr* paths = Paths();
    if (paths == nullptr) {
        return;
    }
    // Only a riding costume together with a body style above 0 takes the palette of the special
    // sprite job.
    const int job =
        m_ridingCostume != 0 && m_bodyStyle > 0 ? CGameState::GetSpecialJobSprite(GetDisplayJob()) : GetDisplayJob();
    m_paletteName = paths->GetBodyPalettePath(job, m_sex, m_bodyPalette, m_bodyStyle);
    // An empty path turns the custom palette off, so the flag and the name agree after each
    // rebuild.
    m_useCustomPalette = m_paletteName.empty() ? 0 : 1;
}

// The table belongs to this object: callers must not unlock it, must accept null, and should not
// keep the pointer across a change of m_imfName.
CImfRes* CPc::GetLayerOrderTable() {
    // Needs a held table as well as an equal name, so a load that gave null is tried again at the
    // next call.
    if (m_imf != nullptr && m_imfLoaded == m_imfName) {
        return m_imf;
    }
    if (m_imf != nullptr) {
        m_imf->Unlock();
        m_imf = nullptr;
    }
    m_imfLoaded = m_imfName;
    if (!m_imfName.empty()) {
        m_imf = CResMgr::GetInstance().GetAs<CImfRes>(m_imfName.c_str());
        if (m_imf != nullptr) {
            m_imf->Lock();
        }
    }
    return m_imf;
}

/*
 * Takes the game's shared state through start-up, reset and release. CreateManagers comes before
 * Init, which loads the item information through a manager made there. Two flags record whether
 * managers and fonts were made, so Release undoes just that and can be called again. Two pointers
 * hold script hosts and may name the same one, which the value reset and Release both allow for.
 * Reset goes further than ResetValues, which it calls along with the smaller group resets.
 */
#include "state/game_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "app/embed_font.h"
#include "foundation/lua_host.h"
#include "gamedata/achievement_mgr.h"
#include "gamedata/check_attendance_mgr.h"
#include "gamedata/forbidden_word_filter.h"
#include "gamedata/item_info_mgr.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/pet_evolution_mgr.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "platform/win32/code_page.h"
#include "platform/win32/message_box.h"
#include "platform/win32/win_time.h"
#include "state/status_icon_list.h"
#include "world/map_property_mgr.h"

CGameState g_gameState;

// Both lists are constructed after g_gameState, since definitions in one source file run in order.
// The constructor therefore must not touch them; ResetValues clears them later, once they exist.
std::vector<SStatusIconEntry> g_statusIconList;
std::vector<std::int32_t> g_shownStatusIds;

namespace {

// The web address the embedded fonts were made for.
constexpr const char* kEmbedFontSite = "http://www.tessaran.example/";

// "용병" (mercenary), the mercenary's name until the server names it.
constexpr const char* kDefaultMercName = "\xBF\xEB\xBA\xB4";

constexpr std::int32_t kCompanionMaximum = 999999;

void ReportFailure(bool ok, const char* text) {
    if (!ok) {
        MessageBoxA(nullptr, text, "Error", MB_OK);
    }
}

// Copies up to `length` bytes, stopping at a zero byte and at the field's last byte, and
// terminates the field.
template <std::size_t N> void CopyFixedText(char (&field)[N], const char* bytes, std::size_t length) {
    std::size_t count = 0;
    if (bytes != nullptr) {
        // Stopping at N - 1 keeps room for the terminator: a 16-byte field takes at most 15 bytes,
        // whatever the length says. The length is tested before the byte is read, so nothing past
        // it is touched.
        while (count < length && count < N - 1 && bytes[count] != '\0') {
            ++count;
        }
        std::memcpy(field, bytes, count);
    }
    // The count is at most N - 1, so at least one byte is cleared. Clearing the whole rest also
    // removes the tail of a longer earlier name, and a null source leaves the field empty.
    std::memset(field + count, 0, N - count);
}

template <std::size_t N> void CopyFixedText(char (&field)[N], const char* text) {
    CopyFixedText(field, text, text != nullptr ? std::strlen(text) : 0);
}

} // namespace

void SExternalSettings::ClearLevelLimits() {
    baseLevel = baseLevel3rd = baseLevelExtend2 = baseLevelUpperJob = baseLevelHomun = 0;
    jobLevelNovice = jobLevelGrandNovice = jobLevelBase = jobLevel2nd = jobLevel3rd = 0;
    jobLevelExtend2 = jobLevelUpperJob = baseLevelFelid = jobLevelFelid = 0;
}

// Construction only builds the members; the managers are made by CreateManagers once the
// data can be read.
CGameState::CGameState() {
    // A new SExternalSettings has allowFelid 0, so it has to be switched on separately.
    m_externalSettings.allowFelid = 1;
    StorePlayerName("");
}

// The members' destructors do not follow the raw script-host pointers, and nothing here ends the
// fonts or managers. Release has to run first to clean those up.
CGameState::~CGameState() = default;

void CGameState::CreateManagers() {
    if (m_managersCreated) {
        return;
    }
    // Set before the work and kept when a manager fails, so a second call does not build them
    // twice. Release clears it, after which they can be made again.
    m_managersCreated = true;
    CItemInfoMgr::Create();
    ReportFailure(CPetEvolutionMgr::CreateInstance(), "CPetEvolutionMgr file Init");
    ReportFailure(CAchievementMgr::CreateInstance(), "CAchievementMgr file init");
    m_externalSettings.allowFelid = 1;
    CCheckAttendanceMgr::CreateInstance(); // a failure is silent
    StorePlayerName("");
}

// Restores the values of the pet, homunculus and mercenary but not their ids; ResetValues sets
// those to -1 itself.
void CGameState::ResetCompanions() {
    CopyFixedText(m_petName, "");
    m_petHunger = 100;
    m_petPrevHunger = 100;
    m_petAutoFeeding = 0;
    ResetPetEmotionTable();
    m_homunValue2 = 100;
    m_homunSelfFeeding = 0;

    CopyFixedText(m_homunName, "");
    std::fill(std::begin(m_homunValues), std::end(m_homunValues), 0);
    m_homunJob = -1;
    m_homunLevel = 1;
    m_homunHp = 0;
    m_homunMaxHp = kCompanionMaximum;
    m_homunSp = 0;
    m_homunMaxSp = kCompanionMaximum;
    m_homunExp = 0;
    m_homunMaxExp = kCompanionMaximum;
    m_homunAttackRange = kHomunAttackRange;
    m_onHoUserAI = 0;
    m_homunPendingMotion = 0;
    ClearHomunculusCommand();

    m_mercJob = -1;
    CopyFixedText(m_mercName, kDefaultMercName);
    std::fill(std::begin(m_mercValues), std::end(m_mercValues), 0);
    m_mercLevel = 1;
    m_mercHp = 0;
    m_mercMaxHp = kCompanionMaximum;
    m_mercSp = 0;
    m_mercMaxSp = kCompanionMaximum;
    m_mercCommand = SCompanionCommand();
    m_mercPendingMotion = 0;
    m_onMerUserAI = 0;
    m_mercExpireTime = 0;
    m_mercValueA = 0;
    m_mercValueB = 0;
    m_mercValueC = 0;
    m_mercValueD = 0;
    m_mercPresent = 0;

    ClearPetIds();
    m_petLevel = 1;
    m_petIntimacy = 0;
    m_petAccessory = 0;
    m_petNameChanged = 0;
    m_homunMaxHunger = 100;
    m_homunNameFlags = 0;
    m_homunPresent = 0;
    m_homunValue1 = 0;
    m_homunAccessory = 0;
    m_homunPlayerParam = 0;
    m_homunSkillWndValue = 0;
    m_homunWarnedHunger = 0;
    m_examinedMonsterId = 0;
}

void CGameState::ResetValues() {
    m_accountId = 0;
    m_isEffectOn = 1;
    if (CMapPropertyMgr* properties = CMapPropertyMgr::GetInstance()) {
        properties->Clear();
    }
    g_statusIconList.clear();
    g_shownStatusIds.clear();
    ResetCompanions();
    m_isSimpleSkillWnd = 0;
    m_bShowSkillDescript = 1;
    // No Lua state exists yet at start-up; one left from an earlier run is closed.
    CloseOwnLuaState();
    // CloseOwnLuaState clears this pointer only when it names the own host. Any other host is
    // dropped here without being closed.
    m_luaState = nullptr;
    m_elementalId = -1;
    m_bLockItemDropFromItemWnd = 0;
    m_skipPriceCheckWarning = 1;
    m_isShowMonsterHp = 1;
    for (ItemList& tab : m_cashShopTabLists) {
        tab.clear();
    }
    for (SItemRecord& slot : m_pendingItemSlots) {
        slot.Clear();
    }
    m_mailAttachWeight = 0;
    m_muteItemSellSound = 1;
    m_achievements.clear();
    m_achievementSummary = SAchievementSummary();
    m_titleId = 0;
    m_ownedTitles.clear();
    m_newTitles.clear();
    m_trackedAchievements.clear();
    m_bodyStyle = 0;
    m_petId = -1;
    m_homunId = -1;
    m_mercId = -1;
    m_bShowMenuIcon = 1;
    ResetPlayerSpriteJobs(true, true, true);
    LoadProhibitionLog();
}

void CGameState::Init() {
    CItemInfoMgr* itemInfo = GetItemInfoMgr();
    // A missing manager and a failed load give the same box; the null test comes first so that
    // LoadItemInfo is not called without a manager.
    ReportFailure(itemInfo != nullptr && itemInfo->LoadItemInfo(), "ItemInfo file Init");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    ReshuffleVitals();
    LoadDataTables();
    LoadOptionInfo();
    if (g_clientInfo.ServiceType == 0) {
        CreateEmbedFont();
        m_fontsCreated = true;
        SetEmbedFontReference(kEmbedFontSite);
        for (const char* file : kEmbeddedFontFiles) {
            HANDLE reference = nullptr;
            LoadEmbeddedFont(&reference, file);
        }
    }
}

void CGameState::CloseOwnLuaState() {
    if (m_ownLuaState == nullptr) {
        return;
    }
    // When both pointers name this host, the shared one is cleared first; left alone, it would
    // dangle after the delete below.
    if (m_luaState == m_ownLuaState) {
        m_luaState = nullptr;
    }
    m_ownLuaState->Close();
    delete m_ownLuaState;
    m_ownLuaState = nullptr;
}

void CGameState::Release() {
    // The registered tables are withdrawn only when they are this object's own; tables registered
    // by someone else stay in force.
    if (GetSpriteNameTables() == &m_spriteNames) {
        SetSpriteNameTables(nullptr);
    }
    // A host other than the own one is deleted here, and the own one in CloseOwnLuaState. With
    // equal pointers this block is skipped, since deleting here as well would free the same host
    // twice.
    if (m_luaState != nullptr && m_luaState != m_ownLuaState) {
        m_luaState->Close();
        delete m_luaState;
    }
    CloseOwnLuaState();
    m_luaState = nullptr;
    if (m_fontsCreated) {
        ReleaseEmbedFont();
        m_fontsCreated = false;
    }
    // Fonts and script hosts are released above this test, so they go even when CreateManagers
    // never ran. On a repeated call the pointers are null and the flags false, so nothing is freed
    // again.
    if (!m_managersCreated) {
        return;
    }
    m_managersCreated = false;
    CItemInfoMgr::Destroy();
    CPetEvolutionMgr::DestroyInstance();
    CAchievementMgr::DestroyInstance();
    m_externalSettings.ClearLevelLimits();
    CCheckAttendanceMgr::DestroyInstance();
}

void CGameState::ClearHomunculusCommand() { m_homunCommand = SCompanionCommand(); }

std::string CGameState::UnderscoreToBlank(const std::string& text) const {
    std::string out = text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // In some double-byte code pages a trail byte can have the value of '_' (0x5F), and
        // replacing it would change the character. A lead byte therefore skips its partner: lead,
        // 0x5F, 0x5F becomes lead, 0x5F, 0x20. A lead byte at the very end has no partner and is
        // tested as a plain byte.
        if (IsDBCSLeadByte(static_cast<BYTE>(out[i])) && i + 1 < out.size()) {
            ++i;
        } else if (out[i] == '_') {
            out[i] = ' ';
        }
    }
    return out;
}

SAchievementState CGameState::GetIdRecord(int achievementId) const {
    // Uses find because operator[] would insert an entry for an unknown id and cannot be called on
    // a const map.
    auto it = m_achievements.find(achievementId);
    return it != m_achievements.end() ? it->second : SAchievementState{};
}

int g_swapPanelOpen = 0;

void CGameState::Reset() {
    m_isMouseExclusive = 0;
    m_receivedAccountNames.clear();
    m_autoChatSave = 0;
    m_optQuickSpell2 = 0;
    m_optQuake = 1;
    m_optStateInfo = 0;
    m_status373Count = 0;
    m_status373Time = 0;
    ResetHandlerValues();
    ResetSnapshotValues();
    m_inventoryDropBlocked = 0;
    m_myShopTitle.clear();
    m_isFirstMapAfterLogin = 0;
    m_wheelTakenMark = 0;
    StorePlayerName("");
    // The icon answers are tied to a script host by its address. They go before ResetValues
    // deletes the own host, as a later host could get the same address and the old answers would
    // pass for its own.
    ClearStatusIconCache();
    m_serverName.clear();
    m_isBattleMode = 0;
    m_isBattleChat = 0;
    TeamScoreA = -1;
    TeamScoreB = -1;
    m_attackRange = 20;
    m_walkSpeed = 150;
    m_guildEmblemVersion = 0;
    m_isTraceAI = 0;
    m_minimapMarkCell[0] = -1;
    m_minimapMarkCell[1] = -1;
    m_markedCellX = 0;
    m_markedCellY = 0;
    m_curMapId = 0;
    m_mapFlag16 = 0;
    m_mapFlag17 = 0;
    m_side = 0;
    m_job = 0;
    m_baseLevel = 0;
    m_effectState = 0;
    m_offerFlag = 0;
    m_serverTickBase = 0;
    CopyFixedText(m_currentMap, "");
    m_partyList.clear();
    m_friendList.clear();
    m_partyName.clear();
    m_partyFlags = 0;
    m_miniPartyInfo.clear();
    m_excludedIds.clear();
    m_excludedNames.clear();
    m_vitals.Clear();
    std::fill(std::begin(m_statBonuses), std::end(m_statBonuses), 0);
    // The assignment zeroes the level limits, the aura values and allowFelid, so the switch must
    // be set again after it.
    m_externalSettings = SExternalSettings();
    m_externalSettings.allowFelid = 1;
    ClearItemLists();
    ResetOptionAndSwitchValues();
    // Also resets the companions and closes the own script host. The pending mail slots and
    // cash-shop tabs are emptied here, not in ClearItemLists.
    ResetValues();
    m_memorialDunName.clear();
    ClearMemorialValues();
    m_isMemorialDunWndOpen = 0;
    m_memorialDunWndX = -1;
    m_memorialDunWndY = -1;
    m_isStoreSearchOpen = 0;
    m_storeSearchShopOwner = 0;
    m_shopClickOption = 0;
    m_partyBooking.m_recruitWindowOpen = 0;
    ClearLoadedTables();
    m_achievements.clear();
    m_ownedTitles.clear();
    m_newTitles.clear();
    m_trackedAchievements.clear();
    m_questList.clear();
    m_showQuestDisplay = 1;
    m_mercSkillPoints = 0;
    ResetWindowValues();
}

void CGameState::ClearLoadedTables() {
    // m_spriteNames reads this object's name tables, so it is withdrawn before they are emptied;
    // otherwise sprite look-ups would still reach tables without entries.
    if (GetSpriteNameTables() == &m_spriteNames) {
        SetSpriteNameTables(nullptr);
    }
    for (std::vector<std::string>* table :
         {&m_jobNames, &m_jobBodyNames, &m_jobSpriteNames, &m_jobPaletteNames, &m_jobWeaponFolders, &m_headNumbersMale,
          &m_headNumbersFemale, &m_felidHeadNumbersMale, &m_felidHeadNumbersFemale, &m_sexFolderNames,
          &m_shieldSuffixes, &m_accessoryNames, &m_weaponNames, &m_jobHitSounds, &m_weaponHitSounds,
          &m_exceptionMinimapNames, &m_indoorMaps}) {
        table->clear();
    }
    m_shadowScales.clear();
    m_basicsValue = 0;
    m_mapNameTable.clear();
    m_mp3NameTable.clear();
    m_viewPointTable.clear();
    m_fogParameterTable.clear();
    m_chatCommands.clear();
    m_mapObjLightTable.clear();
    m_buyingStoreItemIds.clear();
    for (auto& list : m_skillLists) {
        list.clear();
    }
    m_itemSkillList.clear();
    for (std::list<SSkillRecord>* list :
         {&m_playerSkills, &m_homunSkills, &m_mercSkills, &m_guildSkills, &m_extraSkills}) {
        list->clear();
    }
    ResetPlayerSpriteJobs(true, true, true);
    m_pendingNameIds.clear();
    for (std::vector<std::int32_t>* table : {&m_skillUseLevel, &m_homunSkillUseLevel, &m_mercSkillUseLevel,
                                             &m_guildSkillUseLevel, &m_skillUserEffects, &m_skillHitEffects}) {
        table->clear();
    }
    ClearSkillLevelMarks();
    m_canDragWnd = 0;
    m_chatTabs.Clear();
    m_hasNew2DLayerTables = 0;
}

void CGameState::ClearItemLists() {
    for (ItemList* list : {&m_inventory, &m_shopOfferList, &m_purchaseList, &m_unusedItemList, &m_sellList, &m_storage,
                           &m_cart, &m_vendingList, &m_cartMirrorList, &m_myShopItemList, &m_vendingPurchaseList,
                           &m_myVendingList, &m_vendingPurchaseSent}) {
        list->clear();
    }
    for (SlotSet* set :
         {&m_equipSlots, &m_viewedEquipSlots, &m_costumeEquipSlots, &m_viewedCostumeEquipSlots, &m_myTradeSlots,
          &m_partnerTradeSlots, &m_swapEquipSets[0], &m_swapEquipSets[1], &m_swapEquipSets[2]}) {
        // A slot set is a fixed array of ten records and cannot shrink like a list, so each slot
        // is overwritten with a default record.
        set->fill(SItemRecord());
    }
    std::fill(std::begin(m_swapAmmoIndex), std::end(m_swapAmmoIndex), 0);
    m_ammoIndex = 0;
    m_zell = 0;
    m_myTradeZell = 0;
    m_partnerTradeZell = 0;
    m_shortCutPage = 0;
    std::fill(std::begin(m_shortCutSlots), std::end(m_shortCutSlots), SShortCutSlot());
    // Names and use levels exist for slots 0 to 35 only; the extra slots 36 and 37 have just their
    // entry in m_shortCutSlots.
    std::fill(std::begin(m_shortCutSlotNames), std::end(m_shortCutSlotNames), std::string());
    std::fill(std::begin(m_shortCutUseLevels), std::end(m_shortCutUseLevels), 0);
}

void CGameState::SetCurrentMap(const char* bytes, std::size_t length) { CopyFixedText(m_currentMap, bytes, length); }

bool CGameState::SetCurrentMapFromFile(const char* bytes, std::size_t length) {
    constexpr std::size_t kExtensionSize = 4;
    // Reading stops at a zero, at the given length or at 16 bytes, so a full field without a zero
    // works: its 16 characters give a 12-character name.
    std::size_t size = bytes != nullptr ? strnlen(bytes, std::min(length, kMapNameSize)) : 0;
    if (size >= kExtensionSize) {
        // Drops four characters without checking what they are: "field01.gat" goes from 11 to 7
        // and leaves "field01", while ".gat" alone goes to 0 and is refused below.
        size -= kExtensionSize;
    }
    if (size == 0) {
        return false;
    }
    SetCurrentMap(bytes, size);
    return true;
}

void CGameState::SetPetName(const char* bytes, std::size_t length) { CopyFixedText(m_petName, bytes, length); }

void CGameState::SetHomunName(const char* bytes, std::size_t length) { CopyFixedText(m_homunName, bytes, length); }

void CGameState::SetMercName(const char* bytes, std::size_t length) { CopyFixedText(m_mercName, bytes, length); }

void CGameState::ClearMemorialValues() {
    m_memorialState = 0;
    m_memorialQueuePos = 0;
    m_memorialTime1 = 0;
    m_memorialTime2 = 0;
}

std::string CGameState::GetViewedName() const {
    // A name may fill all 24 bytes with no zero at the end, so the length is bounded; building the
    // string from the bare pointer could read past the field.
    return std::string(m_viewedName, strnlen(m_viewedName, kViewedNameSize));
}

void CGameState::ResetSnapshotValues() {
    m_charRecordValue = 0;
    m_longParam0 = 0;
    m_longParam21 = 0;
    m_longParam19 = 0;
    m_guildSkillPoints = 0;
    m_optionValue = 0;
    m_resetValue = 0;
    std::fill(std::begin(m_viewedLook), std::end(m_viewedLook), 0);
    std::memset(m_viewedName, 0, sizeof(m_viewedName));
    m_viewedBodyStyle = 0;
    std::fill(std::begin(m_playerExtraValues), std::end(m_playerExtraValues), 0);
    m_partyMapValue = 0;
    m_partyText.clear();
    m_memorialValue = 0;
}

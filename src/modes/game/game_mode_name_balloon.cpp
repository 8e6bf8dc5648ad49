// The name balloons over the actor or ground item under the mouse and over the followed
// or targeted actor: their content from the name cards, the name colour and the place.
#include <algorithm>
#include <cstdio>

#include "actors/item.h"
#include "actors/player.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/ui_name_balloon_text.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// Builds and places the name balloons for the hovered object and the target. ShowHoverBalloon
// resolves an id to an actor, the own player or a ground item; actors go on to MakeHoverBalloon,
// while MakeTargetBalloon fills the second balloon in a simpler way. Both create their window on
// first use, copy the name card, set icon and colours, and finish with PlaceBalloon, which
// measures the window and keeps it near the screen. Each balloon's window stays in its own slot
// and is reused by later calls.
constexpr int kWarpPortalJob = 45;
constexpr const char kHiddenName[] = "??????";
// "유저인터페이스\group\group_%d.bmp" and "유저인터페이스\clan_system\clan_emblem%02d.bmp"
#define UI_FOLDER "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\"
constexpr const char kGroupIconFormat[] = UI_FOLDER "group\\group_%d.bmp";
constexpr const char kClanIconFormat[] = UI_FOLDER "clan_system\\clan_emblem%02d.bmp";
// COLORREF keeps red in the lowest byte, so 0xFFFF is yellow and 0xFF is pure red.
constexpr COLORREF kYellowName = 0xFFFF;
constexpr COLORREF kNpcName = 0xF7B895;
constexpr COLORREF kMonsterName = 0xC3C3FF;
constexpr COLORREF kPlainName = 0xFFFFFF;
constexpr COLORREF kStrongMonster = 0xFF;
constexpr COLORREF kWeakMonster = 0x9B9B9B;
constexpr COLORREF kItemName = 0x95EFFF;
constexpr COLORREF kEventAccountName = 0xFF;
constexpr COLORREF kEventAccountSecond = 0x646464;
constexpr DWORD kEventServiceType = 12;

UINameBalloonText* AsNameBalloon(UIWindow* window) { return dynamic_cast<UINameBalloonText*>(window); }

// Matches eight ids: the range 1610001 to 1610010 without those ending in 05 and 08.
bool IsEventAccount(int id) { return id >= 1610001 && id <= 1610010 && id != 1610005 && id != 1610008; }

} // namespace

// The first match wins, so the colours tied to an account id come before those tied to the job. A
// chat colour of 0 means none is set. Monster jobs are 1001 to 3998 and 20021 to 31999.
DWORD CGameMode::GetNameColor(int job, int actorId) {
    const auto id = static_cast<DWORD>(actorId);
    if (IsYellowAid(id)) {
        return kYellowName;
    }
    if (const DWORD colour = GetAidChatColor(id); colour != 0) {
        return colour;
    }
    if (CGameState::IsNpcJob(job)) {
        return kNpcName;
    }
    if ((job > 1000 && job < 3999) || (job >= 20021 && job <= 31999)) {
        return kMonsterName;
    }
    return kPlainName;
}

// An existing window is kept, so the balloon style matters here only when the slot is empty.
// Styles 2 and 3 get the vertical text class. The slot is a reference, which lets one method serve
// both the hover and the target balloon.
void CGameMode::CreateBalloonWindow(UIWindow*& slot) {
    if (slot != nullptr) {
        return;
    }
    UINameBalloonText* balloon =
        m_nameBalloonStyle == 2 || m_nameBalloonStyle == 3 ? new UIVerticalNameBalloonText : new UINameBalloonText;
    balloon->Create(8, 8);
    g_windowMgr.AddWindow(balloon);
    slot = balloon;
}

namespace {

// The card's name as the balloon shows it; false without a valid card.
bool CopyCard(CGameMode& mode, CGameActor* actor, CActorNameCard& card) {
    // The card is overwritten before the check, so on false the caller must not use its contents.
    card = mode.GetNameCardHolder().GetNameCard(static_cast<std::uint32_t>(actor->m_id));
    if (!card.IsResolved()) {
        return false;
    }
    const CWorld* world = mode.GetWorld();
    const bool hideNames = world != nullptr && (world->mapKindFlag1 == 1 || world->mapKindFlag2 == 1);
    // The name is masked only when the actor's hidden flag and at least one of the two map flags
    // equal 1. Otherwise it comes from GetActorName and replaces the one stored in the card.
    card.name = actor->m_nameHidden == 1 && hideNames ? std::string(kHiddenName) : mode.GetActorName(actor->m_id);
    return true;
}

void FillNameInfo(UINameBalloonText* balloon, CGameActor* actor, const CActorNameCard& card) {
    const int job = actor->GetDisplayJob();
    // Only monsters pass their grade on; for other actors it is forced to 0.
    const int grade = g_gameState.IsMonsterActor(actor) ? actor->m_grade : 0;
    balloon->SetNameInfo(card, !CGameState::IsPlayerJob(job), grade);
}

// An empty result means no emblem: either the actor has no guild or the emblem option is off.
std::string GuildEmblemName(CGameActor* actor) {
    const int guildId = actor->GetGuildId();
    if (guildId != 0 && g_gameState.m_optGuildEmblem != 0) {
        return g_gameState.GetEmblemFileName(guildId, actor->GetEmblemVersion());
    }
    return "";
}

} // namespace

void CGameMode::MakeHoverBalloon(CGameActor* actor) {
    if (actor == nullptr) {
        return;
    }
    CreateBalloonWindow(m_hoverBalloon);
    UINameBalloonText* balloon = AsNameBalloon(m_hoverBalloon);
    CActorNameCard card;
    // Without a resolved card the method leaves here with the window created but its text, colours
    // and place untouched.
    if (balloon == nullptr || !CopyCard(*this, actor, card)) {
        return;
    }
    FillNameInfo(balloon, actor, card);
    const int job = actor->GetDisplayJob();
    char icon[128] = {};
    const std::string emblem = GuildEmblemName(actor);
    // One icon at most, in fixed order: the group icon for NPCs and monsters with a group, then
    // the guild emblem, then the clan emblem. Group 5 gives group_5.bmp and clan 3 gives
    // clan_emblem03.bmp. If none applies, icon stays empty and that is what the balloon receives.
    if ((CGameState::IsNpcJob(job) || IsMonsterJob(job)) && card.groupId != 0) {
        std::snprintf(icon, sizeof(icon), kGroupIconFormat, static_cast<int>(card.groupId));
    } else if (!emblem.empty()) {
        std::snprintf(icon, sizeof(icon), "%s", emblem.c_str());
    } else if (actor->m_clanFlag != 0) {
        std::snprintf(icon, sizeof(icon), kClanIconFormat, actor->m_clanId);
    }
    balloon->SetIconName(icon);
    if (g_clientInfo.ServiceType == kEventServiceType && IsEventAccount(actor->m_id)) {
        balloon->m_fontColor = kEventAccountName;
        balloon->m_bgFontColor = kEventAccountSecond;
    } else {
        balloon->m_fontColor = GetNameColor(job, actor->m_id);
        balloon->m_bgFontColor = 0;
    }
    const CPlayer* player = GetPlayer();
    // This runs after the general colours and overrides them. With a level 50 player, a level 61
    // monster gives -11 and turns red, and a level 34 one gives 16 and turns grey; levels 35 to 60
    // keep the colour already chosen. A monster level of 0 or less skips the comparison.
    if (IsMonsterJob(job) && !CGameState::IsPlayerJob(job) && actor->m_level > 0 && player != nullptr) {
        const auto d = static_cast<std::int16_t>(static_cast<std::int16_t>(player->m_level) -
                                                 static_cast<std::int16_t>(actor->m_level));
        if (d < -10) {
            balloon->m_fontColor = kStrongMonster;
            balloon->m_bgFontColor = 0;
        } else if (d > 15) {
            balloon->m_fontColor = kWeakMonster;
            balloon->m_bgFontColor = 0;
        }
    }
    PlaceBalloon(balloon, actor);
}

// Uses the guild emblem as the only icon and applies neither the event account colours nor the
// level comparison.
void CGameMode::MakeTargetBalloon(CGameActor* actor) {
    if (actor == nullptr) {
        return;
    }
    CreateBalloonWindow(m_targetBalloon);
    UINameBalloonText* balloon = AsNameBalloon(m_targetBalloon);
    CActorNameCard card;
    if (balloon == nullptr || !CopyCard(*this, actor, card)) {
        return;
    }
    FillNameInfo(balloon, actor, card);
    balloon->SetIconName(GuildEmblemName(actor).c_str());
    balloon->m_fontColor = GetNameColor(actor->GetDisplayJob(), actor->m_id);
    balloon->m_bgFontColor = 0;
    PlaceBalloon(balloon, actor);
}

void CGameMode::ShowHoverBalloon(int id) {
    if (id == 0) {
        return;
    }
    // The id is remembered before any lookup, so it changes even when nothing is found or the id
    // is a warp portal's.
    m_balloonActorId = static_cast<std::uint32_t>(id);
    if (m_world == nullptr) {
        return;
    }
    if (CGameActor* actor = m_world->FindActor(id)) {
        const int job = actor->GetDisplayJob();
        if (job == kWarpPortalJob) {
            return;
        }
        m_balloonStale[0] = 0;
        MakeHoverBalloon(actor);
        // The name goes to the chat target list only for player jobs, with the copy option on and
        // the own account being an admin.
        if (m_copyNameOn != 0 && CGameState::IsPlayerJob(job) &&
            IsAdminAid(static_cast<DWORD>(g_gameState.m_accountId))) {
            g_windowMgr.AddChatTargetName(GetActorName(id).c_str());
        }
        return;
    }
    // Reached only when FindActor knows no such actor; the own account id then stands for the
    // player object.
    if (id == g_gameState.m_accountId && m_world->player != nullptr) {
        m_balloonStale[0] = 0;
        MakeHoverBalloon(m_world->player);
        return;
    }
    CItem* item = m_world->FindItem(id);
    if (item == nullptr) {
        return;
    }
    m_balloonStale[0] = 0;
    CreateBalloonWindow(m_hoverBalloon);
    UINameBalloonText* balloon = AsNameBalloon(m_hoverBalloon);
    if (balloon == nullptr) {
        return;
    }
    // Ground items have no name card: the text comes straight from the item, and the icon is
    // cleared because the window may still show an actor's.
    balloon->SetText(item->m_name.c_str());
    balloon->SetIconName("");
    balloon->m_fontColor = kItemName;
    balloon->m_bgFontColor = 0;
    PlaceBalloon(balloon, item);
}

// Offsets are given for a 640 by 480 screen and grow with the real size and the object's scale. On
// a 960 high screen at scale 1, style 1 lifts the balloon by 200 pixels and the default style
// drops it by 40.
void CGameMode::PlaceBalloon(UIWindow* balloon, const CRenderObject* object) {
    if (balloon == nullptr || object == nullptr) {
        return;
    }
    const int w = balloon->GetWidth();
    const int h = balloon->GetHeight();
    const float scale = object->m_scale;
    const int screenWidth = ModeScreenWidth();
    const int screenHeight = ModeScreenHeight();
    // Objects without the balloon flag (ground items among them) take the first style.
    const auto* actor = dynamic_cast<const CGameActor*>(object);
    const int style = actor != nullptr && actor->m_balloonFlag != 0 ? m_nameBalloonStyle : 0;
    int dx = 0;
    int dy = 0;
    switch (style) {
    case 1:
        dx = -(w / 2);
        dy = static_cast<int>(static_cast<float>(screenHeight * -100 / 480) * scale);
        break;
    case 2:
    case 3: {
        // Style 2 sits to the left and style 3 to the right. At 1280 wide, scale 1 and a balloon
        // 80 wide, the left edge lands at -100 or +20 from the object.
        const int side = style == 2 ? -30 : 30;
        dx = static_cast<int>(static_cast<float>(screenWidth * side / 640) * scale - static_cast<float>(w / 2));
        dy = static_cast<int>(static_cast<float>(screenHeight * -25 / 480) * scale - static_cast<float>(h / 2));
        break;
    }
    default:
        dx = -(w / 2);
        dy = static_cast<int>(static_cast<float>(screenHeight * 20 / 480) * scale);
        break;
    }
    int x = object->m_screenX + dx;
    int y = object->m_screenY + dy;
    // The balloon may overhang each screen edge by three pixels at most. The right and bottom
    // limits are applied last, so they win if the balloon is too large for both.
    if (x < -2) {
        x = -3;
    }
    if (y < -2) {
        y = -3;
    }
    x = std::min(x, screenWidth - w + 3);
    y = std::min(y, screenHeight - h + 3);
    balloon->Move(x, y);
}

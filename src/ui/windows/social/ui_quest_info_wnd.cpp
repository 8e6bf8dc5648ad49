/*
 * Gathers what is known about one quest and spreads it over the page's child controls. ShowQuest
 * takes the texts from the quest manager, or from the display table if the manager has no valid
 * entry, and merges in the counts and end date of the player's own record. It then fills the two
 * viewers, the labels and the NPC views. Each NPC view draws a still sprite picture and starts
 * route guidance on a click. Setup must run before ShowQuest, which uses the child controls
 * without testing them.
 */
#include "ui/windows/social/ui_quest_info_wnd.h"

#include <algorithm>
#include <cstring>

#include "foundation/msg_format.h"
#include "foundation/res_mgr.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/quest_mgr.h"
#include "graphics/dc_bitmap.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

constexpr int kObjectivesMsg = 2191;
constexpr int kExtraMsg = 2192;
constexpr int kRewardMsg = 2193;
constexpr int kLimitMsg = 2194;
constexpr int kEndMsg = 2195;
constexpr int kNpcCursor = 2;
constexpr int kGuideKind = 2;
constexpr int kGuideOptions = 5;
constexpr int kGuideJob = 1002;
// The time parts are cut as the fixed buffers they were built in: 99 characters.
constexpr std::size_t kTimePartLimit = 99;
// Cached sprite places are given in texture units of 256 texels.
constexpr float kTexelsPerUnit = 256.0f;

std::string UIPath(const std::string& rest) { return std::string(kUIFolder) + rest; }

// The limit counts bytes; a text of 99 or fewer passes unchanged.
std::string Cut(std::string text) {
    if (text.size() > kTimePartLimit) {
        text.resize(kTimePartLimit);
    }
    return text;
}

// The label starts hidden and appears only when ShowQuest shows it.
UIStaticText* MakeLabel(UIWindow& parent, int w, int h, int x, int y) {
    auto* label = new UIStaticText();
    label->Create(w, h);
    label->m_fontSize = 12;
    label->Move(x, y);
    label->SetShow(0);
    parent.AddChild(label);
    return label;
}

UITextViewer* MakeViewer(UIWindow& parent, int x, int y, int w, int h, int red, int green, int blue) {
    auto* viewer = new UITextViewer();
    viewer->Setup(x, y, w, h, 1);
    viewer->SetBackColor(red, green, blue);
    parent.AddChild(viewer);
    return viewer;
}

UIQuestInfoNpcWnd* MakeNpcView(UIWindow& parent, int x, int y) {
    auto* view = new UIQuestInfoNpcWnd();
    view->Setup(75, 145);
    view->Move(x, y);
    view->SetShow(0);
    parent.AddChild(view);
    return view;
}

void AddText(UITextViewer* viewer, const std::string& text) {
    viewer->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(text.c_str()), UIQuestInfoWnd::kWrapLength, 0,
                    0);
}

// The objective lines of a quest the script does not describe, from the player's record.
std::string RecordObjectiveLines(const SQuestHuntEntry& record) {
    std::string lines;
    // The count comes from the record, so it is capped to the slots the array really has.
    const int count = std::min<int>(record.huntCount, SQuestHuntEntry::kSlotCount);
    for (int i = 0; i < count; ++i) {
        const SQuestHuntSlot& slot = record.slots[i];
        // A slot with a monster id uses the stored name, and one without uses a text built from
        // its condition flags and level range. The name is a fixed-size field, so strnlen stops at
        // its end even if no terminator is there.
        const std::string text =
            slot.monsterId != 0 ? std::string(slot.monsterName, strnlen(slot.monsterName, sizeof(slot.monsterName)))
                                : CQuestMgr::GetQuestCondText(slot.condFlags, slot.condMinLevel, slot.condMaxLevel);
        // A slot with 3 of 10 kills gives a line such as "Wolf(3/10)".
        lines += text + "(" + std::to_string(slot.count) + "/" + std::to_string(slot.goal) + ") \n";
    }
    return lines;
}

} // namespace

// ---- NPC view ----

void UIQuestInfoNpcWnd::Setup(int w, int h) {
    Create(w, h);
    m_nameLabel = new UIStaticText();
    m_nameLabel->Create(90, 15);
    AddChild(m_nameLabel);
}

void UIQuestInfoNpcWnd::SetNpc(const std::string& displayName, const std::string& spriteName) {
    if (spriteName == m_spriteName) {
        return;
    }
    m_nameLabel->Resize(90, 15);
    m_spriteName = spriteName;
    m_nameLabel->SetTextFitted(displayName.c_str(), 0);
    SetShow(1);
    Invalidate();
}

// Only stores the target; guidance starts in OnLBtnUp. An empty name makes clicks on the view do
// nothing.
void UIQuestInfoNpcWnd::SetNaviTarget(const std::string& naviName, int first, int second) {
    m_naviName = naviName;
    m_first = first;
    m_second = second;
}

void UIQuestInfoNpcWnd::OnSetCursor(int, int) { SetModeCursor(kNpcCursor); }

void UIQuestInfoNpcWnd::OnLBtnUp(int, int) {
    if (!m_naviName.empty()) {
        g_naviMgr.StartGuide(m_naviName, kGuideKind, kGuideOptions, false, m_first, m_second, kGuideJob);
    }
}

// The white fill comes first, so a view whose sprite cannot be drawn stays blank instead of
// keeping the earlier picture.
void UIQuestInfoNpcWnd::OnDraw() {
    ClearDC(0xFFFFFF);
    DrawPicture();
}

void UIQuestInfoNpcWnd::DrawPicture() {
    const std::string sprName = "npc\\" + m_spriteName + ".spr";
    const std::string actName = "npc\\" + m_spriteName + ".act";
    CResMgr& resources = CResMgr::GetInstance();
    // Both files must exist before either is loaded: the sprite holds the images and the action
    // file says where each layer goes.
    if (m_spriteName.empty() || !resources.IsExist(sprName.c_str()) || !resources.IsExist(actName.c_str())) {
        return;
    }
    const CSprRes* sprite = resources.GetAs<CSprRes>(sprName.c_str());
    const CActRes* act = resources.GetAs<CActRes>(actName.c_str());
    // The first motion of the first action is the only one used, so the picture does not animate.
    const CActMotion* motion = act != nullptr ? act->GetMotion(0, 0) : nullptr;
    if (sprite == nullptr || motion == nullptr || m_dc == nullptr) {
        return;
    }
    // Centring by the layer that reaches furthest left (and up).
    int mx = 0;
    int my = 0;
    int cx = 0;
    int cy = 0;
    // First pass: finds the shift that brings the layers into the picture area. With a
    // 60-pixel-wide layer at x -30, mx becomes 30 and cx (75 - 60) / 2 = 7, so that layer is drawn
    // at -30 + 7 + 30 = 7. Only layers with a negative x or y count, so if there are none the
    // shift on that axis stays 0.
    for (int i = 0; i < motion->clipCount; ++i) {
        const CActClip& clip = motion->GetClip(i);
        // A negative index marks a layer without an image; both passes skip it.
        const CSprImage* image = clip.spriteIndex >= 0 ? sprite->GetSprite(clip.spriteType, clip.spriteIndex) : nullptr;
        if (image == nullptr) {
            continue;
        }
        if (-clip.x > mx) {
            mx = -clip.x;
            cx = (kPictureWidth - image->width) / 2;
        }
        if (-clip.y > my) {
            my = -clip.y;
            cy = (kPictureHeight - image->height) / 2;
        }
    }
    // Second pass: draws the layers in clip order, so later ones cover earlier ones.
    for (int i = 0; i < motion->clipCount; ++i) {
        const CActClip& clip = motion->GetClip(i);
        const CSprImage* image = clip.spriteIndex >= 0 ? sprite->GetSprite(clip.spriteType, clip.spriteIndex) : nullptr;
        if (image == nullptr) {
            continue;
        }
        const int x = std::max(0, clip.x + cx + mx);
        const int y = std::max(0, clip.y + cy + my);
        // Cuts the layer at the right edge: at x 42 a 60-pixel-wide image keeps 75 - 42 = 33
        // pixels. The result can be zero or negative when the layer starts outside the area, hence
        // the test before drawing.
        const int width = std::min<int>(image->width, kPictureWidth - x);
        const int height = std::min<int>(image->height, kPictureHeight - y);
        CTexRect place{0.0f, 0.0f, 0.0f, 0.0f};
        CTexture* texture = image->texture;
        // Palette images have to be combined with the sprite's palette. The renderer's cache is
        // asked first, and the image is added only on a miss; either call fills in the place
        // inside the shared texture. Other images use their own texture from its origin.
        if (clip.spriteType == CSprRes::SPRITE_PALETTE && g_renderer != nullptr) {
            texture = g_renderer->FindCachedSpriteImage(image, sprite->m_palette, &place);
            if (texture == nullptr) {
                texture = g_renderer->CacheSpriteImage(image, sprite->m_palette, &place);
            }
        }
        if (texture != nullptr && width > 0 && height > 0) {
            // A place with u0 of 0.25 starts at texel 64.
            m_dc->DrawSprImage(x, y, texture, static_cast<int>(place.u0 * kTexelsPerUnit),
                               static_cast<int>(place.v0 * kTexelsPerUnit), width, height, false, 1, 1);
        }
        // Centres the name under the picture: a 60-pixel label in a 75-pixel view goes to x 7, and
        // one wider than the view starts at 0. In a view 145 high, y is 127, just below the
        // 125-pixel picture area.
        const int labelX = m_w > m_nameLabel->GetWidth() ? (m_w - m_nameLabel->GetWidth()) / 2 : 0;
        m_nameLabel->Move(labelX, m_h - 18);
    }
}

// ---- information page ----

void UIQuestInfoWnd::Setup(int w, int h) {
    Create(w, h);
    m_descViewer = MakeViewer(*this, 87, 40, 270, 180, 0xE6, 0xDC, 0xDC);
    m_rewardViewer = MakeViewer(*this, 15, 270, 270, 60, 0xF0, 0xE6, 0xE6);
    m_titleLabel = MakeLabel(*this, 320, 20, 90, 15);
    m_timeLabel = MakeLabel(*this, 320, 20, 15, 350);
    m_npc1 = MakeNpcView(*this, 2, 70);
    // Placed from the page's far corner: flush with the bottom edge and, being 75 wide, 15 pixels
    // from the right one.
    m_npc2 = MakeNpcView(*this, w - 90, h - 145);
}

std::string UIQuestInfoWnd::DurationText(std::int32_t limitMs) {
    if (limitMs <= 0) {
        return std::string();
    }
    // Whole seconds only; the remainder is dropped. 5,400,000 ms gives 01:30:00. Hours do not roll
    // over into days, so 90,000,000 ms gives 25:00:00.
    const std::int32_t seconds = limitMs / 1000;
    return Cut(FormatMsgText("%s[%02d:%02d:%02d] ", {MsgArg(MsgStr(kLimitMsg)), MsgArg(seconds / 3600),
                                                     MsgArg(seconds / 60 % 60), MsgArg(seconds % 60)}));
}

std::string UIQuestInfoWnd::EndText(const SQuestHuntEntry& record) {
    // A quest id of 0 stands for a quest the player does not have; ShowQuest passes such an empty
    // record.
    if (record.questId == 0 || record.year <= 1970) {
        return std::string();
    }
    return Cut(FormatMsgText("%s[%02d/%02d/%02d %02d:%02d]",
                             {MsgArg(MsgStr(kEndMsg)), MsgArg(static_cast<int>(record.year)),
                              MsgArg(static_cast<int>(record.month)), MsgArg(static_cast<int>(record.day)),
                              MsgArg(static_cast<int>(record.hour)), MsgArg(static_cast<int>(record.minute))}));
}

// Showing the current quest again is skipped unless forced. A refresh must force it, because the
// counts can change while the id stays the same.
void UIQuestInfoWnd::ShowQuest(int questId, bool force) {
    if (questId == m_currentQuest && !force) {
        return;
    }
    CQuestMgr* quests = CQuestMgr::GetInstance();
    const SQuestDetail text = quests != nullptr ? quests->QueryQuestID(questId) : SQuestDetail();
    std::string title;
    std::string description;
    if (!text.valid) {
        const QUEST_DISPLAY& entry = GetQuestDisplayEntryById(questId);
        // Leaves before anything is changed, so a quest with no text in either source keeps the
        // previous quest on the page and as the current one.
        if (!entry.title.has_value()) {
            return;
        }
        title = *entry.title;
        description = entry.description.value_or(std::string());
    } else {
        title = text.title;
        description = text.description;
    }
    m_currentQuest = questId;
    SQuestHuntEntry record;
    // If the player lacks the quest, the record keeps its defaults, and the questId tests below
    // choose the text without counts.
    if (const SQuestHuntEntry* owned = g_gameState.FindQuest(questId)) {
        record = *owned;
    }
    m_descViewer->ClearItems();
    m_rewardViewer->ClearItems();
    // The new quest may name one NPC or none, so both views are hidden first and each is shown
    // again only if it is needed.
    m_npc1->SetShow(0);
    m_npc2->SetShow(0);
    m_timeLabel->SetShow(0);
    m_titleLabel->SetText(("QUEST : " + title).c_str(), 1);
    m_titleLabel->SetShow(1);
    std::string lines;
    if (text.valid) {
        // Stops at the first empty target, so targets must be filled without gaps. Target i is
        // paired with record slot i, and only the count is shown: "Wolf(4)".
        for (int i = 0; i < 3 && !text.huntTargets[i].empty(); ++i) {
            lines += record.questId != 0 ? text.huntTargets[i] + "(" + IntToString(record.slots[i].count, 0) + ") \n"
                                         : text.huntTargets[i] + " \n";
        }
    } else if (record.questId != 0) {
        lines = RecordObjectiveLines(record);
    }
    // The heading is added only when there are objective lines to follow it.
    if (!lines.empty()) {
        description += " \n[" + std::string(MsgStr(kObjectivesMsg)) + "] \n" + lines;
    }
    if (!text.extraTextB.empty()) {
        description += " \n[" + std::string(MsgStr(kExtraMsg)) + "] \n" + text.extraTextB;
    }
    // Keeps the combined text, objectives and extra section included, as GetDescription returns
    // it.
    m_description = description;
    AddText(m_descViewer, description);
    if (!text.extraTextA.empty()) {
        AddText(m_rewardViewer, "[" + std::string(MsgStr(kRewardMsg)) + "] \n" + text.extraTextA);
    }
    if (!text.npcName.empty()) {
        m_npc1->SetNpc(text.npcName, text.npcSprite);
        m_npc1->SetNaviTarget(text.npcTarget, text.npcX, text.npcY);
        // Needed even after SetNpc, which returns early without showing the view when the sprite
        // name is unchanged.
        m_npc1->SetShow(1);
    }
    if (!text.npc2Name.empty()) {
        m_npc2->SetNpc(text.npc2Name, text.npc2Sprite);
        m_npc2->SetNaviTarget(text.npc2Target, text.npc2X, text.npc2Y);
        m_npc2->SetShow(1);
    }
    // Either part may be empty; with neither a limit nor an end date the label is shown with no
    // text.
    m_timeLabel->SetText((DurationText(text.timeLimit) + EndText(record)).c_str(), 0);
    m_timeLabel->SetTextColor(255, 0, 0);
    m_timeLabel->SetShow(1);
    // Makes OnDraw switch from the no-quest background to the normal one. It is not reset, so the
    // normal background stays from the first shown quest on.
    m_shown = true;
    Invalidate();
}

void UIQuestInfoWnd::OnDraw() {
    const std::string picture =
        m_shown ? UIPath("basic_interface\\questInfoBackGround.bmp") : UIPath("questitem\\questInfoBackGround_NO.bmp");
    DrawBitmap(0, 0, LoadUIBitmap(picture), false);
}

int UIQuestInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    // Forced, since the id passed is the current one and would otherwise be skipped.
    if (message == UIM_REFRESHITEMS) {
        ShowQuest(m_currentQuest, true);
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}

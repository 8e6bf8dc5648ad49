/*
 * Shows what a pet needs to evolve and sends the request for it. UIM_LOADRECIPE starts everything:
 * LoadRecipe stores the egg pair, copies the materials and rebuilds the text buttons, whose ids
 * are the egg and item ids themselves. OnDraw then paints the pictures and sets each count beside
 * its button. The OK command leads to Evolve, which matches the materials with the inventory
 * through CollectMaterials, packs them with BuildRequest, sends them and closes the window. A
 * click on a name opens the item information window for that id.
 */
#include "ui/windows/social/ui_pet_evolution_wnd.h"

#include <string>

#include "foundation/msg_format.h"
#include "gamedata/item_record.h"
#include "gamedata/pet_evolution_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr std::uint16_t kEvolutionRequest = 0x09FB;
// The fixed part of the request: 2 bytes of id, 2 of length and 4 of target egg id. Each material
// pair adds 4 more.
constexpr std::size_t kRequestHeader = 8;
constexpr DWORD kRed = 0x0000FF;
constexpr DWORD kBlack = 0x000000;
constexpr COLORREF kNameColour = 0xFF6464;
constexpr COLORREF kNameHoverColour = 0x9B9B9B;
constexpr DWORD kShadowColour = 0x9B9B9B;
constexpr int kTextSize = 12;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 20;
constexpr int kNameBoxWidth = 90;
constexpr int kNameY = 171;
constexpr int kMaterialX = 10;
constexpr int kMaterialY = 230;
constexpr int kMaterialStep = 20;
constexpr int kPictureY = 27;
constexpr const char* kNoImage = "userinterface\\illust\\pet_noimage.bmp";

void ChatLine(int message) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(message)), kRed, 0, 0);
}

UITextButton* MakeTextButton(UIWindow& parent, const std::string& text, int id, int x, int y) {
    auto* button = new UITextButton();
    button->SetText(text.c_str(), kNameColour, 0, kTextSize, false, false);
    button->m_hoverColor = kNameHoverColour;
    button->FitToText();
    button->SetId(id);
    button->Move(x, y);
    parent.AddChild(button);
    return button;
}

UIBasicButton* MakeBasicButton(UIWindow& parent, const std::string& text, int id, int x) {
    auto* button = new UIBasicButton();
    button->Create(kButtonWidth, kButtonHeight);
    button->SetText(kButtonWidth, text.c_str());
    button->SetId(id);
    button->Move(x, UIPetEvolutionWnd::kHeight - kButtonHeight - 10);
    parent.AddChild(button);
    return button;
}

} // namespace

void UIPetEvolutionWnd::OnCreate(int, int) {
    if (UIBitmapButton* close = AddCloseButton("", 0)) {
        close->Move(m_w - 14, 3);
    }
    // With a width of 290 the two buttons start at x = 70 and x = 180, which leaves 10 pixels
    // between them and 10 at the right edge.
    MakeBasicButton(*this, FormatMsgText(MsgStr(3384), {}), CMD_OK, kWidth - 2 * kButtonWidth - 20);
    MakeBasicButton(*this, MsgStr(218), CMD_CANCEL, kWidth - kButtonWidth - 10);
}

// ---- recipe ----

void UIPetEvolutionWnd::LoadRecipe(std::int32_t sourceEggId, std::int32_t targetEggId) {
    m_sourceEggId = sourceEggId;
    m_targetEggId = targetEggId;
    m_materials.clear();
    // Cleared first, so that a missing manager or an unknown pair leaves the window without a
    // recipe and not with the previous one. The flag is kept apart from the list because a recipe
    // that is found may have no materials; it can still be sent.
    m_hasRecipe = false;
    if (const CPetEvolutionMgr* pets = CPetEvolutionMgr::GetInstance()) {
        const CPetEvolutionMgr::lcRecipeLookup recipe = pets->GetRecipe(sourceEggId, targetEggId);
        m_hasRecipe = recipe.found;
        for (const CPetEvolutionMgr::lcMaterial& material : recipe.materials) {
            m_materials.push_back({material.m_itemId, material.m_count});
        }
    }
    BuildItemButtons();
    Invalidate();
}

// A reload takes the buttons of the previous pair away first: one set per recipe shown.
void UIPetEvolutionWnd::RemoveItemButtons() {
    for (UITextButton* button : m_materialButtons) {
        RemoveChild(button, true);
    }
    m_materialButtons.clear();
    // The loop goes over the addresses of the two members, so that the members themselves become
    // null and a second call removes nothing twice.
    for (UITextButton** name : {&m_sourceNameButton, &m_targetNameButton}) {
        if (*name != nullptr) {
            RemoveChild(*name, true);
            *name = nullptr;
        }
    }
}

UITextButton* UIPetEvolutionWnd::AddNameButton(std::int32_t eggId, int x) {
    const std::string name = g_gameState.GetPetString(g_gameState.GetPetJobByEgg(eggId));
    // An egg without a pet name gets no button, so both name members may be null.
    if (name.empty()) {
        return nullptr;
    }
    UITextButton* button = MakeTextButton(*this, name, eggId, x, kNameY);
    // Centres the name in a box 90 pixels wide that starts at the x given by the caller: 10 for
    // the source pet, m_w - 100 for the target.
    button->CenterIn(kNameBoxWidth, button->GetHeight());
    return button;
}

void UIPetEvolutionWnd::BuildItemButtons() {
    RemoveItemButtons();
    m_sourceNameButton = AddNameButton(m_sourceEggId, 10);
    m_targetNameButton = AddNameButton(m_targetEggId, m_w - 100);
    int y = kMaterialY;
    for (const SMaterial& material : m_materials) {
        SItemRecord item;
        item.SetItemId(material.itemId);
        item.identified = 1;
        std::string name;
        item.GetBaseName(name);
        // Buttons are added in the order of m_materials, because OnDraw pairs the two lists by
        // index to find where each count goes. The third material lands at y = 230 + 2 * 20 = 270.
        m_materialButtons.push_back(MakeTextButton(*this, name, material.itemId, kMaterialX, y));
        y += kMaterialStep;
    }
}

// ---- evolve ----

bool UIPetEvolutionWnd::CollectMaterials(const std::vector<SMaterial>& materials, std::vector<SRequestPair>& pairs) {
    pairs.clear();
    for (const SMaterial& material : materials) {
        const SItemRecord held = g_gameState.FindInventoryItemById(material.itemId, true);
        // The first test also refuses an empty result for a material whose needed count is 0,
        // which the second test alone would let through. Holding 3 of a material that needs 5
        // fails on the second.
        if (held.count <= 0 || held.count < material.count) {
            return false;
        }
        // The pair carries the count the recipe needs, not the count held.
        pairs.push_back({static_cast<std::uint16_t>(held.index), static_cast<std::uint16_t>(material.count)});
    }
    return true;
}

std::vector<std::uint8_t> UIPetEvolutionWnd::BuildRequest(std::int32_t targetEggId,
                                                          const std::vector<SRequestPair>& pairs) {
    CByteWriter packet;
    packet.U16(kEvolutionRequest);
    // The length covers the whole packet, its own field and the id included: three materials give
    // 8 + 4 * 3 = 20.
    packet.U16(static_cast<std::uint16_t>(kRequestHeader + 4 * pairs.size()));
    packet.I32(targetEggId);
    for (const SRequestPair& pair : pairs) {
        packet.U16(pair.index);
        packet.U16(pair.count);
    }
    return std::vector<std::uint8_t>(packet.Data().begin(), packet.Data().end());
}

// The checks run in a fixed order, and the first that fails ends the attempt with the window still
// open: recipe, materials, pet accessory, packet size. Only the second and third put a line in the
// chat. The size limit allows 16381 pairs, since 8 + 4 * 16381 = 65532 still fits in 16 bits.
void UIPetEvolutionWnd::Evolve() {
    // A pair without a recipe has nothing to evolve with: nothing goes to the server.
    if (!m_hasRecipe) {
        return;
    }
    std::vector<SRequestPair> pairs;
    if (!CollectMaterials(m_materials, pairs)) {
        ChatLine(2574);
        return;
    }
    if (g_gameState.m_petAccessory != 0) {
        ChatLine(2607);
        return;
    }
    // The length field is 16 bits wide: a recipe too long for it is not sent.
    if (kRequestHeader + 4 * pairs.size() > 0xFFFF) {
        return;
    }
    std::vector<std::uint8_t> request = BuildRequest(m_targetEggId, pairs);
    GetConnection().Send(static_cast<int>(request.size()), request.data());
    // Closing comes last because the request is built from this window's members. The window does
    // not wait for the server's answer.
    g_windowMgr.DeleteWindow(WID_PETEVOLUTIONWND);
}

void UIPetEvolutionWnd::ShowItemInfo(std::int32_t itemId) {
    SItemRecord item;
    item.SetItemId(itemId);
    item.identified = 1;
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The record lives in this function's frame, so the pointer is good only during the call.
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

int UIPetEvolutionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_OK) {
            Evolve();
        } else if (a == CMD_CANCEL || a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_PETEVOLUTIONWND);
        } else {
            Invalidate();
        }
        return 0;
    case UIM_LINKCLICK:
        ShowItemInfo(static_cast<std::int32_t>(a));
        Invalidate();
        return 0;
    case UIM_LOADRECIPE: LoadRecipe(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- drawing ----

void UIPetEvolutionWnd::DrawPetPicture(std::int32_t eggId, bool left) {
    const int job = g_gameState.GetPetJobByEgg(eggId);
    // -1 means that no pet belongs to the egg, as before any recipe is loaded; nothing is drawn
    // then. A known pet whose picture can't be loaded gets the placeholder instead.
    if (job == -1) {
        return;
    }
    const CBitmapRes* picture = LoadUIBitmap(g_gameState.GetPetIllustName(job));
    if (picture == nullptr) {
        picture = LoadUIBitmap(kNoImage);
    }
    if (picture == nullptr) {
        return;
    }
    const int w = picture->GetWidth();
    const int h = picture->GetHeight();
    // The right picture is placed from its own width so that it ends 10 pixels from the edge: one
    // 100 wide starts at 180.
    const int x = left ? 10 : kWidth - w - 10;
    // The shadow goes down first, 2 pixels right and down, so that the picture covers all but its
    // edge.
    FillRect(x + 2, kPictureY + 2, w, h, kShadowColour);
    DrawBitmap(x, kPictureY, picture, false);
    DrawBox(x, kPictureY, w, h, kBlack);
}

void UIPetEvolutionWnd::OnDraw() {
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(false, MsgStr(2567), 0);
    DrawPetPicture(m_sourceEggId, true);
    if (const CBitmapRes* next = LoadUIBitmap(UIFile("img_next.bmp"))) {
        // The arrow is centred in a band 134 pixels high that starts at the top of the pictures:
        // one 34 high is drawn at y = 50 + 27 = 77.
        DrawBitmap((kWidth - next->GetWidth()) / 2, (134 - next->GetHeight()) / 2 + kPictureY, next, true);
    }
    DrawPetPicture(m_targetEggId, false);
    TextOut(10, 200, MsgStr(2569), 0, 0, kTextSize, kBlack);
    for (std::size_t i = 0; i < m_materials.size() && i < m_materialButtons.size(); ++i) {
        const UITextButton* button = m_materialButtons[i];
        const std::string count = FormatMsgText("%d%s", {m_materials[i].count, MsgStr(588)});
        TextOut(button->GetX() + button->GetWidth() + 10, button->GetY() + 1, count.c_str(), 0, 0, kTextSize, kBlack,
                true);
    }
    TextOut(10, kHeight - 52, MsgStr(2570), 0, 0, kTextSize, kBlack);
}

// The item card: an item's picture, name and description, its card slots and random
// options, the expiry of a rental item, the facts of a pet egg, and buttons for the card
// illustration, the book and the headgear preview. Window 12 shows any item; window 82
// (UICombinedCardItemCollectionWnd) one card of the item in window 12.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/framework/ui_frame_wnd.h"

class UIBasicButton;
class UIBitmapButton;
class UIResizer;
class UISpriteButton;
class UITextViewer;
struct UIWindowRect;

class UIItemCollectionWnd : public UIFrameWnd {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 120;
    static constexpr int kRowHeight = 29;
    static constexpr int kMaxHeight = 450;
    enum : int {
        CMD_VIEW = 239,
        CMD_BOOK = 276,
        CMD_BOOK2 = 277,
        CMD_PREVIEW = 343,
    };
    // The pet-information handler's message after it stored the pet's facts.
    static constexpr int kMsgPetFacts = 29;
    static constexpr int kNameBytes = 24;

    UIItemCollectionWnd();
    ~UIItemCollectionWnd() override;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    bool IsSameItem(const SItemRecord& item) const;
    void SetHeight(int height);
    // The card slot under a point with the balloon's screen place; -1 for none.
    int HitTestCardSlot(int x, int y, int& balloonX, int& balloonY) const;
    // The pet of an inspected egg; the name is kept to 24 bytes.
    void SetPetFacts(int level, int hunger, int intimacy, int accessory, int nameChanged, const std::string& name);

    const SItemRecord& GetItem() const { return m_item; }
    int GetOwnWindowId() const { return m_ownWindowId; }
    int GetOptionRows() const { return m_optionRows; }
    const std::string& GetPicturePath() const { return m_picturePath; }
    UITextViewer* GetViewer() const { return m_viewer; }
    UIBitmapButton* GetViewButton() const { return m_viewButton; }
    UIBasicButton* GetPreviewButton() const { return m_previewButton; }
    DWORD GetBookAnimationStart() const { return m_bookAnimStart; }

protected:
    // The layout entry's defaults for an invalid entry.
    virtual int DefaultY() const { return 126; }
    virtual void KeepRect(UIWindowRect* rect) { m_rect = rect; }

    int m_ownWindowId = 0;

private:
    int PanelTop() const;
    void ShowItem(const SItemRecord& item, std::intptr_t beyondSlots);
    void ShowPetFacts();
    void PlaceViewButton(std::intptr_t beyondSlots);
    void PlaceBookButtons(bool animate);
    void AddDescription(std::vector<std::string>& lines) const;
    void AddLine(const std::string& text, int wrap);
    void MakePreviewButton();
    void OpenBook(int command);
    void BindRect(UIWindowRect* rect);
    void DrawOptions(int top);
    void DrawCards(int top);
    SItemRecord CardRecord(int slot) const;

    SItemRecord m_item;
    UITextViewer* m_viewer = nullptr;
    UIBitmapButton* m_viewButton = nullptr;
    UISpriteButton* m_bookButtons[2] = {};
    DWORD m_bookAnimStart = 0;
    std::string m_picturePath;
    int m_optionRows = 0;
    UIWindowRect* m_rect = nullptr;
    UIResizer* m_resizer = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    int m_panel = 0;
    std::int16_t m_petLevel = -1;
    std::int16_t m_petHunger = -1;
    std::int16_t m_petIntimacy = -1;
    char m_petName[kNameBytes + 1] = {};
    std::int16_t m_petAccessory = -1;
    int m_petNameChanged = 0;
    UIBasicButton* m_previewButton = nullptr;
};

class UICombinedCardItemCollectionWnd : public UIItemCollectionWnd {
public:
    void OnCreate(int width, int height) override;
    void StoreInfo() override;

protected:
    int DefaultY() const override { return 278; }
    void KeepRect(UIWindowRect* rect) override { m_combinedRect = rect; }

private:
    UIWindowRect* m_combinedRect = nullptr;
};

// Ids 9001 to 9499 and 10000 to 10999.
bool IsReservedIdRange(std::int32_t itemId);

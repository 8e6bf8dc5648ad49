// The refining window's own controls: the one-line notice with a permanent text and a
// timed one, and the refine, return and again buttons that draw their labels, cost and
// chance over their bitmaps.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win32/win_types.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"

class UIRefining_Notice : public UIStaticText {
public:
    UIRefining_Notice();
    ~UIRefining_Notice() override;

    void OnProcess() override;
    void OnDraw() override;

    // Duration 0 sets the permanent text; otherwise the text shows for that many ms.
    void SetText(const char* text, DWORD duration, bool red);
    // Both texts empty, both colour flags off, no timed text.
    void Clear();

    const std::string& GetShownText() const { return m_shown; }
    const std::string& GetBaseText() const { return m_baseText; }
    bool IsRed() const { return m_red; }
    DWORD GetExpireTime() const { return m_expireTime; }

private:
    void InvalidateWithParent();

    std::string m_shown;
    std::string m_baseText;
    BYTE m_baseRed = 0;
    DWORD m_expireTime = 0;
    BYTE m_autoHide = 0;
    BYTE m_red = 0;
};

class UIRefining_BtnRefining : public UIBitmapButton {
public:
    UIRefining_BtnRefining();
    ~UIRefining_BtnRefining() override;

    void OnDraw() override;
    void LoadBitmaps();
    // The disabled look alone: the button stays shown.
    void SetDisabledLook(bool disabled);

    std::uint32_t m_cost = 0;
};

class UIRefining_BtnReturn : public UIBitmapButton {
public:
    UIRefining_BtnReturn();
    ~UIRefining_BtnReturn() override;

    void OnDraw() override;
    void LoadBitmaps();
    void SetVariant(bool success);

    BYTE m_success = 1;
};

class UIRefining_BtnAgain : public UIBitmapButton {
public:
    UIRefining_BtnAgain();
    ~UIRefining_BtnAgain() override;

    void OnDraw() override;
    void LoadBitmaps();
    void SetVariant(bool success);
    void SetDisabledLook(bool disabled);

    std::uint32_t m_cost = 0;
    BYTE m_success = 1;
    BYTE m_chance = 0;
};

// The accept boxes: a question from another player (or the game) answered with OK or
// Cancel. The trade request is the family's own box; every other box derives from it and
// changes its window id, its fill message, its text, its answers and its snapshot tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/ui_choose_sell_buy_wnd.h"

struct UIWindowRect;

// The letters that stand for the decimal digits of a character code, one per digit value.
extern const char kCharacterCodeLetters[11];
// A character id's decimal digits as letters, leading zeros left out ("" for 0).
std::string CharacterCodeLetters(std::uint32_t id);

class UIExchangeAcceptWnd : public UIChooseSellBuyWnd {
public:
    enum : int {
        UIM_SETTRADER = 50, // a: name, b: character id, c: level
    };
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 120;

    UIExchangeAcceptWnd() = default;

    void OnCreate(int width, int height) override;
    void StoreInfo() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    std::vector<BYTE> MakeSnapshot() override;

    // The requester's name as the box was given it.
    const std::string& GetName() const { return m_name; }
    UIWindowRect* GetBoundRect() const { return m_rect; }

    // The trade box's code line for a character id and level; empty when none is shown.
    static std::string CodeLine(std::uint32_t characterId, int level);

protected:
    // What a box of the family changes.
    virtual int WindowId() const { return WID_EXCHANGEACCEPTWND; }
    virtual int FillMessage() const { return UIM_SETTRADER; }
    virtual bool RecordsCommands() const { return true; }
    // Takes the fill message's arguments and shows the text.
    virtual void Fill(std::intptr_t a, std::intptr_t b, std::intptr_t c);
    // OK (true) or Cancel; the box is already deleted unless the box deletes itself.
    virtual void Answer(bool ok);
    // Whether OK and Cancel delete the box before Answer.
    virtual bool DeletesFirst(bool) const { return true; }
    // The snapshot: the begin tag (the end tag follows it), the chunks between.
    virtual WORD ChunkBegin() const { return 21650; }
    virtual void WriteChunks(std::vector<BYTE>& out);
    virtual void RestoreChunk(WORD tag, const BYTE* data, DWORD length);

    // "(" + name + ")" + the message text.
    static std::string NamedText(const std::string& name, int message);
    static const char* TextArg(std::intptr_t a);
    void WriteNameChunk(std::vector<BYTE>& out);

    std::string m_name;
    UIWindowRect* m_rect = nullptr;

private:
    void Bind(UIWindowRect* rect);
    void Restore(const BYTE* bytes, std::size_t size);
};

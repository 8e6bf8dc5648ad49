// A read-only list box for texts with tags (navigation links, item references and item
// links): each text is cut into rows by byte count, every tag shows as its label with a
// clickable tag button laid over it, and a label never straddles two rows.
#pragma once

#include <string>
#include <vector>

#include "gamedata/item_record.h"
#include "ui/controls/ui_list_box.h"
#include "ui/controls/ui_text_button.h"

class CTagPrototype {
public:
    CTagPrototype(int id, std::string openTag, std::string closeTag)
        : id(id), openTag(std::move(openTag)), closeTag(std::move(closeTag)) {}
    virtual ~CTagPrototype() = default;
    CTagPrototype(const CTagPrototype&) = default;
    CTagPrototype& operator=(const CTagPrototype&) = default;

    int id;
    std::string openTag;
    std::string closeTag;
};

// One tag found in a text.
class STagString {
public:
    virtual ~STagString() = default;
    STagString() = default;
    STagString(const STagString&) = default;
    STagString& operator=(const STagString&) = default;

    int prototype = 0;
    // Byte offset of the opening tag in the text.
    int position = 0;
    // From the opening tag through the closing tag.
    std::string text;
};

// The three tag kinds, in the order they are searched for: navigation links (427), item
// references (453) and item links (490).
const std::vector<CTagPrototype>& GetTagPrototypes();
// Every complete tag of each kind in turn; a closing tag must follow its opening tag.
std::vector<STagString> FindTags(const std::string& text);
// The byte length of the next row of at most n bytes of text (colour codes and charset
// tags take no room; a newline ends the row and stays in it). At least one character.
int TagLineLength(const char* text, int bytesLeft, int n);
// The first n bytes without the colour codes that end within them and the charset tags.
std::string StripTextCodes(const std::string& text, int n);

class UITagButton : public UITextButton {
public:
    UITagButton() { m_item.Clear(); }
    ~UITagButton() override;

    // A release inside reports UIM_LINKCLICK; with Shift the item goes to the focus window.
    void OnLBtnUp(int x, int y) override;

    void AddParam(const std::string& text) { m_params.push_back(text); }
    // Empty past the last parameter.
    std::string GetParam(int index) const;
    int GetParamCount() const { return static_cast<int>(m_params.size()); }

    SItemRecord m_item;
    std::vector<std::string> m_params;
};

class UITagListBox : public UIListBox {
public:
    // One tag of the display text.
    class STagInfoV2 {
    public:
        virtual ~STagInfoV2() = default;
        STagInfoV2() = default;
        STagInfoV2(const STagInfoV2&) = default;
        STagInfoV2& operator=(const STagInfoV2&) = default;

        int id = 0;
        // Byte offsets of the label in the display text, the end exclusive.
        int labelStart = 0;
        int labelEnd = 0;
        std::string label;
        std::string data;
    };

    static constexpr int kRowHeight = 18;
    static constexpr int kPlainMode = 138;

    UITagListBox();
    ~UITagListBox() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;
    void AddItem(const char* text) override;
    void ClearItems() override;

    void AddText(const char* text, int b, int c, int d);
    void AddTaggedText(const std::string& text, int n);
    // The text with every tag replaced by its label, and the labels' places.
    static void ParseTaggedText(const std::string& text, std::string& display, std::vector<STagInfoV2>& entries);
    // (label, data) of a tag's text.
    static void ReadTag(const std::string& tagText, int prototype, std::string& label, std::string& data);
    static std::string GetItemName(int itemId);
    void AddTaggedLines(const std::string& display, const std::vector<STagInfoV2>& entries, int n);
    void AddTagButton(const STagInfoV2& entry, int k);
    static void ConfigureTagButton(UITagButton& button, const std::string& data, int id);
    // The row among the last k that holds a label start, and the label's x in it.
    void FindLabelRow(int labelStart, int k, int& row, int& x) const;
    void PlaceTagButtons();
    void OnLinkClick(int id, UITagButton* button);
    void SetBackColor(COLORREF colour);

    const std::vector<UITagButton*>& GetTagButtons() const { return m_tagButtons; }
    bool IsPlainMode() const { return m_isTextViewer != 0; }

    // Rows the view leaves out at its bottom.
    int m_extraLines = 0;

private:
    std::vector<UITagButton*> m_tagButtons;
};

// The label start of the first entry whose label holds the offset, else the offset.
int SnapToLabelStart(int offset, const std::vector<UITagListBox::STagInfoV2>& entries);
// Counters of their own, one more on each call.
int NextTagListSerial();
int NextTagButtonSerial();

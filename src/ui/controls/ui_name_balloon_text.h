// The name plate of the actor under the mouse: an optional icon (guild emblem, group or
// clan picture), an optional boss or ELITE mark, and up to three outlined lines in the
// service's name font. The vertical plate draws the same lines as columns.
#pragma once

#include <string>

#include "ui/controls/ui_balloon_text.h"

class CActorNameCard;
class CBitmapRes;

class UINameBalloonText : public UIBalloonText {
public:
    enum MonsterKind { kNoMark = 0, kBoss = 1, kElite = 2 };

    UINameBalloonText() = default;
    ~UINameBalloonText() override;

    void OnDraw() override;

    // A null name changes nothing; a name whose file does not exist empties the icon.
    virtual void SetIconName(const char* name);
    // Builds the lines from the card; `cutAtHash` ends the name before its first "#".
    virtual void SetNameInfo(const CActorNameCard& card, bool cutAtHash, int monsterKind);
    // One line of text; the text already shown changes nothing.
    virtual int SetText(const char* text);

    const std::string& GetIconName() const { return m_iconName; }
    int GetTextWidth() const { return m_textWidth; }
    int GetMonsterKind() const { return m_monsterKind; }

    // The service's name font.
    static int NameSize();
    static bool NameBold();
    // The mark of a monster kind, or null.
    static CBitmapRes* LoadMark(int monsterKind);

protected:
    // The icon's bitmap when its file exists and loads.
    CBitmapRes* LoadIcon() const;
    int LineWidth(const std::string& line) const;

    std::string m_iconName;
    int m_textWidth = 0;
    BYTE m_monsterKind = kNoMark;
};

class UIVerticalNameBalloonText : public UINameBalloonText {
public:
    UIVerticalNameBalloonText() = default;
    ~UIVerticalNameBalloonText() override;

    void OnDraw() override;
    void SetIconName(const char* name) override;
    // The horizontal plate's lines, sized as columns: one per line, as high as the
    // longest column.
    void SetNameInfo(const CActorNameCard& card, bool cutAtHash, int monsterKind) override;
    int SetText(const char* text) override;

    int GetColumnLength() const { return m_columnLength; }
    // The sum of the heights of a text's characters in the name font.
    static int ColumnLength(const std::string& text);

private:
    void DrawColumn(int x, int y, const std::string& text);

    int m_columnLength = 0;
};

// The item-link managers of the text inputs. A player Shift-clicks an item while a text
// input has the focus: the input shows a short label "<" + name + ">" with a link button
// over it, and the manager keeps labels and tags in step while the text is edited (a
// label that loses a bracket goes whole, with its tag), keeps the caret out of labels,
// and builds the text to send with each label replaced by its item-link code.
// UIItemTagOnChat serves the chat lines, UIItemTagOnMail the mail compose window's body
// and UIItemTagOnMegaPhone the NPC text-input dialog. A manager is never shown itself;
// it only measures text.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win_types.h"
#include "ui/controls/ui_edit_ctrl.h"

struct SItemRecord;
class UIItemTagButton;

class UIItemTagCtrl : public UIEditCtrl {
public:
    static constexpr int kMaxTags = 3;

    struct STagItem {
        UIItemTagButton* button = nullptr;
        std::string itemIdBase62;
        std::string name;
        std::string linkCode;
        int order = 0;
    };

    UIItemTagCtrl();
    ~UIItemTagCtrl() override;

    // Whether one more label of the name fits the host input of that width.
    virtual bool CanAddTag(const std::string& name, int width);
    // Puts a new link button into the window that shows it.
    virtual void AttachTagButton(UIItemTagButton* button);
    // Takes a link button out of the window that holds it and deletes it.
    virtual void DetachTagButton(UIItemTagButton* button);
    // Moves the button over its label; `text` is the host text in front of it.
    virtual void PlaceTagButton(UIItemTagButton* button, const std::string& text, int hiddenX, int unused);

    void AddItemTag(const SItemRecord& item, COLORREF colour);
    std::string AppendTagText(const std::string& name);
    void SetHostText(const std::string& text, int width);
    void BuildLinkText();
    bool ReorderTags();
    // True when it removed the tag at `index`.
    bool CheckTagLabel(std::size_t index);
    int GetVisibleText(std::string& text, const std::string& before);
    void ClearTags();

    int m_lastTagCount = 0;
    std::vector<STagItem> m_tags;
    std::string m_hostText;
    std::string m_linkText;
    int m_hostWidth = 0;

protected:
    // "<" + the name shortened to half the host width + ">", and the shortened name.
    std::string LabelOf(const std::string& name) const;
    std::string ShortName(const std::string& name) const;
    static void SetInputText(const std::string& text);
};

// The caret rule of a label of `nameLength` bytes after `before`: a caret inside it jumps
// behind it when it came from the left half, else in front of it.
void SnapCaretOutOfLabel(const std::string& before, int nameLength);

class UIItemTagOnChat : public UIItemTagCtrl {
public:
    // The chat line that owns the manager holds its buttons.
    explicit UIItemTagOnChat(UIEditCtrl* host) : m_host(host) {}

    bool CanAddTag(const std::string& name, int width) override;
    void AttachTagButton(UIItemTagButton* button) override;
    void PlaceTagButton(UIItemTagButton* button, const std::string& text, int hiddenX, int unused) override;

private:
    UIEditCtrl* m_host;
};

class UIItemTagOnMail : public UIItemTagCtrl {
public:
    bool CanAddTag(const std::string& name, int width) override;
    void AttachTagButton(UIItemTagButton* button) override;
    void PlaceTagButton(UIItemTagButton* button, const std::string& text, int hiddenX, int unused) override;
    // The edit the labels are typed into; null when it is gone.
    UIEditCtrl* HostEdit();

    // A copy of the body edit's wrapped lines.
    void SetLines(const std::vector<std::string>& lines) { m_lines = lines; }

    std::vector<std::string> m_lines;
};

class UIItemTagOnMegaPhone : public UIItemTagCtrl {
public:
    bool CanAddTag(const std::string& name, int width) override;
    void AttachTagButton(UIItemTagButton* button) override;
    void PlaceTagButton(UIItemTagButton* button, const std::string& text, int hiddenX, int unused) override;
    // The edit the labels are typed into; null when it is gone.
    UIEditCtrl* HostEdit();

    int m_labelWidth = 0;
};

// The link colours of the chat and NPC inputs and of the mail body.
constexpr COLORREF kChatTagColour = 0x0012B8A4;
constexpr COLORREF kMailTagColour = 0x00D630A9;

// A Shift-clicked item goes into the focused text input, by the input's control id:
// the NPC dialog's edit, a whisper or chat-room line, the chat window's line or the mail
// body. Other focus windows take nothing.
void InsertItemLinkIntoFocus(const SItemRecord& item);
// What the mail compose window and the NPC dialog do on an insertion, with their own
// manager and edit: false when the label does not fit.
bool InsertTaggedItem(UIItemTagCtrl& manager, UIEditCtrl& edit, const SItemRecord& item, COLORREF colour);
// What an owner does every time it draws: the manager follows the edit's text; false
// when no tag is left and the owner is to delete the manager.
bool RefreshItemTags(UIItemTagCtrl& manager, UIEditCtrl& edit);

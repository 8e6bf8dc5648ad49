// The small confirmation box that does not block: a title bar, an optional picture, the
// text and one of three button sets. Its opener makes it, calls Setup and adds it to the
// window manager; the first button pressed runs the callback bound to that command, or
// else tells the owner (UIM_COMMAND 477 with the command), and the box goes away.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UITextViewer;

class UINormalMB : public UIFrameWnd {
public:
    // Button sets: OK; OK and Cancel; Cancel.
    enum { TYPE_OK = 0, TYPE_YESNO = 2, TYPE_CANCEL = 4 };

    UINormalMB() = default;
    ~UINormalMB() override;

    // A null title shows message 3700; a null or empty picture name shows none. With
    // `defaultIsOk` Enter answers OK in a two-button box, else Cancel.
    void Setup(UIWindow* owner, const char* message, int type, bool defaultIsOk, const char* title, int width,
               int height, const char* picture);
    void BindCallback(int command, std::function<void()> callback) { m_callbacks[command] = std::move(callback); }
    // The owner goes away before the box: it gets no answer.
    void ForgetOwner() { m_owner = nullptr; }

    void OnDraw() override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    UIWindow* GetOwner() const { return m_owner; }
    const std::string& GetMessage() const { return m_message; }
    const std::string& GetTitle() const { return m_title; }
    UITextViewer* GetTextViewer() const { return m_textViewer; }

private:
    void MakeButtons(int type, bool defaultIsOk);
    void Answer(int command);

    UIWindow* m_owner = nullptr;
    UITextViewer* m_textViewer = nullptr;
    std::string m_message;
    std::string m_title;
    std::map<int, std::function<void()>> m_callbacks;
    bool m_answered = false;
};

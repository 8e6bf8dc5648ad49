// The web host on WebKitGTK: a GTK toplevel holding a layout with the web view and the
// address bar (a box with a combo box whose entry is the address box).
#pragma once

#include <string>

#include "platform/browser/web_host.h"

namespace platform::browser {

class WebKitHost final : public WebHost {
public:
    WebKitHost() = default;
    ~WebKitHost() override;

    bool CreateControl() override;
    bool CreateHostWindow(const std::string& title, int width, int height, HWND owner, WNDPROC proc) override;
    bool AttachControl(NewWindowHandler newWindow) override;
    void DetachControl() override;
    bool CreateAddressBar(int bandHeight, AddressKeyHook keyHook) override;

    HWND ControlHandle() const override;
    HWND AddressBoxHandle() const override;
    bool IsOwnHandle(HWND handle) const override;

    bool LoadAddress(const std::string& address) override;
    void StopLoading() override;
    std::string Title() const override;
    std::string CurrentAddress() const override;
    bool IsLoading() const override;

    void ShowHostWindow(bool show) override;
    bool IsHostWindowVisible() const override;
    void GetClientSize(int& width, int& height) const override;

    void PlaceControl(int top, int width, int height) override;
    void SetControlVisible(bool visible) override;
    bool IsControlVisible() const override;
    void GetControlRequest(int& width, int& height) const override;
    void GetControlAllocation(int& width, int& height) const override;

    bool HasAddressBar() const override { return m_bar != nullptr; }
    void ShowAddressBar(bool show) override;
    bool IsAddressBarShown() const override;
    int GetAddressBarClientHeight() const override;
    void SizeAddressBar(int width) override;
    void SetAddressText(const std::string& text) override;
    std::string GetAddressText() const override;

    // GtkWidget pointers.
    void* NativeWindow() const override { return m_window; }
    void* NativeView() const override { return m_view; }
    void* NativeAddressBox() const override { return m_box; }

    // Signal handlers (the toolkit's callbacks reach the host through these).
    struct Signals;

private:
    NewWindowHandler m_newWindow = nullptr;
    AddressKeyHook m_keyHook = nullptr;
    void* m_window = nullptr; // GtkWindow
    void* m_layout = nullptr; // GtkLayout: places the bar and the view
    void* m_view = nullptr;   // WebKitWebView
    void* m_bar = nullptr;    // GtkBox, the bar
    void* m_box = nullptr;    // GtkComboBoxText with its entry
    int m_bandHeight = 0;
    int m_controlWidth = 0;
    int m_controlHeight = 0;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    bool m_attached = false;
};

} // namespace platform::browser

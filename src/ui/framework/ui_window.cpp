#include "ui/framework/ui_window.h"

UIWindow::UIWindow() = default;

UIWindow::~UIWindow() = default;

void UIWindow::Create(int width, int height) {
    m_w = width;
    m_h = height;
    m_isDirty = true;
}

void UIWindow::Move(int x, int y) {
    m_x = x;
    m_y = y;
}

void UIWindow::Resize(int width, int height) {
    m_w = width;
    m_h = height;
    m_isDirty = true;
}

int UIWindow::SendMsg(UIWindow*, int, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) { return 0; }

void UIWindow::Invalidate() { m_isDirty = true; }

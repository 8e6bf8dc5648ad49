#include "graphics/draw_2d.h"

#include "graphics/renderer.h"

namespace {

DebugTextSink g_debugTextSink = nullptr;

} // namespace

void FillRect2D(int x, int y, int w, int h, DWORD colour) {
    if (colour < 0x01000000 || g_renderer == nullptr) {
        return;
    }
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    const float right = static_cast<float>(x + w);
    const float bottom = static_cast<float>(y + h);
    const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
    for (int i = 0; i < 4; ++i) {
        quad->quad[i] = CScreenVertex{corners[i][0], corners[i][1], 0.000001f, 0.999999f, colour, 0xFF000000, 0, 0};
    }
    quad->texture = nullptr;
    g_renderer->AddPrimitive(quad, 0x201);
}

void DrawDebugText(int x, int y, const char* text, COLORREF colour) {
    if (g_debugTextSink != nullptr && text != nullptr) {
        g_debugTextSink(x, y, text, colour);
    }
}

DebugTextSink SetDebugTextSink(DebugTextSink sink) {
    DebugTextSink old = g_debugTextSink;
    g_debugTextSink = sink;
    return old;
}

// Controls of the DirectDraw / Direct3D layer that are not part of the Windows
// shapes: which backend draws, the desktop's pixel format, caps overrides for tests,
// the call log of the recording device, draw statistics and surface device contexts.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d/d3d_interfaces.h"
#include "platform/gdi/gdi_text_state.h"

namespace platform::d3d {

// OpenGL draws through SDL's window; Recording keeps surfaces on the CPU and logs
// every device call instead of drawing.
enum class Backend { OpenGL, Recording };
void SetBackend(Backend backend);
Backend GetBackend();

// The pixel format of the desktop, used in a window (full screen takes the mode's depth).
enum class DisplayFormat { X8R8G8B8, R5G6B5, X1R5G5B5, B5G6R5 };
void SetDesktopFormat(DisplayFormat format);
DisplayFormat GetDesktopFormat();

// Applied to every device description that GetCaps hands out (tests fake drivers with it).
using CapsOverride = std::function<void(D3DDEVICEDESC7&)>;
void SetCapsOverride(CapsOverride change);

// Whether a present that waits for the vertical blank makes the window's next swap wait
// for it. Auto: where the video driver shows a display (not "offscreen" or "dummy").
enum class VerticalSync { Auto, On, Off };
void SetVerticalSync(VerticalSync mode);
VerticalSync GetVerticalSync();

// Back to OpenGL, 32-bit desktop, no caps override, vertical sync Auto.
void ResetLayer();

// One call seen by the recording device.
struct RecordedCall {
    enum class Kind {
        SetRenderState,
        GetRenderState,
        SetTextureStageState,
        SetTexture,
        SetRenderTarget,
        SetViewport,
        SetTransform,
        SetLight,
        LightEnable,
        Clear,
        BeginScene,
        EndScene,
        DrawPrimitive,
        DrawIndexedPrimitive,
        DrawPrimitiveVB,
    };
    Kind kind;
    DWORD a = 0;                        // state, stage, primitive type, clear flags, light index...
    DWORD b = 0;                        // value, stage state, vertex format, colour...
    DWORD c = 0;                        // stage-state value, vertex count...
    DWORD d = 0;                        // index count
    const void* object = nullptr;       // texture or render-target surface
    std::vector<std::uint8_t> vertices; // copied vertex bytes of draws
    std::vector<WORD> indices;          // copied indices of indexed draws

    // "SetRenderState 22 1", "SetTextureStageState 0 1 4", "DrawPrimitive 5 452 4"...
    std::string ToString() const;
};

// The log of a recording device (null for other devices) and a way to empty it.
const std::vector<RecordedCall>* GetRecordedCalls(IDirect3DDevice7* device);
void ClearRecordedCalls(IDirect3DDevice7* device);

// Counters of the drawing work; the OpenGL device merges runs of draws with
// unchanged state, so glDraws is usually much smaller than drawCalls.
struct DeviceStats {
    std::uint64_t drawCalls = 0; // DrawPrimitive / DrawIndexedPrimitive / DrawPrimitiveVB
    std::uint64_t glDraws = 0;   // OpenGL draw calls issued for them
    std::uint64_t programs = 0;  // shader programs built
};

// What a device context of a surface draws into: the surface stays locked from
// GetDC to ReleaseDC. The GDI layer draws text through this memory.
using SurfaceMemory = platform::gdi::DcPixels;
bool GetSurfaceDcMemory(HDC dc, SurfaceMemory* memory);

} // namespace platform::d3d

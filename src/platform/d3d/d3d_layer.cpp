/*
 * Holds the process-wide choices of the drawing layer, turns recorded device calls into text and
 * keeps the table of device contexts opened on surfaces. The choices and the table have a mutex
 * each, taken anew in every function that touches them. OpenSurfaceDc enters a record and returns
 * its address as the handle, GetSurfaceDcMemory looks the pixels up by that handle, and
 * CloseSurfaceDc removes the record and gives the surface back.
 */
#include "platform/d3d/d3d_layer.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/d3d/dd_object.h"
#include "platform/d3d/device_base.h"
#include "platform/d3d/gl_context.h"
#include "platform/d3d/layer_settings.h"
#include "platform/d3d/surface_dc.h"
#include "platform/gdi/gdi_text_state.h"

namespace platform::d3d {

namespace {

// ResetLayer repeats these starting values, so the two must be changed together.
struct Settings {
    std::mutex mutex;
    Backend backend = Backend::OpenGL;
    DisplayFormat desktop = DisplayFormat::X8R8G8B8;
    CapsOverride capsOverride;
    VerticalSync verticalSync = VerticalSync::Auto;
};

// Built on first use, so a static initialiser in another file finds it ready too.
Settings& TheSettings() {
    static Settings settings;
    return settings;
}

// Its address serves as the HDC, so it must stay in place while the handle is open. `memory` is a
// copy made at opening.
struct DcRecord {
    Surface* surface;
    SurfaceMemory memory;
};

std::mutex& DcMutex() {
    static std::mutex mutex;
    return mutex;
}

// Touched only with DcMutex held. The unique_ptr keeps each record at a fixed address.
std::map<HDC, std::unique_ptr<DcRecord>>& DcRecords() {
    static std::map<HDC, std::unique_ptr<DcRecord>> records;
    return records;
}

// Without a default label, compiler warnings can point out a kind that has no name here.
const char* KindName(RecordedCall::Kind kind) {
    switch (kind) {
    case RecordedCall::Kind::SetRenderState: return "SetRenderState";
    case RecordedCall::Kind::GetRenderState: return "GetRenderState";
    case RecordedCall::Kind::SetTextureStageState: return "SetTextureStageState";
    case RecordedCall::Kind::SetTexture: return "SetTexture";
    case RecordedCall::Kind::SetRenderTarget: return "SetRenderTarget";
    case RecordedCall::Kind::SetViewport: return "SetViewport";
    case RecordedCall::Kind::SetTransform: return "SetTransform";
    case RecordedCall::Kind::SetLight: return "SetLight";
    case RecordedCall::Kind::LightEnable: return "LightEnable";
    case RecordedCall::Kind::Clear: return "Clear";
    case RecordedCall::Kind::BeginScene: return "BeginScene";
    case RecordedCall::Kind::EndScene: return "EndScene";
    case RecordedCall::Kind::DrawPrimitive: return "DrawPrimitive";
    case RecordedCall::Kind::DrawIndexedPrimitive: return "DrawIndexedPrimitive";
    case RecordedCall::Kind::DrawPrimitiveVB: return "DrawPrimitiveVB";
    }
    return "?";
}

// Gives null for a null device and for one that isn't a DeviceBase; the callers test for both this
// way.
DeviceBase* AsDevice(IDirect3DDevice7* device) { return dynamic_cast<DeviceBase*>(device); }

} // namespace

void SetBackend(Backend backend) {
    std::lock_guard<std::mutex> lock(TheSettings().mutex);
    TheSettings().backend = backend;
}

Backend GetBackend() {
    std::lock_guard<std::mutex> lock(TheSettings().mutex);
    return TheSettings().backend;
}

void SetDesktopFormat(DisplayFormat format) {
    std::lock_guard<std::mutex> lock(TheSettings().mutex);
    TheSettings().desktop = format;
}

DisplayFormat GetDesktopFormat() {
    std::lock_guard<std::mutex> lock(TheSettings().mutex);
    return TheSettings().desktop;
}

// An empty function removes the override.
void SetCapsOverride(CapsOverride change) {
    std::lock_guard<std::mutex> lock(TheSettings().mutex);
    TheSettings().capsOverride = std::move(change);
}

void SetVerticalSync(VerticalSync mode) {
    std::lock_guard<std::mutex> lock(TheSettings().mutex);
    TheSettings().verticalSync = mode;
}

VerticalSync GetVerticalSync() {
    std::lock_guard<std::mutex> lock(TheSettings().mutex);
    return TheSettings().verticalSync;
}

// Resets the choices only; open device contexts stay in their table.
void ResetLayer() {
    std::lock_guard<std::mutex> lock(TheSettings().mutex);
    TheSettings().backend = Backend::OpenGL;
    TheSettings().desktop = DisplayFormat::X8R8G8B8;
    TheSettings().capsOverride = nullptr;
    TheSettings().verticalSync = VerticalSync::Auto;
}

PixelLayout DesktopLayout() {
    switch (GetDesktopFormat()) {
    case DisplayFormat::R5G6B5: return PixelLayout::R5G6B5;
    case DisplayFormat::X1R5G5B5: return PixelLayout::X1R5G5B5;
    case DisplayFormat::B5G6R5: return PixelLayout::B5G6R5;
    // Shares the return below with values outside the enumeration.
    case DisplayFormat::X8R8G8B8: break;
    }
    return PixelLayout::X8R8G8B8;
}

void ApplyCapsOverride(D3DDEVICEDESC7& desc) {
    // The function is copied under the lock and called without it, so it can use the setters here;
    // the mutex isn't recursive and would deadlock.
    CapsOverride change;
    {
        std::lock_guard<std::mutex> lock(TheSettings().mutex);
        change = TheSettings().capsOverride;
    }
    if (change) {
        change(desc);
    }
}

// Writes the name and then the arguments that matter for the kind: SetRenderState with a = 7 and b
// = 1 gives "SetRenderState 7 1", and SetTexture on stage 0 with a null object gives "SetTexture 0
// none".
std::string RecordedCall::ToString() const {
    std::string text = KindName(kind);
    auto add = [&text](DWORD value) { text += " " + std::to_string(value); };
    switch (kind) {
    case Kind::SetRenderState:
    case Kind::GetRenderState:
    case Kind::SetLight:
    case Kind::LightEnable:
        add(a);
        add(b);
        break;
    case Kind::SetTextureStageState:
        add(a);
        add(b);
        add(c);
        break;
    case Kind::SetTexture:
        add(a);
        text += object != nullptr ? " texture" : " none";
        break;
    case Kind::SetViewport:
        add(a);
        add(b);
        add(c);
        add(d);
        break;
    case Kind::SetTransform: add(a); break;
    case Kind::Clear:
        add(a);
        add(b);
        break;
    case Kind::DrawPrimitive:
    case Kind::DrawPrimitiveVB:
        add(a);
        add(b);
        add(c);
        break;
    case Kind::DrawIndexedPrimitive:
        add(a);
        add(b);
        add(c);
        add(d);
        break;
    case Kind::SetRenderTarget:
    case Kind::BeginScene:
    case Kind::EndScene: break;
    }
    return text;
}

// The list still belongs to the device, so the pointer mustn't be used after the device is gone.
const std::vector<RecordedCall>* GetRecordedCalls(IDirect3DDevice7* device) {
    DeviceBase* base = AsDevice(device);
    return base != nullptr ? base->Calls() : nullptr;
}

void ClearRecordedCalls(IDirect3DDevice7* device) {
    if (DeviceBase* base = AsDevice(device)) {
        base->ClearCalls();
    }
}

// Registers GetSurfaceDcMemory with the GDI side first, so the lookup is known before the handle
// is handed out.
HDC OpenSurfaceDc(Surface* surface, const SurfaceMemory& memory) {
    platform::gdi::AddDcPixelSource(GetSurfaceDcMemory);
    auto record = std::make_unique<DcRecord>(DcRecord{surface, memory});
    // Taken before the move below, which leaves `record` empty.
    HDC dc = reinterpret_cast<HDC>(record.get());
    std::lock_guard<std::mutex> lock(DcMutex());
    DcRecords()[dc] = std::move(record);
    return dc;
}

Surface* CloseSurfaceDc(HDC dc) {
    std::lock_guard<std::mutex> lock(DcMutex());
    auto it = DcRecords().find(dc);
    if (it == DcRecords().end()) {
        return nullptr;
    }
    // Read before erase, which destroys the record. An unknown handle, or one closed already,
    // gives null above.
    Surface* surface = it->second->surface;
    DcRecords().erase(it);
    // Still under the lock: the freed address may come back as a new handle, and OpenSurfaceDc
    // can't enter that one until the old one is forgotten.
    platform::gdi::ForgetDc(dc);
    return surface;
}

// Gives false for a handle that isn't in the table, so other kinds of device context can be passed
// in.
bool GetSurfaceDcMemory(HDC dc, SurfaceMemory* memory) {
    std::lock_guard<std::mutex> lock(DcMutex());
    auto it = DcRecords().find(dc);
    if (it == DcRecords().end() || memory == nullptr) {
        return false;
    }
    *memory = it->second->memory;
    return true;
}

} // namespace platform::d3d

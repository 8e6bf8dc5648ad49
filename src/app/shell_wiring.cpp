#include "app/shell_wiring.h"

#include "app/client_info.h"
#include "app/intro_movie.h"
#include "app/language.h"
#include "app/shell_hooks.h"
#include "foundation/byte_reader.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/bitmap_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/ime/imm.h"

namespace {

CLanguage* Language() { return g_clientInfo.CurrentLanguage; }

void InstallLanguageHooks(ShellHooks& hooks) {
    hooks.processImeMessage = [](HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) -> LRESULT {
        CLanguage* language = Language();
        return language != nullptr ? language->ProcessImeMessage(window, message, wParam, lParam, *handled) : 0;
    };
    hooks.onImeKey = [](int virtualKey) {
        if (CLanguage* language = Language()) {
            language->OnImeKey(virtualKey);
        }
    };
    hooks.imeVirtualKey = [](HWND window) { return static_cast<int>(ImmGetVirtualKey(window)); };
    hooks.compositionLength = [] { return Language() != nullptr ? Language()->GetCompositionLength() : 0; };
    hooks.candidateCount = [] { return Language() != nullptr ? Language()->CandidateCount : 0; };
    hooks.candidateSelection = [] { return Language() != nullptr ? Language()->CandidateSelection : 0; };
    hooks.candidateString = [](int index) -> const char* {
        return Language() != nullptr ? Language()->GetCandidateString(index) : nullptr;
    };
    hooks.onChar = [](WPARAM character, LPARAM keyData) {
        if (CLanguage* language = Language()) {
            language->OnChar(static_cast<int>(character), keyData);
        }
    };
    hooks.onKeyDown = [](WPARAM virtualKey, LPARAM keyData) {
        if (CLanguage* language = Language()) {
            language->OnKeyDown(static_cast<int>(virtualKey), keyData);
        }
    };
}

// A GUID from the 16 bytes the settings store (little-endian fields, as Windows keeps them).
GUID GuidFromBytes(const BYTE* bytes) {
    GUID guid{};
    CByteReader reader(bytes, 16);
    reader.U32(guid.Data1);
    reader.U16(guid.Data2);
    reader.U16(guid.Data3);
    reader.Bytes(guid.Data4, sizeof(guid.Data4));
    return guid;
}

void InstallDeviceHooks(ShellHooks& hooks) {
    hooks.deviceInit = [](HWND window, const BYTE* driverGuid, const BYTE* deviceGuid, const ShellDisplayMode& mode,
                          DWORD flags) -> long {
        DDSURFACEDESC2 desc{};
        desc.dwWidth = static_cast<DWORD>(mode.width);
        desc.dwHeight = static_cast<DWORD>(mode.height);
        desc.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(mode.bitsPerPixel);
        desc.dwRefreshRate = static_cast<DWORD>(mode.refreshRate);
        GUID driver = GuidFromBytes(driverGuid);
        GUID device = GuidFromBytes(deviceGuid);
        HRESULT result = g_3dDevice.Init(window, &driver, &device, &desc, flags);
        if (SUCCEEDED(result)) {
            g_3dDevice.CreateRenderer();
        }
        return result;
    };
    hooks.showGdiSurface = [] { g_3dDevice.ShowGdiSurface(); };
    hooks.devicePresent = [](bool wait) -> long { return g_3dDevice.Present(wait); };
    hooks.restoreSurfaces = []() -> long { return g_3dDevice.RestoreSurfaces(); };
    hooks.deviceWidth = [] { return g_3dDevice.GetWidth(); };
    hooks.deviceHeight = [] { return g_3dDevice.GetHeight(); };
}

// The resource of the name's type from the resource manager, or null (a missing file,
// or a name whose extension gives another class).
template <class T> T* GetResource(const char* name) { return dynamic_cast<T*>(CResMgr::GetInstance().Get(name)); }

void InstallResourceHooks(ShellHooks& hooks) {
    hooks.getActRes = GetResource<CActRes>;
    hooks.getSprRes = GetResource<CSprRes>;
    hooks.getBitmapRes = GetResource<CBitmapRes>;
}

void InstallTextureHooks(ShellHooks& hooks) {
    CTexMgr::SetImageReader(CBitmapRes::ReadTexImage);
    hooks.getTexture = [](const char* name, int keyFlag) { return g_TexMgr.GetTexture(name, keyFlag); };
    hooks.textureSizes = [](const CTexture* texture, int* imageWidth, int* imageHeight, int* textureWidth,
                            int* textureHeight) {
        if (texture == nullptr) {
            return false;
        }
        *imageWidth = texture->GetImageWidth();
        *imageHeight = texture->GetImageHeight();
        *textureWidth = texture->GetWidth();
        *textureHeight = texture->GetHeight();
        return true;
    };
}

} // namespace

void InstallShellHooks() {
    ShellHooks& hooks = GetShellHooks();
    InstallLanguageHooks(hooks);
    InstallDeviceHooks(hooks);
    InstallResourceHooks(hooks);
    InstallIntroMovieHooks();
    InstallTextureHooks(hooks);
}

#include "window_gallery.h"

#include <cstring>
#include <filesystem>
#include <set>

#include "app/command_line.h"
#include "app/mouse.h"
#include "app/shell_wiring.h"
#include "app/sound_mgr.h"
#include "app/win_main.h"
#include "demo/demo_catalog.h"
#include "demo/demo_world.h"
#include "foundation/data_file_access.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/dc.h"
#include "graphics/dc_bitmap.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "platform/d3d/d3d_window.h"
#include "state/game_state.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_factory_rows.h"
#include "ui/windows/general/ui_notify_item_obtain_wnd.h"
#include "world/map_property_mgr.h"

namespace gallery {

namespace {

// What the window being drawn asked for.
std::set<std::string> g_askedFiles;
std::set<int> g_askedTexts;

void RecordFile(const char* path) { g_askedFiles.insert(path); }
void RecordText(int id) { g_askedTexts.insert(id); }

// Sounds and music are heard, not seen: a window may lack them.
bool IsSound(const std::string& path) {
    std::string lower = path;
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* extension : {".wav", ".mp3", ".bik"}) {
        if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, extension) == 0) {
            return true;
        }
    }
    return false;
}

bool IsEmptyText(int id) {
    const char* text = MsgStrRaw(id);
    return text[0] == '\0' || std::strcmp(text, "NO MSG") == 0;
}

// The demo folder as the client's start-up opens it: the archives, the edition's client
// information, the game state's tables, the resource names and every window class.
bool OpenDemoFolder(const std::string& folder, std::string* error) {
    if (!demo::WriteDemoFolder(folder, error)) {
        return false;
    }
    // No server is reached: the port only has to be one.
    if (!demo::WriteDemoClientInfo(folder, 1)) {
        *error = "cannot write the client information into " + folder;
        return false;
    }
    std::error_code failed;
    std::filesystem::current_path(folder, failed);
    if (failed) {
        *error = "cannot enter " + folder;
        return false;
    }
    InstallStartupLinks();
    AddDataArchive(demo::kArchiveName);
    const EditionRow& edition = SelectEdition(demo::kEditionSwitch);
    if (edition.archive != nullptr) {
        AddDataArchive(edition.archive);
    }
    LoadClientInfo(edition.clientInfoFile);
    if (GetClientInfoRoot() == nullptr) {
        *error = std::string("the demo folder has no client information \"") + edition.clientInfoFile + "\"";
        return false;
    }
    g_gameState.CreateManagers();
    g_gameState.ResetValues();
    CSoundMgr::CreateInstance();
    g_gameState.Init();
    CResMgr::GetInstance().LoadNameTable();
    RegisterWindowClasses();
    return true;
}

// The demo character on the demo map, and what the conditional rows wait for: companions, a memorial dungeon, a map
// with vending.
void PrepareWorld(CRenderer& renderer, int width, int height) {
    g_windowMgr.Reset();
    renderer.SetScreenSize(width, height);
    g_renderer = &renderer;
    g_windowMgr.SetScreenSize(width, height);
    g_gameState.m_petId = 7;
    g_gameState.m_homunId = 8;
    g_gameState.m_mercId = 9;
    g_gameState.m_memorialDunName = "Sunken Hall";
    g_gameState.m_curMapId = 12;
    g_gameState.SetCurrentMap(demo::kMapName, std::strlen(demo::kMapName));
    char name[CGameState::kNameBufferSize] = {};
    std::strncpy(name, demo::kCharName, sizeof(name) - 1);
    g_gameState.SetPlayerName(name);
    if (CMapPropertyMgr::GetInstance() == nullptr) {
        CMapPropertyMgr::CreateInstance();
    }
    CMapPropertyMgr::GetInstance()->SetProperty(12, 40, 1);
    g_mouse.SetX(width / 2);
    g_mouse.SetY(height / 2);
}

// The window's back surface with its see-through pixels in the colour of the ground.
std::vector<DWORD> Picture(const UIWindow& window) {
    constexpr DWORD kGround = 0xFF3A4A3C;
    const CDCBitmap* surface = window.GetSurface();
    if (surface == nullptr || surface->GetPixels() == nullptr) {
        return {};
    }
    const DWORD* pixels = surface->GetPixels();
    std::vector<DWORD> picture(pixels, pixels + static_cast<std::size_t>(surface->GetWidth()) * surface->GetHeight());
    for (DWORD& pixel : picture) {
        // Magenta with no alpha is the see-through clear of the frameless overlays, which the screen blends away.
        const bool seeThrough = pixel == kDCColorKey || pixel == (kDCColorKey & 0x00FFFFFFu);
        pixel = seeThrough ? kGround : pixel | 0xFF000000u;
    }
    return picture;
}

// A window the game only opens with its content gets that content as its opener hands it: the
// book window opens the demo's book (message 94, shown at once with 276), as a book item does;
// the item-obtained notice shows three of the demo's first item, as the item handlers send it.
void GiveContent(int id, UIWindow& window) {
    if (id == WID_BOOKWND) {
        constexpr int kBookOpenMsg = 94;
        constexpr int kShowBook = 276;
        static const std::string bookId = std::to_string(demo::kDemoBookId);
        window.SendMsg(nullptr, kBookOpenMsg, reinterpret_cast<std::intptr_t>(bookId.c_str()), kShowBook, 1, 0);
    } else if (id == WID_NOTIFYITEMOBTAINWND) {
        static SItemRecord item;
        item.itemIdText = std::to_string(demo::kDemoItems[0].id);
        item.count = 3;
        item.identified = 1;
        window.SendMsg(nullptr, UINotifyItemObtainWnd::kMsgSetIdentified, item.identified, 0, 0, 0);
        window.SendMsg(nullptr, UINotifyItemObtainWnd::kMsgObtainNotice, 0, item.count,
                       reinterpret_cast<std::intptr_t>(item.itemIdText.c_str()), 0);
        window.SendMsg(nullptr, UINotifyItemObtainWnd::kMsgItemRecord, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

WindowShot DrawWindow(const WindowRow& row) {
    WindowShot shot;
    shot.id = row.id;
    shot.name = row.name != nullptr ? row.name : "";
    shot.className = row.className;
    g_askedFiles.clear();
    g_askedTexts.clear();
    SetFileMissRecorder(RecordFile);
    SetMsgStrObserver(RecordText);
    if (UIWindow* window = g_windowMgr.MakeWindow(row.id)) {
        shot.made = true;
        GiveContent(row.id, *window);
        window->InvalidateAll();
        window->UpdateSurface(1);
        shot.x = window->GetX();
        shot.y = window->GetY();
        shot.width = window->GetWidth();
        shot.height = window->GetHeight();
        shot.pixels = Picture(*window);
    }
    SetFileMissRecorder(nullptr);
    SetMsgStrObserver(nullptr);
    g_windowMgr.DeleteWindow(row.id);
    g_windowMgr.ProcessInput();
    for (const std::string& path : g_askedFiles) {
        if (!IsSound(path)) {
            shot.missingFiles.push_back(path);
        }
    }
    for (int id : g_askedTexts) {
        if (IsEmptyText(id)) {
            shot.missingTexts.push_back(id);
        }
    }
    return shot;
}

} // namespace

bool DrawEveryWindow(const std::string& folder, int screenWidth, int screenHeight, std::vector<WindowShot>* shots,
                     std::string* error) {
    if (!OpenDemoFolder(folder, error)) {
        return false;
    }
    // The 3D device on an offscreen window gives the sprite figures their textures, as on the screen.
    std::unique_ptr<platform::d3d::DeviceWindow> deviceWindow =
        platform::d3d::DeviceWindow::Create(screenWidth, screenHeight);
    const bool device = deviceWindow != nullptr && SUCCEEDED(g_3dDevice.Init(deviceWindow->Handle(), nullptr,
                                                                             &IID_IDirect3DHALDevice, nullptr, 6));
    CRenderer fallback;
    CRenderer* deviceRenderer = device ? g_3dDevice.CreateRenderer() : nullptr;
    CRenderer& renderer = deviceRenderer != nullptr ? *deviceRenderer : fallback;
    std::size_t count = 0;
    const WindowRow* rows = GetWindowRows(&count);
    for (std::size_t i = 0; i < count; ++i) {
        if (rows[i].className == nullptr) {
            continue;
        }
        PrepareWorld(renderer, screenWidth, screenHeight);
        shots->push_back(DrawWindow(rows[i]));
    }
    g_windowMgr.Reset();
    g_renderer = nullptr;
    if (deviceRenderer != nullptr) {
        g_3dDevice.DeleteRenderer(deviceRenderer);
    }
    if (device) {
        g_TexMgr.ReleaseAll();
        g_3dDevice.Shutdown();
    }
    return true;
}

bool FitsScreen(const WindowShot& shot, int screenWidth, int screenHeight) {
    return shot.x >= 0 && shot.y >= 0 && shot.x + shot.width <= screenWidth && shot.y + shot.height <= screenHeight;
}

} // namespace gallery

#include "window_gallery.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <typeinfo>

#include "app/command_line.h"
#include "app/mouse.h"
#include "app/shell_wiring.h"
#include "app/sound_mgr.h"
#include "app/win_main.h"
#include "demo/demo_catalog.h"
#include "demo/demo_world.h"
#include "device_window.h"
#include "foundation/data_file_access.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/3d_device.h"
#include "graphics/dc.h"
#include "graphics/dc_bitmap.h"
#include "graphics/renderer.h"
#include "graphics/screen_capture.h"
#include "graphics/tex_mgr.h"
#include "graphics/text_dc.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text_probe.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_factory_rows.h"
#include "ui/windows/general/picture_wnds.h"
#include "ui/windows/general/ui_chat_room_wnd.h"
#include "ui/windows/general/ui_notify_item_obtain_wnd.h"
#include "world/map_property_mgr.h"

namespace gallery {

namespace {

// What the window being drawn asked for.
std::set<std::string> g_askedFiles;
std::set<int> g_askedTexts;

void RecordFile(const char* path) { g_askedFiles.insert(path); }
void RecordText(int id) { g_askedTexts.insert(id); }

// What the window being drawn wrote: each line with the box it was drawn in, and each text
// shortened to a width.
struct DrawnText {
    UITextProbeEvent event;
    std::string text;
    int boxWidth = 0;
    int boxHeight = 0;
};
std::vector<DrawnText> g_drawnTexts;

void RecordDrawnText(const UITextProbeEvent& event) {
    DrawnText drawn;
    drawn.event = event;
    drawn.text.assign(event.text, static_cast<std::size_t>(event.length > 0 ? event.length : 0));
    for (char& c : drawn.text) {
        c = static_cast<unsigned char>(c) < 0x20 ? ' ' : c; // one report line per text
    }
    if (event.window != nullptr) {
        drawn.boxWidth = event.window->GetWidth();
        drawn.boxHeight = event.window->GetHeight();
    }
    g_drawnTexts.push_back(std::move(drawn));
}

// The class of a window, as its source names it.
std::string ClassName(const UIWindow& window) {
    const char* mangled = typeid(window).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain != nullptr ? std::string(plain.get()) : std::string(mangled);
}

// "the window" or the control's class, id and place within the window.
std::string ControlName(const UIWindow* control, const UIWindow& window) {
    if (control == &window) {
        return "the window";
    }
    int x = 0;
    int y = 0;
    for (const UIWindow* at = control; at != nullptr && at != &window; at = at->GetParent()) {
        x += at->GetX();
        y += at->GetY();
    }
    return ClassName(*control) + " " + std::to_string(control->GetId()) + " at " + std::to_string(x) + "," +
           std::to_string(y) + " (" + std::to_string(control->GetWidth()) + "x" + std::to_string(control->GetHeight()) +
           ")";
}

// The ink of a line drawn alone in its font: the box of its set pixels from the line's top
// left corner; false for a line without ink.
bool InkBox(const DrawnText& drawn, RECT* box) {
    const UITextProbeEvent& e = drawn.event;
    const int width = e.width + 2 * e.height + 4; // room for overhangs on both sides
    const int height = 3 * e.height + 4;
    CDCBitmap scratch(width, height);
    scratch.Clear(nullptr, 0xFFFFFFFF);
    const int left = e.height + 2;
    const int top = e.height + 2;
    {
        CTextDC context;
        if (!context.Acquire(&scratch)) {
            return false;
        }
        context.SetFont(e.faceKind, e.size, e.bold, e.italic);
        context.SetTextColor(0x000000);
        context.DrawTaggedText(left, top, drawn.text.c_str(), static_cast<int>(drawn.text.size()));
    }
    RECT ink{width, height, -1, -1};
    const DWORD* pixels = scratch.GetPixels();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) != 0xFFFFFF) {
                ink.left = std::min<LONG>(ink.left, x - left);
                ink.top = std::min<LONG>(ink.top, y - top);
                ink.right = std::max<LONG>(ink.right, x + 1 - left);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1 - top);
            }
        }
    }
    *box = ink;
    return ink.right > ink.left;
}

// A line runs past its box when any of its ink lies outside the window it was drawn in.
bool RunsPastBox(const DrawnText& drawn) {
    const UITextProbeEvent& e = drawn.event;
    RECT ink{};
    if (!InkBox(drawn, &ink)) {
        return false;
    }
    return e.x + ink.left < 0 || e.y + ink.top < 0 || e.x + ink.right > drawn.boxWidth ||
           e.y + ink.bottom > drawn.boxHeight;
}

// Each drawn line that ran past its box and each shortened text, once per control and text.
std::vector<std::string> CutTexts(const UIWindow& window) {
    std::set<std::string> seen;
    std::vector<std::string> cut;
    for (const DrawnText& drawn : g_drawnTexts) {
        std::string line;
        if (drawn.event.kind == UITextProbeEvent::kShortened) {
            line = "text \"" + drawn.text + "\" is shortened to fit " + std::to_string(drawn.event.width) + " pixels";
        } else if (RunsPastBox(drawn)) {
            const UITextProbeEvent& e = drawn.event;
            line = ControlName(e.window, window) + ": text \"" + drawn.text + "\" at " + std::to_string(e.x) + "," +
                   std::to_string(e.y) + " size " + std::to_string(e.width) + "x" + std::to_string(e.height) +
                   " runs past its " + std::to_string(drawn.boxWidth) + "x" + std::to_string(drawn.boxHeight) + " box";
        } else {
            continue;
        }
        if (seen.insert(line).second) {
            cut.push_back(line);
        }
    }
    return cut;
}

// The demo's title bars (the frame pieces and the pictures that carry their own title band)
// are of this colour; a title is black in it.
constexpr DWORD kTitleBand = 0xFFA8BED4;
constexpr DWORD kTitleInk = 0xFF000000;
constexpr int kTitleBandHeight = 17;

// The colour as a screen of fewer bits per channel shows it: each channel within its rounding.
bool ShownAs(DWORD pixel, DWORD colour) {
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) > 8) {
            return false;
        }
    }
    return true;
}

// A band of the title-bar colour across the top of the window (along its middle row, most of
// the width) with no black pixel of a word in it.
bool ShowsUntitledBar(const std::vector<DWORD>& pixels, int width, int height) {
    if (pixels.empty() || height < kTitleBandHeight || width < 24) {
        return false;
    }
    int band = 0;
    const std::size_t middle = static_cast<std::size_t>(kTitleBandHeight / 2) * width;
    for (int x = 0; x < width; ++x) {
        band += ShownAs(pixels[middle + x], kTitleBand) || ShownAs(pixels[middle + x], kTitleInk) ? 1 : 0;
    }
    if (band * 2 < width) {
        return false;
    }
    int ink = 0;
    for (int y = 1; y < kTitleBandHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            ink += ShownAs(pixels[static_cast<std::size_t>(y) * width + x], kTitleInk) ? 1 : 0;
        }
    }
    return ink < 10;
}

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

// The colour the pictures show where a window lets the ground through.
constexpr DWORD kGround = 0xFF3A4A3C;

// The window's back surface with its see-through pixels in the colour of the ground.
std::vector<DWORD> Picture(const UIWindow& window) {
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

// The window as a frame of the game shows it, on the ground: the window manager's pass over
// its windows (backdrops, overlays drawn under a window, the window's surface and the quads it
// queued) fills the renderer's lists, the renderer draws them onto the device's target and the
// window's rectangle is read back. Empty without a device's target.
std::vector<DWORD> FramePicture(const UIWindow& window, CRenderer& renderer) {
    IDirectDrawSurface7* target = g_3dDevice.GetRenderTarget();
    if (target == nullptr) {
        return {};
    }
    g_3dDevice.ClearTarget(kGround);
    g_windowMgr.RenderWindows();
    g_windowMgr.EndFrame();
    if (!renderer.DrawFrame()) {
        return {};
    }
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof(desc);
    if (FAILED(target->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr))) {
        return {};
    }
    const CScreenImage screen = ScreenImageOf(desc);
    const std::vector<BYTE> rows = ConvertScreenRows(screen, CScreenStamp{}, false);
    target->Unlock(nullptr);
    const std::size_t rowSize = ScreenRowSize(screen.width);
    const int width = window.GetWidth();
    const int height = window.GetHeight();
    std::vector<DWORD> picture(static_cast<std::size_t>(width) * height, kGround);
    for (int y = 0; y < height; ++y) {
        const int sy = window.GetY() + y;
        for (int x = 0; x < width; ++x) {
            const int sx = window.GetX() + x;
            if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) {
                continue;
            }
            const BYTE* bgr = rows.data() + rowSize * static_cast<std::size_t>(sy) + static_cast<std::size_t>(sx) * 3;
            picture[static_cast<std::size_t>(y) * width + x] =
                0xFF000000u | static_cast<DWORD>(bgr[2]) << 16 | static_cast<DWORD>(bgr[1]) << 8 | bgr[0];
        }
    }
    return picture;
}

// A window the game only opens with its content gets that content as its opener hands it: the
// book window opens the demo's book (message 94, shown at once with 276), as a book item does;
// the item-obtained notice shows three of the demo's first item, as the item handlers send it;
// the chat room shows a room as the room packets give it, the ground-text box the skill the player
// casts, and the figure display a Burrower, as a link names it.
void GiveContent(int id, UIWindow& window) {
    if (id == WID_CHATROOMWND) {
        static ChatRoomInfo room;
        room.title = "Velmora square";
        room.count = 1;
        room.limit = 20;
        room.roomId = 1;
        window.SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&room), 0, 0, 0);
        return;
    }
    if (id == WID_GRAFFISTRBOXWND) {
        static const int use[4] = {demo::kDemoGroundTextSkill.id, 80, 80, 1};
        window.SendMsg(nullptr, UIM_SETSKILLUSE, reinterpret_cast<std::intptr_t>(use), 0, 0, 0);
        return;
    }
    if (id == WID_MONSTERDISPLAYWND) {
        static const std::string figure = demo::kBurrowerKind.name;
        window.SendMsg(nullptr, UIMonsterDisplayWnd::kMsgShow, reinterpret_cast<std::intptr_t>(figure.c_str()), 0, 0,
                       0);
        return;
    }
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

WindowShot DrawWindow(const WindowRow& row, CRenderer& renderer) {
    WindowShot shot;
    shot.id = row.id;
    shot.name = row.name != nullptr ? row.name : "";
    shot.className = row.className;
    g_askedFiles.clear();
    g_askedTexts.clear();
    g_drawnTexts.clear();
    SetFileMissRecorder(RecordFile);
    SetMsgStrObserver(RecordText);
    const UITextProbe previousProbe = SetUITextProbe(RecordDrawnText);
    if (UIWindow* window = g_windowMgr.MakeWindow(row.id)) {
        shot.made = true;
        GiveContent(row.id, *window);
        window->InvalidateAll();
        window->UpdateSurface(1);
        shot.x = window->GetX();
        shot.y = window->GetY();
        shot.width = window->GetWidth();
        shot.height = window->GetHeight();
        shot.pixels = FramePicture(*window, renderer);
        if (shot.pixels.empty()) {
            shot.pixels = Picture(*window);
        }
        shot.cutTexts = CutTexts(*window);
        shot.untitled = ShowsUntitledBar(shot.pixels, shot.width, shot.height);
    }
    SetUITextProbe(previousProbe);
    g_drawnTexts.clear();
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
    for (int id = 0; id <= kMaxWindowId; ++id) {
        const WindowRow* row = FindWindowRow(id);
        if (row == nullptr || row->className == nullptr) {
            continue;
        }
        PrepareWorld(renderer, screenWidth, screenHeight);
        shots->push_back(DrawWindow(*row, renderer));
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

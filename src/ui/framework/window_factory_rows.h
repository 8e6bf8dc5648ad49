// The window factory's table: one row per window id that makes a window, with its class,
// size rule, position rule, lookup flags, build order and follow-up steps. The window
// manager runs a row in UIWindowMgr::MakeWindow; the few steps no table column covers
// are keyed by id there.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/framework/ui_rect_info.h"

// How an existing window of the id is found.
enum class WindowLookup : std::uint8_t {
    Pointer,   // the manager's dedicated pointer (P)
    GetWindow, // UIWindowMgr::GetWindow (G)
    New,       // none: every call makes a new window
    Script,    // placed by the script's "GetWindowInfo" (F)
    Special,   // ids 59 and 69
};

// What happens when the lookup finds a window.
enum class WhenExists : std::uint8_t {
    ShowAndSteps,     // shown, the follow-up steps run again (P)
    Return,           // returned as it is (G)
    Unchanged,        // returned as it is, also for P
    Show,             // shown and returned (G)
    ShowAndRaise,     // shown, raised and returned (G)
    StepsWithoutShow, // the follow-up steps run again, no SetShow
    HideAndSteps,     // hidden, the follow-up steps run again
    Null,             // nothing happens, null (X)
    Close,            // the window is closed, null
    Replace,          // queued for deletion, a new one is made
};

// One coordinate of a position; S is the screen's width or height, `size` the window's.
enum class CoordBase : std::uint8_t {
    Abs,          // a
    Shift,        // a + (S - 640) / 2 for x, a + (S - 480) / 2 for y
    Scaled,       // a * S / 480 - d (y only)
    FromEnd,      // S - a
    FromEndSize,  // S - size
    Half,         // S / 2 + a
    Centred,      // (S - size) / 2 + a
    HalfFloat,    // S * 0.5 + a, truncated
    CentredFloat, // (S - size) * 0.5, truncated
    UIWidth,      // the manager's UI width - a (x only)
    Navi,         // the navigation window's x or y (200 without it) + a
    Mouse,        // the mouse's x or y
};

struct WindowCoord {
    CoordBase base = CoordBase::Abs;
    int a = 0;
    int d = 0;
};

enum class PlaceRule : std::uint8_t {
    Coords,        // x and y as given
    NotMoved,      // no Move
    Random,        // the storage password window's random S(x, y)
    MemorialDun,   // the game state's saved dungeon-window place, else (0, 310)
    BesideVending, // right of the vending setup window, else centred
};

enum class SizeRule : std::uint8_t {
    Fixed,         // w x h
    ChatHeight,    // w x the manager's chat height
    Candidate,     // 292 x 34, or 120 x 212 with vertical candidates
    PartySetting,  // 280 x 180, or 280 x 245 while in a party
    Guild,         // the guild tab windows' shared size
    Screen,        // W x H
    ScreenQuarter, // (W * 0.25) x (H * 0.25)
    FromRect,      // the width and height of the row's saved rectangle
    SelfSized,     // w x h through the window's own sizing operation
    OwnLayout,     // the window's own layout operation
    None,          // script-placed rows and rows without a class
};

struct WindowRow {
    int id = 0;
    const char* name = nullptr;
    // Null: the id makes no window of a class of its own.
    const char* className = nullptr;
    WindowLookup lookup = WindowLookup::New;
    // X: an existing window makes the call return null.
    bool exclusive = false;
    WhenExists whenExists = WhenExists::Return;
    int ctorArg = 0;
    SizeRule sizeRule = SizeRule::None;
    int w = 0;
    int h = 0;
    PlaceRule place = PlaceRule::NotMoved;
    WindowCoord x;
    WindowCoord y;
    // The second move of the rows that move twice ('M' in the order).
    WindowCoord x2;
    WindowCoord y2;
    // The build steps of a new window, in order:
    //   c Create (or the own sizing or layout operation)   m Move   M the second Move
    //   a AddWindow   b AddWindowBottom   r bind the saved rectangle   n snap window
    //   A snap anchor   s SetShow(1)   h SetShow(0)   l sort the list by layer
    //   i set the id field   k window message 34 with the row's message argument
    const char* order = "";
    UIRectKind rect = RECT_NONE;
    // The message that binds the rectangle (34, or 53 for the chat room).
    int bindMessage = 34;
    // The layer set before the window is added (0: the window's own).
    int layer = 0;
    // Window message 34 after the build steps (also for an existing window) with this
    // first argument; kNoMessage when the row sends none.
    std::intptr_t followMessage = kNoMessage;
    // Window message 34 inside the build order ('k').
    std::intptr_t orderMessage = 0;
    bool reopen = false;
    int makeAfter = -1;
    int deleteAfter = -1;

    static constexpr std::intptr_t kNoMessage = INTPTR_MIN;

    // Builders, so that the table reads like the id list.
    constexpr WindowRow Size(int width, int height) const {
        WindowRow row = *this;
        row.sizeRule = SizeRule::Fixed;
        row.w = width;
        row.h = height;
        return row;
    }
    constexpr WindowRow Sized(SizeRule rule, int width = 0, int height = 0) const {
        WindowRow row = *this;
        row.sizeRule = rule;
        row.w = width;
        row.h = height;
        return row;
    }
    constexpr WindowRow At(WindowCoord px, WindowCoord py) const {
        WindowRow row = *this;
        row.place = PlaceRule::Coords;
        row.x = px;
        row.y = py;
        return row;
    }
    constexpr WindowRow Placed(PlaceRule rule) const {
        WindowRow row = *this;
        row.place = rule;
        return row;
    }
    constexpr WindowRow Then(WindowCoord px, WindowCoord py) const {
        WindowRow row = *this;
        row.x2 = px;
        row.y2 = py;
        return row;
    }
    constexpr WindowRow Order(const char* steps) const {
        WindowRow row = *this;
        row.order = steps;
        return row;
    }
    constexpr WindowRow Rect(UIRectKind kind, int message = 34) const {
        WindowRow row = *this;
        row.rect = kind;
        row.bindMessage = message;
        return row;
    }
    constexpr WindowRow Exclusive() const {
        WindowRow row = *this;
        row.exclusive = true;
        row.whenExists = WhenExists::Null;
        return row;
    }
    constexpr WindowRow Exists(WhenExists rule) const {
        WindowRow row = *this;
        row.whenExists = rule;
        return row;
    }
    constexpr WindowRow Arg(int argument) const {
        WindowRow row = *this;
        row.ctorArg = argument;
        return row;
    }
    constexpr WindowRow Layer(int layer) const {
        WindowRow row = *this;
        row.layer = layer;
        return row;
    }
    constexpr WindowRow Follow(std::intptr_t message) const {
        WindowRow row = *this;
        row.followMessage = message;
        return row;
    }
    constexpr WindowRow InOrder(std::intptr_t message) const {
        WindowRow row = *this;
        row.orderMessage = message;
        return row;
    }
    constexpr WindowRow Reopen() const {
        WindowRow row = *this;
        row.reopen = true;
        return row;
    }
    constexpr WindowRow MakeAfter(int id) const {
        WindowRow row = *this;
        row.makeAfter = id;
        return row;
    }
    constexpr WindowRow DeleteAfter(int id) const {
        WindowRow row = *this;
        row.deleteAfter = id;
        return row;
    }
};

// The row of an id, or null for an id that makes no window.
const WindowRow* FindWindowRow(int id);
// The slot of the manager's dedicated pointers that an id uses (207 shares 53's), or -1
// for an id without one.
int DedicatedPointerSlot(int id);

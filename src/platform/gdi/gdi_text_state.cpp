/*
 * Keeps the text settings of each DC and finds the pixel memory behind a DC handle. Both live in
 * one table behind one mutex; the getters and setters reach a DC's entry through WithState, while
 * GetDcPixels asks the registered sources in turn. An entry appears on first use, even by a
 * getter, and stays until ForgetDc or ResetDcStates. A null font in an entry means the default
 * font, which is looked up only when a caller needs a handle.
 */
#include "platform/gdi/gdi_text_state.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform::gdi {
namespace {

// The initial values are what a DC reports before anything is set: black text on an opaque white
// background.
struct DcState {
    HFONT font = nullptr; // null: the default font
    COLORREF textColour = 0x000000;
    COLORREF bkColour = 0xFFFFFF;
    int bkMode = OPAQUE;
    UINT textAlign = TA_LEFT;
};

// The mutex guards both containers. Fonts are held as bare handles and are not owned here.
struct DcTable {
    std::mutex mutex;
    std::unordered_map<HDC, DcState> states;
    std::vector<DcPixelSource> sources;
};

// Allocated once and never destroyed, so calls made by destructors at program exit still find a
// live table.
DcTable& Dcs() {
    static auto* table = new DcTable();
    return *table;
}

// Runs the change on the state of a DC, made with the defaults on first use.
template <typename Change> auto WithState(HDC dc, Change change) {
    // The change runs with the mutex held, and the mutex is not recursive: a change that calls
    // another function of this table would deadlock. Results are returned by value, so no
    // reference to an entry leaves the lock.
    DcTable& table = Dcs();
    std::lock_guard<std::mutex> lock(table.mutex);
    return change(table.states[dc]);
}

} // namespace

void AddDcPixelSource(DcPixelSource source) {
    DcTable& table = Dcs();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Adding the same source again has no effect, so it may be registered repeatedly. The order of
    // first registration is the order in which sources are asked.
    for (DcPixelSource known : table.sources) {
        if (known == source) {
            return;
        }
    }
    table.sources.push_back(source);
}

bool GetDcPixels(HDC dc, DcPixels* pixels) {
    if (dc == nullptr || pixels == nullptr) {
        return false;
    }
    // The sources are asked outside the lock, from a copy: on the stack while they are
    // few (text is drawn every frame), else on the heap.
    constexpr std::size_t kStackSources = 16;
    DcPixelSource few[kStackSources];
    std::vector<DcPixelSource> many;
    const DcPixelSource* sources = few;
    std::size_t count = 0;
    {
        // This scope ends the lock before the sources are called, so a source may itself use the
        // DC functions. The copy stays valid if another thread adds a source meanwhile.
        DcTable& table = Dcs();
        std::lock_guard<std::mutex> lock(table.mutex);
        count = table.sources.size();
        if (count <= kStackSources) {
            std::copy_n(table.sources.begin(), count, few);
        } else {
            many = table.sources;
            sources = many.data();
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (sources[i](dc, pixels)) {
            return true;
        }
    }
    return false;
}

void ForgetDc(HDC dc) {
    DcTable& table = Dcs();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.states.erase(dc);
}

void DeselectFont(HFONT font) {
    DcTable& table = Dcs();
    std::lock_guard<std::mutex> lock(table.mutex);
    // Visits every DC, because one font may be selected into several at once. Null stands for the
    // default font, so the freed handle is not kept.
    for (auto& entry : table.states) {
        if (entry.second.font == font) {
            entry.second.font = nullptr;
        }
    }
}

void ResetDcStates() {
    DcTable& table = Dcs();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.states.clear();
    table.sources.clear();
}

} // namespace platform::gdi

using platform::gdi::DcState;
using platform::gdi::WithState;

HFONT SelectObject(HDC dc, HFONT font) {
    if (dc == nullptr || font == nullptr) {
        return nullptr;
    }
    // The swap happens under one lock, so two threads selecting into the same DC each get the font
    // they really replaced.
    HFONT previous = WithState(dc, [font](DcState& state) {
        HFONT old = state.font;
        state.font = font;
        return old;
    });
    // The default font is fetched after the lock is released. The caller always gets a real
    // handle, which can be selected again later to restore the DC.
    return previous != nullptr ? previous : platform::gdi::GetDefaultFont();
}

HFONT GetCurrentFont(HDC dc) {
    if (dc == nullptr) {
        return nullptr;
    }
    HFONT font = WithState(dc, [](DcState& state) { return state.font; });
    return font != nullptr ? font : platform::gdi::GetDefaultFont();
}

COLORREF SetTextColor(HDC dc, COLORREF colour) {
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    return WithState(dc, [colour](DcState& state) {
        const COLORREF old = state.textColour;
        // Only the 24 colour bits are kept, so a stored colour can never equal CLR_INVALID, the
        // answer for a null DC.
        state.textColour = colour & 0x00FFFFFF;
        return old;
    });
}

COLORREF GetTextColor(HDC dc) {
    return dc == nullptr ? CLR_INVALID : WithState(dc, [](DcState& state) { return state.textColour; });
}

COLORREF SetBkColor(HDC dc, COLORREF colour) {
    if (dc == nullptr) {
        return CLR_INVALID;
    }
    return WithState(dc, [colour](DcState& state) {
        const COLORREF old = state.bkColour;
        state.bkColour = colour & 0x00FFFFFF;
        return old;
    });
}

COLORREF GetBkColor(HDC dc) {
    return dc == nullptr ? CLR_INVALID : WithState(dc, [](DcState& state) { return state.bkColour; });
}

int SetBkMode(HDC dc, int mode) {
    // An unsupported mode leaves the state as it was. 0 is neither TRANSPARENT nor OPAQUE, so it
    // is a distinct failure result.
    if (dc == nullptr || (mode != TRANSPARENT && mode != OPAQUE)) {
        return 0;
    }
    return WithState(dc, [mode](DcState& state) {
        const int old = state.bkMode;
        state.bkMode = mode;
        return old;
    });
}

int GetBkMode(HDC dc) {
    return dc == nullptr ? 0 : WithState(dc, [](DcState& state) { return state.bkMode; });
}

UINT SetTextAlign(HDC dc, UINT align) {
    if (dc == nullptr) {
        return GDI_ERROR;
    }
    return WithState(dc, [align](DcState& state) {
        const UINT old = state.textAlign;
        // The flags are stored whole, so the caller gets back exactly what it set, including flags
        // that have no effect on drawing.
        state.textAlign = align;
        return old;
    });
}

UINT GetTextAlign(HDC dc) {
    return dc == nullptr ? GDI_ERROR : WithState(dc, [](DcState& state) { return state.textAlign; });
}

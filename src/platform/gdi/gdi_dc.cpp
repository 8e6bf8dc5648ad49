/*
 * Keeps memory device contexts and 32-bit DIB sections in one registry guarded by a mutex. A
 * handle is the address of its record and is looked up before use, so an unknown one is just not
 * found. SelectObject links a DC and a bitmap in both directions, and those links decide what may
 * be selected or deleted. The selected pixels are read through MemoryDcPixels, which
 * CreateCompatibleDC registers as a pixel source.
 */
#include "platform/gdi/gdi_dc.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "platform/gdi/gdi_text_state.h"

namespace {

// The record owns the pixels. The height is kept positive with the row order in topDown, and
// selectedInto stays null for the stock bitmap, which many DCs can share.
struct DibRecord {
    std::unique_ptr<BYTE[]> memory;
    LONG width = 0;
    LONG height = 0;
    bool topDown = false;
    bool stock = false;
    HDC selectedInto = nullptr;
};

struct DcRecord {
    DibRecord* selected = nullptr;
};

struct Registry {
    std::mutex mutex;
    std::map<HDC, std::unique_ptr<DcRecord>> dcs;
    std::map<HGDIOBJ, std::unique_ptr<DibRecord>> bitmaps;
    // One pixel in size and without memory; it lives outside the bitmaps map, so it is neither
    // deleted nor counted.
    DibRecord stockBitmap{nullptr, 1, 1, true, true, nullptr};
};

Registry& GetRegistry() {
    static auto* registry = new Registry();
    return *registry;
}

HGDIOBJ HandleOf(DibRecord* record) { return reinterpret_cast<HGDIOBJ>(record); }

DibRecord* FindBitmap(Registry& r, HGDIOBJ object) {
    if (object == HandleOf(&r.stockBitmap)) {
        return &r.stockBitmap;
    }
    auto it = r.bitmaps.find(object);
    return it != r.bitmaps.end() ? it->second.get() : nullptr;
}

DcRecord* FindDc(Registry& r, HDC dc) {
    auto it = r.dcs.find(dc);
    return it != r.dcs.end() ? it->second.get() : nullptr;
}

// The pixels of a memory DC's selected DIB section, top row first.
bool MemoryDcPixels(HDC dc, platform::gdi::DcPixels* pixels) {
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    DcRecord* record = FindDc(r, dc);
    // The stock bitmap has no memory to hand out.
    if (record == nullptr || record->selected == nullptr || record->selected->stock) {
        return false;
    }
    const DibRecord& bitmap = *record->selected;
    const LONG rowBytes = bitmap.width * 4;
    BYTE* top = bitmap.memory.get();
    if (!bitmap.topDown) {
        // Bottom-up rows are stored last row first, so the top row is at the end and the stride is
        // negative: 10 by 3 pixels start at byte 80 and step by -40.
        top += static_cast<std::size_t>(bitmap.height - 1) * static_cast<std::size_t>(rowBytes);
    }
    *pixels = platform::gdi::DcPixels{top,
                                      bitmap.topDown ? rowBytes : -rowBytes,
                                      static_cast<DWORD>(bitmap.width),
                                      static_cast<DWORD>(bitmap.height),
                                      32,
                                      0xFF0000,
                                      0xFF00,
                                      0xFF};
    return true;
}

} // namespace

HDC CreateCompatibleDC(HDC) {
    platform::gdi::AddDcPixelSource(MemoryDcPixels);
    Registry& r = GetRegistry();
    auto record = std::make_unique<DcRecord>();
    // Starting with the stock bitmap gives the first SelectObject a previous handle to return.
    record->selected = &r.stockBitmap;
    HDC dc = reinterpret_cast<HDC>(record.get());
    std::lock_guard<std::mutex> lock(r.mutex);
    r.dcs[dc] = std::move(record);
    return dc;
}

BOOL DeleteDC(HDC dc) {
    Registry& r = GetRegistry();
    {
        std::lock_guard<std::mutex> lock(r.mutex);
        DcRecord* record = FindDc(r, dc);
        if (record == nullptr) {
            return FALSE;
        }
        if (record->selected != nullptr && !record->selected->stock) {
            // Without this the bitmap would count as selected into a DC that is gone and could not
            // be deleted.
            record->selected->selectedInto = nullptr;
        }
        r.dcs.erase(dc);
    }
    // Runs after the block has released the registry mutex.
    platform::gdi::ForgetDc(dc); // a later DC with this handle starts with the default text state
    return TRUE;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    if (bits != nullptr) {
        *bits = nullptr;
    }
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) {
        return nullptr;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A negative height means top-down rows, so -480 is 480 rows. INT32_MIN is refused because its
    // negation does not fit.
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biBitCount != 32 || h.biCompression != BI_RGB || h.biPlanes != 1 ||
        h.biWidth <= 0 || h.biHeight == 0 || h.biHeight == INT32_MIN) {
        return nullptr;
    }
    auto record = std::make_unique<DibRecord>();
    record->width = h.biWidth;
    record->topDown = h.biHeight < 0;
    record->height = record->topDown ? -h.biHeight : h.biHeight;
    const std::size_t bytes = static_cast<std::size_t>(record->width) * static_cast<std::size_t>(record->height) * 4;
    // The parentheses zero the pixels, and a failed allocation gives null instead of throwing.
    record->memory.reset(new (std::nothrow) BYTE[bytes]());
    if (record->memory == nullptr) {
        return nullptr;
    }
    if (bits != nullptr) {
        *bits = record->memory.get();
    }
    // Taken before the move below empties the pointer.
    HGDIOBJ handle = HandleOf(record.get());
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.bitmaps[handle] = std::move(record);
    return reinterpret_cast<HBITMAP>(handle);
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    DcRecord* record = FindDc(r, dc);
    DibRecord* bitmap = FindBitmap(r, object);
    if (record == nullptr || bitmap == nullptr) {
        return nullptr;
    }
    // A DIB section can be in one DC at a time; selecting it again into the same DC is allowed.
    if (!bitmap->stock && bitmap->selectedInto != nullptr && bitmap->selectedInto != dc) {
        return nullptr;
    }
    DibRecord* previous = record->selected;
    // The old link is cleared before the new one is set. In the reverse order, selecting the same
    // bitmap again would leave it marked as free.
    if (previous != nullptr && !previous->stock) {
        previous->selectedInto = nullptr;
    }
    record->selected = bitmap;
    if (!bitmap->stock) {
        bitmap->selectedInto = dc;
    }
    return HandleOf(previous);
}

BOOL DeleteObject(HGDIOBJ object) {
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.bitmaps.find(object);
    // Refuses unknown handles, the stock bitmap and DCs, which are not in this map, and a bitmap
    // still selected.
    if (it == r.bitmaps.end() || it->second->selectedInto != nullptr) {
        return FALSE;
    }
    r.bitmaps.erase(it);
    return TRUE;
}

DWORD GetGuiResources(HANDLE /*process*/, DWORD flags) {
    if (flags != GR_GDIOBJECTS) {
        return 0;
    }
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return static_cast<DWORD>(r.dcs.size() + r.bitmaps.size());
}

/*
 * Keeps clipboard text as UTF-8 and converts it to and from the two text formats at the edges.
 * Callers open the clipboard, set or get blocks, then close it; the open flag lasts across those
 * calls, while the mutex covers one call at a time. SetText and GetText hide whether the desktop
 * or the in-process copy is used.
 */
#include "platform/win32/clipboard.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/win32/code_page.h"

namespace {

// A handle points at this header, not at the data behind it, so callers must go through GlobalLock
// to reach the bytes.
struct GlobalBlock {
    std::size_t size;
    // data follows
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
};

GlobalBlock* BlockOf(HGLOBAL handle) { return static_cast<GlobalBlock*>(handle); }

std::recursive_mutex g_mutex;
bool g_open = false;
std::string g_localText; // in-process clipboard, UTF-8
bool g_localHasText = false;
HGLOBAL g_readBlock = nullptr; // what GetClipboardData handed out

bool UseSdl() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

// The local copy is kept even when SDL takes the text, so GetText can fall back on it.
void SetText(const std::string& utf8) {
    if (UseSdl()) {
        SDL_SetClipboardText(utf8.c_str());
    }
    g_localText = utf8;
    g_localHasText = true;
}

bool GetText(std::string& utf8) {
    // Desktop text wins over the local copy, since another program may have replaced it.
    if (UseSdl() && SDL_HasClipboardText()) {
        char* text = SDL_GetClipboardText();
        if (text != nullptr) {
            utf8 = text;
            SDL_free(text);
            return true;
        }
    }
    if (!g_localHasText) {
        return false;
    }
    utf8 = g_localText;
    return true;
}

HGLOBAL BlockFromBytes(const void* bytes, std::size_t size) {
    HGLOBAL block = GlobalAlloc(GHND, size);
    if (block != nullptr && size > 0) {
        std::memcpy(BlockOf(block)->Data(), bytes, size);
    }
    return block;
}

} // namespace

HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    // Only the zero-fill flag has an effect; the blocks never move.
    void* memory = (flags & GMEM_ZEROINIT) ? std::calloc(1, sizeof(GlobalBlock) + bytes)
                                           : std::malloc(sizeof(GlobalBlock) + bytes);
    if (memory == nullptr) {
        return nullptr;
    }
    auto* block = static_cast<GlobalBlock*>(memory);
    block->size = bytes;
    return block;
}

void* GlobalLock(HGLOBAL block) { return block == nullptr ? nullptr : BlockOf(block)->Data(); }

BOOL GlobalUnlock(HGLOBAL block) { return block != nullptr ? TRUE : FALSE; }

HGLOBAL GlobalFree(HGLOBAL block) {
    std::free(block);
    return nullptr;
}

std::size_t GlobalSize(HGLOBAL block) { return block == nullptr ? 0 : BlockOf(block)->size; }

BOOL OpenClipboard(HWND) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // A second open fails until the first is closed, even on the same thread.
    if (g_open) {
        return FALSE;
    }
    g_open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!g_open) {
        return FALSE;
    }
    g_open = false;
    if (g_readBlock != nullptr) {
        GlobalFree(g_readBlock);
        g_readBlock = nullptr;
    }
    return TRUE;
}

BOOL EmptyClipboard() {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!g_open) {
        return FALSE;
    }
    SetText(std::string());
    // SetText has just marked text as present, so the flag must be cleared after it.
    g_localHasText = false;
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // On these failures the caller still owns the block.
    if (!g_open || data == nullptr || (format != CF_TEXT && format != CF_UNICODETEXT)) {
        return nullptr;
    }
    GlobalBlock* block = BlockOf(data);
    std::string utf8;
    if (format == CF_TEXT) {
        const char* bytes = reinterpret_cast<const char*>(block->Data());
        // The text ends at its terminator or at the end of the block, whichever comes first.
        std::size_t len = strnlen(bytes, block->size);
        utf8 = platform::ToUtf8(std::string(bytes, len), CP_ACP);
    } else {
        const auto* wide = reinterpret_cast<const WCHAR*>(block->Data());
        std::size_t count = block->size / sizeof(WCHAR);
        std::size_t len = 0;
        while (len < count && wide[len] != 0) {
            ++len;
        }
        utf8 = platform::FromWide(std::u16string(wide, len), CP_UTF8);
    }
    SetText(utf8);
    GlobalFree(data);
    // The block is already freed; the returned value only signals success.
    return data;
}

HANDLE GetClipboardData(UINT format) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    if (!g_open || (format != CF_TEXT && format != CF_UNICODETEXT)) {
        return nullptr;
    }
    std::string utf8;
    if (!GetText(utf8)) {
        return nullptr;
    }
    // One read block is kept at a time, so a new read ends the life of the block handed out
    // before.
    if (g_readBlock != nullptr) {
        GlobalFree(g_readBlock);
        g_readBlock = nullptr;
    }
    if (format == CF_TEXT) {
        std::string bytes = platform::FromUtf8(utf8, CP_ACP);
        // The size includes the terminator: "abc" takes 4 bytes here and 8 as wide text.
        g_readBlock = BlockFromBytes(bytes.c_str(), bytes.size() + 1);
    } else {
        std::u16string wide = platform::ToWide(utf8, CP_UTF8);
        g_readBlock = BlockFromBytes(wide.c_str(), (wide.size() + 1) * sizeof(WCHAR));
    }
    return g_readBlock;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    // Either format can be made from the stored text, so both are available whenever there is any.
    // The clipboard need not be open.
    if (format != CF_TEXT && format != CF_UNICODETEXT) {
        return FALSE;
    }
    std::string utf8;
    return GetText(utf8) ? TRUE : FALSE;
}

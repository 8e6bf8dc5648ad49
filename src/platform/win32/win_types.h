// Basic Windows-style types and constants used throughout the client.
// Fixed widths: the data formats and the protocol rely on them.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using ULONG = std::uint32_t;
using INT = std::int32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using SHORT = std::int16_t;
using USHORT = std::uint16_t;
using CHAR = char;
using UCHAR = std::uint8_t;
using WCHAR = char16_t;
using LONGLONG = std::int64_t;
using ULONGLONG = std::uint64_t;
using DWORD_PTR = std::uintptr_t;
using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using COLORREF = DWORD;
using LPVOID = void*;
using LPCVOID = const void*;
using LPSTR = char*;
using LPCSTR = const char*;
using LPWSTR = WCHAR*;
using LPCWSTR = const WCHAR*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr std::size_t MAX_PATH = 260;

// Opaque handles: each kind is a distinct pointer type.
#define TESSARAN_DECLARE_HANDLE(name)                                                                                  \
    struct name##__;                                                                                                   \
    using name = name##__*
// The structs are only declared here, so a handle can be passed around but not looked into. Mixing
// up two kinds fails to compile, yet each converts silently to HANDLE, which is void*.
TESSARAN_DECLARE_HANDLE(HWND);
TESSARAN_DECLARE_HANDLE(HINSTANCE);
TESSARAN_DECLARE_HANDLE(HKEY);
TESSARAN_DECLARE_HANDLE(HDC);
TESSARAN_DECLARE_HANDLE(HFONT);
TESSARAN_DECLARE_HANDLE(HBITMAP);
TESSARAN_DECLARE_HANDLE(HCURSOR);
TESSARAN_DECLARE_HANDLE(HICON);
TESSARAN_DECLARE_HANDLE(HMENU);
TESSARAN_DECLARE_HANDLE(HGDIOBJ);
TESSARAN_DECLARE_HANDLE(HIMC);
#undef TESSARAN_DECLARE_HANDLE
using HMODULE = HINSTANCE;
using HANDLE = void*;

// Differs from nullptr, so a test for null does not catch it. It is not constexpr because
// reinterpret_cast is not allowed in constant expressions.
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

struct SIZE {
    LONG cx;
    LONG cy;
};

// COM-style identifiers and result codes.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;
// Compares field by field, with the last eight bytes in order; equal only if all four fields
// match.
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) {
        return false;
    }
    for (int i = 0; i < 8; ++i) {
        if (a.Data4[i] != b.Data4[i]) {
            return false;
        }
    }
    return true;
}

using HRESULT = std::int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
// The failure codes have the top bit set, so the cast to a signed 32-bit type makes them negative.
// SUCCEEDED and FAILED rely on that sign.
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
// S_FALSE is 1 and so counts as success; code that must tell it from S_OK has to compare the value
// itself.
constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// Both views share the same eight bytes. LowPart is the low half of QuadPart only on a
// little-endian machine.
union LARGE_INTEGER {
    struct {
        DWORD LowPart;
        LONG HighPart;
    } u;
    LONGLONG QuadPart;
};

constexpr WORD LOWORD(DWORD_PTR v) { return static_cast<WORD>(v & 0xFFFF); }
// Takes bits 16 to 31 and ignores higher ones, so a 64-bit WPARAM or LPARAM gives the same result
// as its low 32 bits. 0x56781234 gives 0x5678.
constexpr WORD HIWORD(DWORD_PTR v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr BYTE LOBYTE(DWORD_PTR v) { return static_cast<BYTE>(v & 0xFF); }
constexpr BYTE HIBYTE(DWORD_PTR v) { return static_cast<BYTE>((v >> 8) & 0xFF); }
// The high word is widened to an unsigned type before the shift; as a promoted int, a value of
// 0x8000 or more would reach the sign bit. MAKELONG(0x1234, 0x5678) is 0x56781234.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
constexpr WORD MAKEWORD(BYTE lo, BYTE hi) { return static_cast<WORD>(lo | (hi << 8)); }
// Red is in the lowest byte: RGB(0x11, 0x22, 0x33) is 0x00332211, the reverse of the usual
// 0xRRGGBB notation.
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return static_cast<COLORREF>(r | (g << 8) | (b << 16)); }

// Error codes returned by the file and registry functions.
constexpr LONG ERROR_SUCCESS = 0;
// These are LONG, while GetLastError returns an unsigned DWORD, so comparing the two mixes
// signedness.
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_PATH_NOT_FOUND = 3;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr LONG ERROR_INVALID_DATA = 13;
constexpr LONG ERROR_ALREADY_EXISTS = 183;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_NO_MORE_FILES = 18;
constexpr LONG ERROR_HANDLE_EOF = 38;

DWORD GetLastError();
void SetLastError(DWORD code);

/*
 * Starts the socket library and keeps two function pointers, for sending and receiving. They begin
 * at the linked functions, are swapped for the ones looked up in the DLL, and go back at shutdown,
 * so the getters have a function to return at each stage.
 */
#include "net/network.h"

#include "foundation/error_msg.h"
#include "platform/win32/message_box.h"

namespace {

HMODULE g_socketModule = nullptr;
winsock::SendProc g_sendProc = &winsock::send;
winsock::RecvProc g_recvProc = &winsock::recv;

} // namespace

bool InitNetwork() {
    winsock::WSADATA data{};
    if (winsock::WSAStartup(MAKEWORD(1, 1), &data) != 0) {
        ErrorMsg("Failed to load Winsock library!", MB_OK);
        winsock::WSACleanup();
        return false;
    }
    g_socketModule = winsock::LoadLibraryA("ws2_32.dll");
    auto sendProc = reinterpret_cast<winsock::SendProc>(winsock::GetProcAddress(g_socketModule, "send"));
    auto recvProc = reinterpret_cast<winsock::RecvProc>(winsock::GetProcAddress(g_socketModule, "recv"));
    g_sendProc = sendProc;
    if (g_sendProc == nullptr) {
        g_sendProc = &winsock::send;
        MessageBoxA(nullptr, "GetProcAddress(\"send\") Failed.", "Module Hooking Error", MB_OK);
    }
    g_recvProc = recvProc;
    if (g_recvProc == nullptr) {
        g_recvProc = &winsock::recv;
        MessageBoxA(nullptr, "GetProcAddress(\"recv\") Failed.", "Module Hooking Error", MB_OK);
    }
    return true;
}

void ShutdownNetwork() {
    winsock::WSACleanup();
    // The module is null if InitNetwork failed early or never ran.
    if (g_socketModule != nullptr) {
        winsock::FreeLibrary(g_socketModule);
        g_socketModule = nullptr;
    }
    // Pointers looked up in the module must not be called once it is released, so fall back to the
    // linked functions.
    g_sendProc = &winsock::send;
    g_recvProc = &winsock::recv;
}

winsock::SendProc GetNetworkSendProc() { return g_sendProc; }

winsock::RecvProc GetNetworkRecvProc() { return g_recvProc; }

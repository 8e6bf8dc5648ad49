/*
 * Runs one mode after another in a single loop. Run makes a mode, hands it the world name, blocks
 * in the mode's own Run until that returns, then deletes it and goes on with whatever the m_next
 * fields hold. Switch and Quit only ask the running mode to stop; the deletion stays with the
 * loop.
 */
#include "app/mode_mgr.h"

#include <cstring>

#include "app/main_window.h"
#include "app/mode.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"

CModeMgr g_modeMgr;

namespace {

CMode* MakeMode(int type) {
    switch (type) {
    case MODE_LOGIN: return new CLoginMode();
    case MODE_GAME: return new CGameMode();
    default: return nullptr;
    }
}

} // namespace

void CopyWorldName(char (&field)[40], const char* name) {
    const char* source = name != nullptr ? name : "";
    // The count stops at 39, so the terminator below always falls inside the field: a 50-byte name
    // keeps its first 39 bytes.
    std::size_t length = strnlen(source, sizeof(field) - 1);
    std::memcpy(field, source, length);
    field[length] = '\0';
}

CModeMgr::CModeMgr() = default;

CModeMgr::~CModeMgr() = default;

void CModeMgr::Run(int type, const char* worldName) {
    m_curModeType = type;
    m_nextModeType = type;
    CopyWorldName(m_world, worldName);
    CopyWorldName(m_nextWorld, worldName);
    while (m_isRunning != 0 && g_sysQuit == 0) {
        // The next type and name are taken over only here, so after a Switch the getters still
        // describe the old mode until it is gone. If no Switch came, the same type is made again.
        m_curModeType = m_nextModeType;
        std::memcpy(m_world, m_nextWorld, sizeof(m_world));
        CMode* mode = m_factory != nullptr ? m_factory(m_curModeType) : MakeMode(m_curModeType);
        if (mode == nullptr) {
            // No mode of this type: the loop ends instead of running nothing forever.
            m_isRunning = 0;
            break;
        }
        m_curMode = mode;
        mode->OnInit(m_world);
        mode->Run();
        mode->OnExit();
        delete mode;
        m_curMode = nullptr;
    }
}

bool CModeMgr::Switch(int type, const char* worldName) {
    // A world name that does not fit the name buffers is refused: the current mode runs on.
    if (worldName != nullptr && std::strlen(worldName) >= sizeof(m_nextWorld)) {
        return false;
    }
    if (m_curMode != nullptr) {
        m_curMode->StopLoop();
    }
    CopyWorldName(m_nextWorld, worldName);
    m_nextModeType = type;
    return true;
}

void CModeMgr::Quit() {
    OpenServiceClosePage();
    if (m_curMode != nullptr) {
        m_curMode->StopLoop();
    }
    // Run tests this flag before making another mode, so the current one still gets its OnExit.
    m_isRunning = 0;
}

CMode* CModeMgr::GetGameMode() const { return m_curModeType == MODE_GAME ? m_curMode : nullptr; }

CMode* CModeMgr::GetLoginMode() const { return m_curModeType == MODE_LOGIN ? m_curMode : nullptr; }

void CModeMgr::Reset() {
    m_isRunning = 1;
    m_curMode = nullptr;
    m_world[0] = '\0';
    m_nextWorld[0] = '\0';
    m_curModeType = 0;
    m_nextModeType = 0;
    m_factory = nullptr;
}

// A clean client state for one test: the client information, the message table, the
// data-file flags and the input method reset; a fresh current folder for data files; a
// fixed English locale; message boxes recorded; no modifier key held.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "foundation/data_file_access.h"
#include "foundation/file_mgr.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "platform/ime/imm.h"
#include "platform/win32/code_page.h"
#include "platform/win32/path_map.h"
#include "support/message_box_recorder.h"
#include "support/temp_dir.h"

namespace testsupport {

// The names of the archives the program added to the file layer, in the order it added them.
inline std::vector<std::string> AddedArchives() {
    std::vector<std::string> names;
    for (const CFileMgr::Record& record : g_FileMgr.GetPaks()) {
        names.insert(names.begin(), record.fileName);
    }
    return names;
}

class ScopedLocale {
public:
    explicit ScopedLocale(const char* locale) {
        const char* saved = std::getenv("LC_ALL");
        m_had = saved != nullptr;
        m_previous = m_had ? saved : "";
        setenv("LC_ALL", locale, 1);
    }
    ~ScopedLocale() {
        if (m_had) {
            setenv("LC_ALL", m_previous.c_str(), 1);
        } else {
            unsetenv("LC_ALL");
        }
    }

private:
    bool m_had = false;
    std::string m_previous;
};

class ClientEnv {
public:
    ClientEnv() { ResetAll(); }
    ~ClientEnv() { ResetAll(); }
    ClientEnv(const ClientEnv&) = delete;
    ClientEnv& operator=(const ClientEnv&) = delete;

    // Writes a file under the data folder; `gamePath` is in the service code page with "\".
    void WriteData(const std::string& gamePath, const std::string& bytes) const {
        m_dir.Write(platform::MapPath("data\\" + gamePath), bytes);
    }
    void WriteFile(const std::string& hostPath, const std::string& bytes) const { m_dir.Write(hostPath, bytes); }

    const MessageBoxRecorder& Boxes() const { return m_boxes; }
    MessageBoxRecorder& Boxes() { return m_boxes; }

private:
    static void ResetAll() {
        ResetClientInfo();
        ResetMsgStringTable();
        ResetDataFileAccess();
        SetUIPathServices(UIPathServices());
        platform::ime::SetContextAvailable(true);
        platform::ime::Reset();
        platform::SetServiceCodePage(949);
        SDL_SetModState(KMOD_NONE);
    }

    TempDir m_dir;
    ScopedCurrentDir m_cwd{m_dir.Path()};
    ScopedLocale m_locale{"en_US.UTF-8"};
    MessageBoxRecorder m_boxes;
};

// Holds Shift and/or Ctrl for the lifetime of the object.
class ScopedModifiers {
public:
    explicit ScopedModifiers(SDL_Keymod mods) { SDL_SetModState(mods); }
    ~ScopedModifiers() { SDL_SetModState(KMOD_NONE); }
};

} // namespace testsupport

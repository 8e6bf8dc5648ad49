/*
 * Runs a test's body inside a real game mode and supplies the clock, sprite files and save folder
 * it needs. InGameMode stores the body in a global, has the mode manager build a BodyGameMode, and
 * that mode's Run calls the body once in place of the game loop and quits. Messages sent to the
 * mode are recorded on the way to the real handler.
 */
#include "actor_fixture.h"

#include <filesystem>

#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_registry.h"
#include "platform/win32/win_time.h"

namespace actortest {

namespace {

// The mode factory is given only a type number, so the body reaches Run through this global.
std::function<void(CGameMode&)> g_body;
std::vector<ModeMsg> g_modeMessages;

class BodyGameMode : public CGameMode {
public:
    int Run() override {
        g_body(*this);
        g_modeMgr.Quit();
        return 1;
    }
    int SendMsg(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t d) override {
        // Recorded before it is handled, so a message sent to the mode from inside the handler
        // comes after its cause in the list.
        g_modeMessages.push_back(ModeMsg{message, a, b, c});
        return CGameMode::SendMsg(message, a, b, c, d);
    }
};

CMode* MakeBodyMode(int type) { return type == MODE_GAME ? new BodyGameMode() : nullptr; }

} // namespace

FakeClock::FakeClock(DWORD start) : m_now(start) {
    // The clock function holds this object's address. The object therefore cannot be copied, and
    // the destructor takes the function out before m_now is gone.
    platform::SetMillisecondClock([this] { return m_now; });
}

FakeClock::~FakeClock() { platform::SetMillisecondClock(nullptr); }

CActWriterFile SimpleAct(int actions, int motions, float delay) {
    CActWriterFile file;
    for (int a = 0; a < actions; ++a) {
        std::vector<CActWriterMotion> list(static_cast<std::size_t>(motions));
        for (CActWriterMotion& motion : list) {
            CActWriterClip clip;
            clip.clip.spriteIndex = 0;
            clip.imageWidth = 8;
            clip.imageHeight = 8;
            motion.clips.push_back(clip);
        }
        file.actions.push_back(list);
        file.delays.push_back(delay);
    }
    return file;
}

void WriteSprite(const testsupport::ClientEnv& env, const std::string& name, const CActWriterFile& act, int width,
                 int height) {
    CSprWriter spr;
    RawPalette palette{};
    // Entries are four bytes long, so index 1 starts at byte 4; every pixel below uses that index.
    palette[4] = 255; // index 1 is red
    spr.SetPalette(palette);
    spr.AddPaletteImage(width, height, std::vector<BYTE>(static_cast<std::size_t>(width * height), 1));
    env.WriteData("sprite\\" + name + ".spr", spr.Write());
    env.WriteData("sprite\\" + name + ".act", WriteAct(act));
}

// The old path is read in the initializer, before the body replaces it.
ScopedSaveFolder::ScopedSaveFolder() : m_oldRegistry(platform::GetRegistryFile()) {
    platform::SetRegistryFile((std::filesystem::current_path() / "registry.ini").string());
    std::filesystem::create_directory("savedata");
}

ScopedSaveFolder::~ScopedSaveFolder() { platform::SetRegistryFile(m_oldRegistry); }

std::vector<ModeMsg>& ModeMessages() { return g_modeMessages; }

void InGameMode(const std::function<void(CGameMode&)>& body, const char* world) {
    const ScopedSaveFolder saveFolder;
    g_body = body;
    // Cleared at the start and not at the end, so a test can still read the messages after
    // InGameMode has returned.
    g_modeMessages.clear();
    g_modeMgr.Reset();
    g_modeMgr.SetModeFactory(MakeBodyMode);
    g_modeMgr.Run(MODE_GAME, world);
    g_modeMgr.Reset();
    // Drops whatever the body captured, once no mode is left that could call it.
    g_body = nullptr;
}

} // namespace actortest

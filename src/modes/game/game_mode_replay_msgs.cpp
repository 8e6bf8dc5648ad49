// The replay controls of the game mode: starting and stopping a recording, playback's
// resume, pause, restart, speed and leave; the user-interface events the mode records; and
// the snapshot chunks read when a playback enters its map.
#include <algorithm>
#include <cstring>
#include <string>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "app/command_line.h"
#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/login/login_mode.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "platform/io/byte_writer.h"
#include "platform/win32/shown_path.h"
#include "platform/win32/win_file.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_window_mgr.h"
#include "world/world.h"

namespace {

// These sub-ids follow the shared packet id in a record, so a reader of the recording tells the
// events apart by them.
constexpr WORD kExchangeAmountEvent = 903;
constexpr WORD kTextEvent = 904;
constexpr WORD kValueEvent = 905;
constexpr WORD kWhisperEvent = 906;
// Event 904 holds at most this many bytes in all: its 30 fixed bytes and both texts.
constexpr std::size_t kTextEventLimit = 400;
// The record header takes 6 of these bytes and the two text lengths take 8, which leaves 16 for
// the chat room values between the lengths and the title.
constexpr std::size_t kTextEventFixed = 30;
constexpr std::size_t kWhisperNameField = 25;
constexpr std::size_t kWhisperTextField = 223;
constexpr int kValueEventMessage = 69;
constexpr std::intptr_t kValueEventSkill = 10000;
constexpr int kWhisperOption = 6;
constexpr int kSavedPathMsg = 1991;
constexpr DWORD kReplayLineColour = 0x62B0FF;
constexpr const char* kLoginWorld = "login.rsw";

// An event record: id, sub-id and total length, then the fields.
class CEventRecord {
public:
    // The third word only holds the place of the total length, which is not known until the fields
    // are in.
    explicit CEventRecord(WORD subId) {
        m_writer.U16(kReplayUIEventPacket);
        m_writer.U16(subId);
        m_writer.U16(0);
    }
    CByteWriter& operator*() { return m_writer; }
    // Call this last. The length it stores is the writer's size at this moment, header included,
    // so an exchange event with its single 32-bit amount gives 6 + 4 = 10. Offset 4 is where the
    // constructor left the zero word after the id and the sub-id.
    bool Write() {
        m_writer.PatchU16(4, static_cast<std::uint16_t>(m_writer.Size()));
        return WriteReplayUIRecord(m_writer.Data(), kReplayStampCounted);
    }

private:
    CByteWriter m_writer;
};

// The map-name field of a recording: the world name without its extension, zero-padded
// (a longer name is cut to the field).
void MakeMapField(const char* worldName, char (&field)[SReplayHeader::kMapSize]) {
    std::string name = worldName;
    // The search runs from the end, so only the last extension goes: "a.b.rsw" becomes "a.b". A
    // name without a dot is kept whole.
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) {
        name.resize(dot);
    }
    // Clearing first gives a short name its zero padding. A name that fills the field has no
    // terminator, so code that reads the field must stop at its size.
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, name.data(), std::min(name.size(), sizeof(field)));
}

} // namespace

// ---- Events -------------------------------------------------------------------------------

void CGameMode::RecordTextEvent() {
    if (!IsReplayRecording()) {
        return;
    }
    // The password stays out of a file that players pass around; the title keeps to the
    // event's size.
    const std::string title = m_chatRoomTitle.substr(0, kTextEventLimit - kTextEventFixed);
    // The title has at most 400 - 30 = 370 bytes here. The second length is written as 0 and no
    // second text follows, so a reader that goes by the lengths stays in step.
    CEventRecord record(kTextEvent);
    (*record).U32(static_cast<std::uint32_t>(title.size()));
    (*record).U32(0);
    // The values sit between the two lengths and the title bytes, and playback depends on that
    // order.
    for (int value : m_chatRoomValues) {
        (*record).I32(value);
    }
    (*record).Bytes(title);
    record.Write();
}

// Returns false when no recording runs. AddToExchange calls it after its request is sent and
// ignores the result, so the trade does not depend on the recording.
bool CGameMode::RecordExchangeAmountEvent(std::int32_t amount) {
    if (!IsReplayRecording()) {
        return false;
    }
    CEventRecord record(kExchangeAmountEvent);
    (*record).I32(amount);
    return record.Write();
}

bool CGameMode::RecordValueEvent(int message, std::intptr_t a, std::intptr_t b, std::intptr_t c) {
    // Only message 69 with the value 10000 in `a` is recorded. Other messages return false without
    // touching the file, so a caller need not filter them first.
    if (message != kValueEventMessage || a != kValueEventSkill || !IsReplayRecording()) {
        return false;
    }
    // The first two fields can be written as constants because the check above has proved them
    // equal to the arguments. `b` and `c` are cut to 32 bits.
    CEventRecord record(kValueEvent);
    (*record).U32(kValueEventMessage);
    (*record).U32(kValueEventSkill);
    (*record).U32(static_cast<std::uint32_t>(b));
    (*record).U32(static_cast<std::uint32_t>(c));
    return record.Write();
}

bool CGameMode::RecordWhisperEvent(const std::string& name, const std::string& text) {
    // A whisper needs both a running recording and a replay option byte that is not zero; with the
    // option off, it leaves no trace in the file.
    if (!IsReplayRecording() || GetReplayOptionByte(kWhisperOption) == 0) {
        return false;
    }
    // Both texts are cut to their fields before they are written, so the record has the same size
    // for short and long whispers: 6 + 25 + 223 = 254 bytes.
    CEventRecord record(kWhisperEvent);
    (*record).FixedString(name.substr(0, kWhisperNameField), kWhisperNameField);
    (*record).FixedString(text.substr(0, kWhisperTextField), kWhisperTextField);
    return record.Write();
}

// ---- Playback -----------------------------------------------------------------------------

void CGameMode::ApplyReplaySpeed() {
    const CReplayMgr* replay = GetReplayMgr();
    if (replay == nullptr || m_world == nullptr) {
        return;
    }
    // The factor comes from the replay manager, so a speed change has to reach the manager before
    // this method runs.
    const float factor = replay->GetActionDelayFactor();
    if (m_world->player != nullptr) {
        m_world->player->ScaleFrameDelay(factor);
    }
    // The player was scaled above and is skipped here, so that an entry in the actor list does not
    // scale it a second time.
    for (CGameActor* actor : m_world->actors) {
        if (actor != nullptr && actor != m_world->player) {
            actor->ScaleFrameDelay(factor);
        }
    }
}

// Keeps the playback clock free of pauses. It decides by the state the manager still has, so
// SendReplayMsg calls it before SetState; after SetState a pause would not be stored and a resume
// would not be counted.
void CGameMode::TrackReplayPause(int play) {
    CReplayMgr* replay = GetReplayMgr();
    if (replay == nullptr) {
        return;
    }
    const DWORD now = timeGetTime();
    if (play == 1 && m_replayPauseTime != 0) {
        if (replay->GetState() != REPLAY_PLAY) {
            // The base time moves forward by the length of the pause. A pause at 5000 and a resume
            // at 8000 add 3000, so playback goes on from where it stopped. A second resume finds
            // the state already playing and adds nothing.
            replay->m_baseTime += now - m_replayPauseTime;
        }
    } else if (replay->GetState() == REPLAY_PLAY) {
        // Stored only while playback runs, so a second pause request keeps the time at which the
        // first one began.
        m_replayPauseTime = now;
    }
}

// ---- Recording ----------------------------------------------------------------------------

int CGameMode::StartReplayRecord() {
    SReplaySession session;
    SYSTEMTIME now{};
    GetLocalTime(&now);
    MakeReplayStamps(now, session.stamp1, session.stamp2);
    int cellX = 0;
    int cellY = 0;
    GetPlayerCell(&cellX, &cellY);
    const std::string name = g_gameState.GetPlayerName();
    // At most one byte less than the field is copied, so a long name leaves the last byte as it
    // was.
    std::memcpy(session.charName, name.data(), std::min(name.size(), sizeof(session.charName) - 1));
    MakeMapField(m_worldName, session.mapField);
    session.mapProperty = static_cast<DWORD>(g_gameState.m_curMapId);
    session.cellX = static_cast<DWORD>(cellX);
    session.cellY = static_cast<DWORD>(cellY);
    session.direction = static_cast<DWORD>(g_gameState.m_startDir);
    session.serviceType = ShellServiceType();
    session.serverType = g_clientInfo.ServerType;
    session.sex = static_cast<DWORD>(g_gameState.GetSex());
    return StartReplayRecording(session, *GetReplayFileList());
}

DWORD CGameMode::StopReplayRecording() {
    DWORD hms = 0;
    // The leading :: picks the free function, since the plain name would find this member. The
    // result is kept in a member because the return value carries only the time; SendReplayMsg
    // reads it straight afterwards.
    m_lastRecordingSaved = ::StopReplayRecording(&hms);
    return hms;
}

// ---- Messages 275 to 282 ------------------------------------------------------------------

int CGameMode::SendReplayMsg(int message, bool& handled) {
    // Taken as handled until the default case says otherwise; the return value is 0 in both cases
    // and tells the caller nothing.
    handled = true;
    CReplayMgr* replay = GetReplayMgr();
    switch (message) {
    case MM_START_REPLAY_RECORD: StartReplayRecord(); return 0;
    case MM_STOP_REPLAY_RECORD:
        StopReplayRecording();
        // The saved file is named only when a recording ended with its final write.
        if (m_lastRecordingSaved) {
            // The file as the player finds it in the game folder.
            const std::string line = platform::ShownPath(GetReplayFileList()->GetPath()) + " " + MsgStr(kSavedPathMsg);
            // The text travels as a bare pointer, which is why the line is held in a local that
            // lives until the call returns.
            g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(line.c_str()), kReplayLineColour, 0,
                                0);
        }
        return 0;
    case MM_REPLAY_RESUME:
        TrackReplayPause(1);
        replay->SetState(REPLAY_PLAY);
        return 0;
    case MM_REPLAY_STOP:
        TrackReplayPause(0);
        replay->SetState(REPLAY_PLAY_STOP);
        return 0;
    case MM_REPLAY_RESTART:
        // The login mode's first state is set before the switch is requested. A restart and a
        // leave go to the same world and differ in this state and in the replay state they leave
        // behind.
        g_firstLoginState = LS_REPLAY_CHECK;
        replay->SetState(REPLAY_PLAY_STOP);
        g_modeMgr.Switch(MODE_LOGIN, kLoginWorld);
        return 0;
    case MM_REPLAY_FASTER:
        replay->SpeedUp();
        // SpeedUp changes only the manager; this call carries the new factor to the actors already
        // in the world.
        ApplyReplaySpeed();
        return 0;
    case MM_REPLAY_SLOWER:
        replay->SpeedDown();
        ApplyReplaySpeed();
        return 0;
    case MM_REPLAY_LEAVE:
        g_firstLoginState = LS_REPLAY_SERVER_LIST;
        replay->SetState(REPLAY_IDLE);
        g_modeMgr.Switch(MODE_LOGIN, kLoginWorld);
        return 0;
    default: handled = false; return 0;
    }
}

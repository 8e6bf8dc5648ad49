// What the window framework asks of the replay recorder and player: the recorder's
// state and its record writer. The replay manager fills the link when it exists;
// without it nothing is recorded and nothing counts as played back.
#pragma once

#include <functional>
#include <string>

#include "platform/win32/win_types.h"

// Replay manager states the windows test.
constexpr int kReplayStateRecording = 2;
constexpr int kReplayStatePlaybackFirst = 6;
constexpr int kReplayStatePlaybackLast = 8;

// Stamp kinds of a written record: '*' stores the packet counter and the time since the
// recording began, ')' stores no stamps.
constexpr int kReplayStampCounted = 42;
constexpr int kReplayStampNone = 41;

// The pseudo-packet id under which user-interface events are recorded.
constexpr WORD kReplayUIEventPacket = 0x08AE;

struct ReplayUILink {
    std::function<int()> state;
    // (record length, record bytes, stamp kind, extra milliseconds) -> written.
    std::function<bool(int, const BYTE*, int, int)> writeRecord;
    // The replay's option byte n (0 to 29); bytes 0 to 7 are the playback display options.
    std::function<int(int)> optionByte;
};

// Playback display options (option bytes) the window manager tests.
constexpr int kReplayShowBasicInfo = 0;
constexpr int kReplayShowFriends = 5;
constexpr int kReplayShowChat = 6;
constexpr int kReplayShowShortcut = 7;

void SetReplayUILink(ReplayUILink link);

// The recorder's state (1, idle, without a link).
int GetReplayUIState();
bool IsReplayRecording();
// True while a replay is played back (states 6 to 8).
bool IsReplayPlayingBack();
// The replay's option byte n; 1 without a link or an option reader.
int GetReplayOptionByte(int index);
// Hands one record to the recorder; false without a link or for an empty record.
bool WriteReplayUIRecord(const std::string& record, int stampKind);

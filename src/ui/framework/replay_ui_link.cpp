/*
 * Keeps the replay callbacks in one shared link and answers each query through it, with a fixed
 * fallback value where a callback is empty.
 */
#include "ui/framework/replay_ui_link.h"

#include <utility>

namespace {

constexpr int kReplayStateIdle = 1;

ReplayUILink g_link;

} // namespace

void SetReplayUILink(ReplayUILink link) { g_link = std::move(link); }

int GetReplayUIState() { return g_link.state ? g_link.state() : kReplayStateIdle; }

bool IsReplayRecording() { return GetReplayUIState() == kReplayStateRecording; }

bool IsReplayPlayingBack() {
    const int state = GetReplayUIState();
    return state >= kReplayStatePlaybackFirst && state <= kReplayStatePlaybackLast;
}

int GetReplayOptionByte(int index) { return g_link.optionByte ? g_link.optionByte(index) : 1; }

bool WriteReplayUIRecord(const std::string& record, int stampKind) {
    // Checking the record here keeps a zero length from reaching the writer, which gets 0 extra
    // milliseconds.
    if (!g_link.writeRecord || record.empty()) {
        return false;
    }
    return g_link.writeRecord(static_cast<int>(record.size()), reinterpret_cast<const BYTE*>(record.data()), stampKind,
                              0);
}

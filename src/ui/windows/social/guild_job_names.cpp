#include "ui/windows/social/guild_job_names.h"

#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "state/game_state.h"

namespace {

constexpr int kNone = -1;

// Jobs first to last, compared in this order: the message of a sex (kNone: the row is
// skipped for it), counted up along the range unless every job of the row shares it.
struct JobNameRow {
    int firstJob;
    int lastJob;
    int sex1Msg;
    int sex0Msg;
    bool shared;
};

constexpr JobNameRow kJobNameRows[] = {
    {0, 0, 861, 874, false},         {1, 12, 862, 875, false},         {14, 18, 958, 964, false},
    {19, 19, 963, kNone, false},     {20, 20, kNone, 969, false},      {23, 23, 1115, 1116, false},
    {970, 970, 970, 977, false},     {4002, 4007, 971, 978, false},    {4008, 4013, 984, 990, false},
    {4015, 4019, 996, 1002, false},  {4020, 4020, 1001, kNone, false}, {4021, 4021, kNone, 1007, false},
    {4046, 4046, 1117, 1118, false}, {4047, 4048, 1119, 1120, true},   {4049, 4049, 1121, 1122, false},
    {4239, 4239, 3309, 3307, false}, {4243, 4243, 3309, 3307, false},  {4240, 4240, 3310, 3308, false},
};

bool ReplacesJobNames() {
    const DWORD service = g_clientInfo.ServiceType;
    return service == 5 || service == 6 || service == 12;
}

} // namespace

std::string GuildMemberJobName(int job, int sex) {
    const std::string name = g_gameState.GetJobNameString(job);
    if (!ReplacesJobNames()) {
        return name;
    }
    for (const JobNameRow& row : kJobNameRows) {
        const int first = sex == 1 ? row.sex1Msg : row.sex0Msg;
        if (first == kNone) {
            continue;
        }
        for (int other = row.firstJob; other <= row.lastJob; ++other) {
            if (g_gameState.GetJobNameString(other) == name) {
                return MsgStr(row.shared ? first : first + (other - row.firstJob));
            }
        }
    }
    return name;
}

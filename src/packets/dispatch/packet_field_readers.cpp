/*
 * Unpacks bit-packed map positions and moves, and maps job ids to a base job or a fixed sex. The
 * Read functions fetch a bounded block from the packet reader and pass it to the matching Decode
 * function, which does no length check itself. The job functions are plain lookups in constant
 * tables and share no changing state.
 */
#include "packets/dispatch/packet_field_readers.h"

#include <algorithm>
#include <iterator>

namespace {

struct SJobFold {
    int from;
    int to;
};

// Sorted by the folded id.
constexpr SJobFold kJobFolds[] = {
    {4001, 0},    {4002, 1},  {4003, 2},  {4004, 3},  {4005, 4},  {4006, 5},  {4007, 6},  {4008, 7},    {4009, 8},
    {4010, 9},    {4011, 10}, {4012, 11}, {4013, 12}, {4015, 14}, {4016, 15}, {4017, 16}, {4018, 17},   {4019, 18},
    {4020, 19},   {4021, 20}, {4023, 0},  {4024, 1},  {4025, 2},  {4026, 3},  {4027, 4},  {4028, 5},    {4029, 6},
    {4030, 7},    {4031, 8},  {4032, 9},  {4033, 10}, {4034, 11}, {4035, 12}, {4037, 14}, {4038, 15},   {4039, 16},
    {4040, 17},   {4041, 18}, {4042, 19}, {4043, 20}, {4045, 23}, {4054, 7},  {4055, 9},  {4056, 11},   {4057, 8},
    {4058, 10},   {4059, 12}, {4060, 7},  {4061, 9},  {4062, 11}, {4063, 8},  {4064, 10}, {4065, 12},   {4066, 14},
    {4067, 16},   {4068, 19}, {4069, 20}, {4070, 15}, {4071, 18}, {4072, 17}, {4073, 14}, {4074, 16},   {4075, 19},
    {4076, 20},   {4077, 15}, {4078, 18}, {4079, 17}, {4096, 7},  {4097, 9},  {4098, 11}, {4099, 8},    {4100, 10},
    {4101, 12},   {4102, 14}, {4103, 16}, {4104, 19}, {4105, 20}, {4106, 15}, {4107, 18}, {4108, 17},   {4190, 23},
    {4191, 23},   {4211, 25}, {4212, 25}, {4215, 24}, {4222, 25}, {4223, 25}, {4224, 25}, {4225, 4046}, {4226, 4047},
    {4227, 4049}, {4228, 24}, {4229, 24},
};

// Equal neighbours fail too, so a duplicate id stops the build just as a misplaced row does.
constexpr bool FoldsAreSorted() {
    for (std::size_t i = 1; i < std::size(kJobFolds); ++i) {
        if (kJobFolds[i - 1].from >= kJobFolds[i].from) {
            return false;
        }
    }
    return true;
}
static_assert(FoldsAreSorted(), "job folds are searched by halves");

constexpr int kMaleJobs[] = {19, 4020, 4042, 4068, 4075, 4104};
constexpr int kFemaleJobs[] = {20, 4021, 4043, 4069, 4076, 4105};

} // namespace

// Needs 3 readable bytes, holding 10 bits of x, 10 of y and 4 of direction. For example, 0x19 0x52
// 0xC4 gives x = 25 * 4 + 1 = 101, y = 18 * 16 + 12 = 300 and dir = 4.
void DecodePackedPosition(const BYTE* bytes, int& x, int& y, int& dir) {
    x = bytes[0] * 4 + (bytes[1] >> 6);
    y = (bytes[1] & 0x3F) * 16 + (bytes[2] >> 4);
    dir = bytes[2] & 0x0F;
}

void DecodePackedMove(const BYTE* bytes, int& x0, int& y0, int& x1, int& y1, int& subX, int& subY) {
    x0 = bytes[0] * 4 + (bytes[1] >> 6);
    y0 = (bytes[1] & 0x3F) * 16 + (bytes[2] >> 4);
    // The second cell starts in the middle of byte 2: with 0x01 0x92 0x2C in bytes 2 to 4, x1 = 64
    // + 36 = 100 and y1 = 2 * 256 + 44 = 556.
    x1 = (bytes[2] & 0x0F) * 64 + (bytes[3] >> 2);
    y1 = (bytes[3] & 0x03) * 256 + bytes[4];
    subX = bytes[5] >> 4;
    subY = bytes[5] & 0x0F;
}

SPackedPosition ReadPackedPosition(const CPacketReader& packet, std::size_t offset) {
    SPackedPosition position;
    // When the reader gives no block, the position keeps its initial values.
    if (const BYTE* bytes = packet.Pointer(offset, 3)) {
        DecodePackedPosition(bytes, position.x, position.y, position.dir);
    }
    return position;
}

SPackedMove ReadPackedMove(const CPacketReader& packet, std::size_t offset) {
    SPackedMove move;
    if (const BYTE* bytes = packet.Pointer(offset, 6)) {
        DecodePackedMove(bytes, move.x0, move.y0, move.x1, move.y1, move.subX, move.subY);
    }
    return move;
}

int GetBaseJob(int job) {
    const auto it = std::lower_bound(std::begin(kJobFolds), std::end(kJobFolds), job,
                                     [](const SJobFold& fold, int value) { return fold.from < value; });
    // The search stops at the first id not below the job, so equality must be checked: 4014 lands
    // on the 4015 row and comes back unchanged. The fold is a single step, as in 4225 to 4046.
    return it != std::end(kJobFolds) && it->from == job ? it->to : job;
}

// The lists hold 19 and 20 together with the ids that fold to them, so the job may be passed
// unfolded; a new fold to either needs an entry here too.
int GetSexForJob(int job, int sex) {
    if (std::find(std::begin(kMaleJobs), std::end(kMaleJobs), job) != std::end(kMaleJobs)) {
        return 1;
    }
    if (std::find(std::begin(kFemaleJobs), std::end(kFemaleJobs), job) != std::end(kFemaleJobs)) {
        return 0;
    }
    return sex;
}

bool IsStackingStatus(int statusId) { return statusId == 40 || statusId == 42; }

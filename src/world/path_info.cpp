/*
 * Turns a time-stamped path into the walker's state at a given moment. Both lookups treat the
 * cells as a chain of segments, segment i running from the time of cell i up to, but not
 * including, the time of cell i + 1, so the times must rise along the path. GetNextCell scans from
 * the first cell and changes nothing, while GetPos resumes at the remembered index and stores the
 * segment it finds.
 */
#include "world/path_info.h"

namespace {

constexpr float kSubCellStep = 0.0625f;

float CellX(const CPathCell& cell) { return static_cast<float>(cell.x); }
float CellY(const CPathCell& cell) { return static_cast<float>(cell.y); }

} // namespace

// For cell 5, step 0 gives 4.5 and step 8 gives 5.0. Cell 0 has no half-cell shift, so its steps
// start at 0.0 and do not go negative.
float SubCellToPos(int cell, int step) {
    if (cell > 0) {
        return static_cast<float>(cell) + static_cast<float>(step) * kSubCellStep - 0.5f;
    }
    return static_cast<float>(step) * kSubCellStep;
}

int CPathInfo::GetNextCell(DWORD time, DWORD& nextTime, float& nextX, float& nextY) const {
    if (cells.empty() || cells[0].time == 0) {
        return -1;
    }
    const CPathCell& last = cells.back();
    // A one-cell path has no next cell: it reads as walked.
    if (cells.size() >= 2 && time < cells[0].time) {
        nextTime = cells[1].time;
        nextX = CellX(cells[1]);
        nextY = CellY(cells[1]);
        return 0;
    }
    for (std::size_t i = 0; i + 1 < cells.size(); ++i) {
        if (cells[i].time <= time && time < cells[i + 1].time) {
            nextTime = cells[i + 1].time;
            nextX = CellX(cells[i + 1]);
            nextY = CellY(cells[i + 1]);
            return static_cast<int>(i);
        }
    }
    nextTime = last.time;
    nextX = CellX(last);
    nextY = CellY(last);
    return -1;
}

int CPathInfo::GetPos(DWORD time, float& x, float& y, int& dir) {
    if (cells.empty()) {
        x = startX;
        y = startY;
        dir = 0;
        return -1;
    }
    const int count = static_cast<int>(cells.size());
    if (count >= 2 && time < cells[0].time) {
        x = CellX(cells[0]);
        y = CellY(cells[0]);
        dir = cells[1].dir;
        return 0;
    }
    // Segments before the index are not searched again, so going back to an earlier one needs
    // SetIndex first.
    for (int i = index < 0 ? 0 : index; i <= count - 2; ++i) {
        const CPathCell& from = cells[static_cast<std::size_t>(i)];
        const CPathCell& to = cells[static_cast<std::size_t>(i) + 1];
        // A segment of zero length cannot match, so the divisions below have no zero divisor.
        if (!(from.time <= time && time < to.time)) {
            continue;
        }
        const DWORD elapsed = time - from.time;
        const DWORD segment = to.time - from.time;
        const float fromX = i == 0 ? startX : CellX(from);
        const float fromY = i == 0 ? startY : CellY(from);
        const float part = static_cast<float>(elapsed);
        x = fromX + part * (CellX(to) - fromX) / static_cast<float>(segment);
        y = fromY + part * (CellY(to) - fromY) / static_cast<float>(segment);
        // Between 1000 and 1200, a time of 1050 lies a quarter of the way along, and the facing
        // switches to the next cell's at 1100.
        dir = time < from.time + segment / 2 ? from.dir : to.dir;
        index = i;
        return i;
    }
    const CPathCell& last = cells.back();
    x = CellX(last);
    y = CellY(last);
    dir = last.dir;
    return -1;
}

DWORD CPathInfo::GetEndTime() const { return cells.empty() ? 0 : cells.back().time; }

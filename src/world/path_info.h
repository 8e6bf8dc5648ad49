// A computed walking path: the cells from the start to the goal with the time at which
// the walker reaches each cell's centre, and the walker's exact start position.
#pragma once

#include <vector>

#include "platform/win32/win_types.h"

// One step of a path (16 bytes in the original layout).
struct CPathCell {
    int x = 0;
    int y = 0;
    int dir = 0;    // the direction by which the cell is entered
    DWORD time = 0; // when the walker reaches the cell's centre
};

// A position inside a cell counted in 16 steps per axis, as a position in cells: step 8
// is the centre of a cell above 0.
float SubCellToPos(int cell, int step);

class CPathInfo {
public:
    // (index of the segment, arrival time and cell of the next cell); -1 when the path
    // is empty, unstamped (first time 0) or walked to its end.
    int GetNextCell(DWORD time, DWORD& nextTime, float& nextX, float& nextY) const;
    // (index of the segment, position in cells, facing); -1 once the path is walked.
    int GetPos(DWORD time, float& x, float& y, int& dir);

    // The last cell's time (0 for an empty path).
    DWORD GetEndTime() const;

    int GetIndex() const { return index; }
    void SetIndex(int value) { index = value; }
    float GetStartX() const { return startX; }
    float GetStartY() const { return startY; }
    void SetStartX(float value) { startX = value; }
    void SetStartY(float value) { startY = value; }
    const std::vector<CPathCell>& GetCells() const { return cells; }
    std::vector<CPathCell>& GetCells() { return cells; }

private:
    std::vector<CPathCell> cells;
    int index = 0;
    float startX = 0.0f;
    float startY = 0.0f;
};

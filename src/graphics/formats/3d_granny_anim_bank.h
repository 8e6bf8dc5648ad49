// The animation bank: skeletal animations by model kind (row) and action (column),
// loaded on demand from fixed file names and kept for the whole run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "graphics/formats/3d_granny_model.h"

class C3dGrannyAnimBank : public C3dGrannyModel {
public:
    static constexpr int kRows = 100;
    static constexpr int kColumns = 20;
    // Only these rows and columns are ever loaded by GetAnimation.
    static constexpr int kLastLoadedRow = 9;
    static constexpr int kLastLoadedColumn = 4;

    C3dGrannyAnimBank();
    ~C3dGrannyAnimBank();

    // Called once at start-up before the first load; nothing to prepare.
    void Init() {}
    // Loads the file's single animation into table[row][column]; false when it is not there.
    bool Load(const char* fileName, int row, int column);
    // The animation, loading it on first request; null outside the table, for a row or column
    // that is never loaded, or when its file is missing or its load failed before.
    const granny_animation* GetAnimation(int row, int column);
    // Frees the mesh set, every table entry with the files that hold them, the local pose
    // and the file.
    void FreeAll();

    // The file name GetAnimation builds for a cell ("" when the row's job name is empty).
    std::string GetAnimationFileName(int row, int column) const;

private:
    static bool InTable(int row, int column) { return row >= 0 && row < kRows && column >= 0 && column < kColumns; }
    void Store(int row, int column, const granny_animation* animation, granny_file* file);

    const granny_animation* m_table[kRows][kColumns] = {};
    granny_file* m_animationFiles[kRows][kColumns] = {};
    bool m_failed[kRows][kColumns] = {};
    std::vector<granny_file*> m_retiredFiles;
};

extern C3dGrannyAnimBank g_grannyAnimBank;

// The job-name text of a job id, from the game state's job-name table. Until the game state
// offers the table, whoever fills it installs its lookup here; without one every name is empty.
using GrannyJobNameSource = std::function<std::string(int jobId)>;
void SetGrannyJobNameSource(GrannyJobNameSource source);

// Grids for the world tests: from ASCII art or from testmap, loaded by the real reader
// out of a fresh data folder.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "graphics/formats/3d_attr.h"
#include "support/client_env.h"
#include "support/gat_writer.h"

namespace worldtest {

// One row per line, first row y = 0: '.' open (type 0), '#' blocked (1), '%' cliff (5),
// '~' water (3).
testsupport::GatFile GridFromArt(const std::vector<std::string>& rows);

// An open width x height grid (type 0).
testsupport::GatFile OpenGrid(int width, int height);

class WorldTest : public ::testing::Test {
protected:
    // Writes the grid into the data folder and loads it as the client does.
    std::unique_ptr<C3dAttr> LoadGrid(const testsupport::GatFile& grid);
    // Writes every file of testmap into the data folder.
    void WriteTestmap();
    // testmap's attribute grid, loaded.
    std::unique_ptr<C3dAttr> LoadTestmapGrid();

    testsupport::ClientEnv m_env;

private:
    int m_gridCount = 0;
};

} // namespace worldtest

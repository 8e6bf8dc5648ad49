/*
 * Builds attribute grids and sends them through the real reader: each grid is written as a .gat
 * file into the data folder of m_env, and C3dAttr::Load reads it back.
 */
#include "world/world_fixture.h"

#include "support/map_generator.h"

namespace worldtest {

// The width comes from the first row and the cells are appended row after row, so all rows must
// have the same length or later cells shift. Unknown characters count as open.
testsupport::GatFile GridFromArt(const std::vector<std::string>& rows) {
    testsupport::GatFile grid;
    grid.height = static_cast<int>(rows.size());
    grid.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const std::string& row : rows) {
        for (char c : row) {
            std::uint32_t type = 0;
            switch (c) {
            case '#': type = 1; break;
            case '%': type = 5; break;
            case '~': type = 3; break;
            default: break;
            }
            grid.cells.push_back(testsupport::GatCell{{0.0f, 0.0f, 0.0f, 0.0f}, type});
        }
    }
    return grid;
}

testsupport::GatFile OpenGrid(int width, int height) { return testsupport::MakeFlatGat(width, height, 0.0f, 0); }

std::unique_ptr<C3dAttr> WorldTest::LoadGrid(const testsupport::GatFile& grid) {
    // The counter gives each grid of a test its own file, so a later grid does not overwrite an
    // earlier one.
    const std::string name = "grid" + std::to_string(m_gridCount++) + ".gat";
    m_env.WriteData(name, testsupport::WriteGat(grid));
    auto attr = std::make_unique<C3dAttr>();
    EXPECT_TRUE(attr->Load(name.c_str()));
    return attr;
}

void WorldTest::WriteTestmap() {
    for (const auto& [path, bytes] : testsupport::MakeTestmap().Write()) {
        m_env.WriteData(path, bytes);
    }
}

std::unique_ptr<C3dAttr> WorldTest::LoadTestmapGrid() {
    WriteTestmap();
    auto attr = std::make_unique<C3dAttr>();
    EXPECT_TRUE(attr->Load("testmap.gat"));
    return attr;
}

} // namespace worldtest

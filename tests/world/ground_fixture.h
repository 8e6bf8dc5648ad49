// Grounds for the ground tests: small ground files written by our writer and read by the
// client's reader, built into a C3dGround15 under a chosen light, optionally with the 3D
// device (recording or OpenGL) and its renderer running.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/3d_matrix.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/gnd_res.h"
#include "support/client_env.h"
#include "support/device_fixture.h"
#include "support/gat_writer.h"
#include "support/gnd_writer.h"
#include "world/3d_ground15.h"

namespace worldtest {

// The map light: a direction, a diffuse and an ambient colour.
struct Light {
    C3dVector direction{0.0f, 1.0f, 0.0f};
    C3dVector diffuse{1.0f, 1.0f, 1.0f};
    C3dVector ambient{0.0f, 0.0f, 0.0f};
};

// A lightmap whose texel (row, column) has brightness 8 x row + column and colour
// (row, column, 200 + index); tells texels apart.
testsupport::GndLightmap NumberedLightmap(int index);

// A width x height ground whose every cell has the same corner heights, a top surface of
// its own (texture 0, lightmap 0, colour 0xFFFFFFFF) and no walls.
testsupport::GndFile FlatGround(int width, int height, float h = 0.0f);

class GroundTest : public testsupport::DeviceTest {
protected:
    ~GroundTest() override;
    void SetUp() override;
    void TearDown() override;

    // The device on the recording backend with its renderer.
    void StartRecording(int width = 640, int height = 480);
    // Writes the file into the data folder and reads it with the client's reader.
    std::unique_ptr<CGndRes> LoadGround(const testsupport::GndFile& file);
    std::unique_ptr<C3dAttr> LoadAttr(const testsupport::GatFile& file);
    // A ground built from the file under the light.
    std::unique_ptr<C3dGround15> Build(const testsupport::GndFile& file, const Light& light = {});
    // Writes an image under "texture\".
    void WriteTexture(const std::string& path, int width, int height, DWORD color);

    testsupport::ClientEnv m_env;

private:
    int m_fileCount = 0;
};

// A view from `eye` towards `target` whose screen y follows the world's y (downwards).
C3dMatrix LookAt(const C3dVector& eye, const C3dVector& target);

} // namespace worldtest

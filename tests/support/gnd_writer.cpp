/*
 * Serialises a ground to bytes and builds flat sample grounds. The minor number picks the lightmap
 * form: 7 stores raw lightmaps, other values store records of four indices into a list of packed
 * planes. AddGndLightmap fills the lists that WriteGnd will read for that minor, so the minor has
 * to be settled before the first lightmap is added and left alone afterwards.
 */
#include "support/gnd_writer.h"

#include "float_writer.h"
#include "platform/io/byte_writer.h"

namespace testsupport {

std::string WriteGnd(const GndFile& file) {
    CByteWriter out;
    out.FixedString(file.magic, 4);
    out.U8(file.major);
    out.U8(file.minor);
    out.I32(file.width);
    out.I32(file.height);
    WriteF32(out, file.cellSize);
    out.I32(static_cast<std::int32_t>(file.textures.size()));
    out.I32(file.nameLength);
    for (const std::string& name : file.textures) {
        out.FixedString(name, static_cast<std::size_t>(file.nameLength));
    }
    bool raw = file.minor == 7;
    out.I32(static_cast<std::int32_t>(raw ? file.rawLightmaps.size() : file.lightmapRecords.size()));
    out.I32(8);
    out.I32(8);
    out.I32(1);
    if (raw) {
        for (const GndLightmap& lightmap : file.rawLightmaps) {
            out.Bytes(lightmap.data(), lightmap.size());
        }
    } else {
        for (const auto& record : file.lightmapRecords) {
            for (std::int32_t plane : record) {
                out.I32(plane);
            }
        }
        out.I32(static_cast<std::int32_t>(file.planes.size()));
        for (const GndPlane& plane : file.planes) {
            out.Bytes(plane.data(), plane.size());
        }
    }
    out.I32(static_cast<std::int32_t>(file.surfaces.size()));
    for (const GndSurface& s : file.surfaces) {
        for (float u : s.u) {
            WriteF32(out, u);
        }
        for (float v : s.v) {
            WriteF32(out, v);
        }
        out.I16(s.texture);
        out.U16(s.lightmap);
        out.U32(s.color);
    }
    for (const GndCell& c : file.cells) {
        for (float h : c.h) {
            WriteF32(out, h);
        }
        out.I32(c.top);
        out.I32(c.front);
        out.I32(c.side);
    }
    return out.Data();
}

// Reads exactly 64 values; 64 times 5 bits fills the 40 bytes with no padding. With every value
// 0x40, whose top five bits are 01000, byte 0 takes those five bits and the first three of the
// next value: 01000010, or 0x42.
GndPlane PackGndPlane(const std::uint8_t* values) {
    GndPlane plane{};
    // A bit string: each value's five top bits in turn, first bit at the top of byte 0.
    int bit = 0;
    for (int i = 0; i < 64; ++i) {
        for (int b = 4; b >= 0; --b, ++bit) {
            // b runs from 4 to 0 and so tests bits 7 down to 3; the low three bits are lost.
            if ((values[i] >> (3 + b)) & 1) {
                plane[static_cast<std::size_t>(bit / 8)] |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
            }
        }
    }
    return plane;
}

void AddGndLightmap(GndFile& file, const GndLightmap& lightmap) {
    if (file.minor == 7) {
        file.rawLightmaps.push_back(lightmap);
        return;
    }
    std::array<std::int32_t, 4> record{};
    for (int channel = 0; channel < 4; ++channel) {
        std::uint8_t values[64];
        for (int column = 0; column < 8; ++column) {
            for (int row = 0; row < 8; ++row) {
                // The source lists texels row by row and the plane column by column. Column 2, row
                // 3 is read at texel 26 and stored at 19; its red comes from byte 64 + 3 * 26 =
                // 142.
                int texel = column + 8 * row;
                int i = column * 8 + row;
                values[i] = channel == 0 ? lightmap[static_cast<std::size_t>(texel)]
                                         : lightmap[static_cast<std::size_t>(64 + 3 * texel + channel - 1)];
            }
        }
        // Taken before the push, so it is the index the new plane will get: the first lightmap
        // records 0 to 3, the second 4 to 7.
        record[static_cast<std::size_t>(channel)] = static_cast<std::int32_t>(file.planes.size());
        file.planes.push_back(PackGndPlane(values));
    }
    file.lightmapRecords.push_back(record);
}

GndFile MakeFlatGnd(int width, int height, std::uint8_t minor) {
    GndFile file;
    file.minor = minor;
    file.width = width;
    file.height = height;
    file.textures.push_back("ground\\grass01.bmp");
    GndLightmap lightmap{};
    for (int texel = 0; texel < 64; ++texel) {
        // Both 0xF8 and the 0x40 below have their low three bits clear, so packing loses nothing
        // and each minor describes the same lightmap.
        lightmap[static_cast<std::size_t>(texel)] = 0xF8;
        for (int c = 0; c < 3; ++c) {
            lightmap[static_cast<std::size_t>(64 + 3 * texel + c)] = 0x40;
        }
    }
    AddGndLightmap(file, lightmap);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            GndSurface surface{{0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, 0, 0, 0xFFFFFFFFu};
            file.surfaces.push_back(surface);
            std::int32_t index = static_cast<std::int32_t>(file.surfaces.size() - 1);
            file.cells.push_back(GndCell{{0.0f, 0.0f, 0.0f, 0.0f}, index, -1, -1});
        }
    }
    return file;
}

} // namespace testsupport

/*
 * Parses a map's ground file into tables of texture names, surfaces and cells, and decodes
 * lightmaps only when asked. Load tests each count against the bytes left before it sizes a table
 * from it. Surfaces and cells are copied out, but lightmap data stays in the loaded file and is
 * reached through raw pointers, so the file member must stay open and unchanged as long as they
 * are used. A cell's numbers lead to GetSurface, whose indices lead on to GetTextureName and
 * GetLightmap. The plane functions share one five-bit layout for reading and writing.
 */
#include "graphics/formats/gnd_res.h"

#include <cstring>

#include "foundation/res_mgr.h"
#include "graphics/formats/format_utils.h"
#include "platform/io/byte_reader.h"

namespace {

CGndRes s_prototype;
// Takes the address of the prototype, which must stay defined above it: objects in one source file
// are constructed in order of definition.
CResTypeRegistration s_registration("gnd", &s_prototype);

constexpr int kSurfaceFileSize = 40;
constexpr int kCellFileSize = 28;
constexpr int kRecordFileSize = 16;

} // namespace

bool CGndRes::Load(const char* path) {
    // Drops the lightmap pointers before m_file is opened again, since they point into the
    // contents it held before.
    Reset();
    if (!m_file.Open(path, 0, true, false)) {
        return false;
    }
    CByteReader reader(m_file.GetData(), m_file.GetSize());
    char magic[4] = {};
    if (!reader.Bytes(magic, sizeof(magic)) || std::memcmp(magic, "KWGN", 4) != 0) {
        return false;
    }
    m_major = reader.U8();
    m_minor = reader.U8();
    // Accepts 1.7 and higher minor versions of major version 1; 1.6 and 2.0 are refused.
    if (!reader.Ok() || m_major != 1 || m_minor < 7) {
        return false;
    }
    std::int32_t width = reader.I32();
    std::int32_t height = reader.I32();
    float cellSize = reader.F32();
    std::int32_t textureCount = reader.I32();
    std::int32_t nameLength = reader.I32();
    if (!reader.Ok() || width < 0 || height < 0 || textureCount < 0 || nameLength < 0 ||
        // Every texture takes at least one byte, so that empty names cannot claim any count.
        !HasRecords(reader, static_cast<std::uint64_t>(textureCount),
                    static_cast<std::uint64_t>(nameLength > 0 ? nameLength : 1))) {
        return false;
    }
    m_width = width;
    m_height = height;
    m_cellSize = cellSize;
    m_textureNames.reserve(static_cast<std::size_t>(textureCount));
    for (std::int32_t i = 0; i < textureCount; ++i) {
        std::string name;
        reader.FixedString(name, static_cast<std::size_t>(nameLength));
        m_textureNames.push_back(std::move(name));
    }

    std::int32_t lightmapCount = reader.I32();
    reader.Skip(12);
    if (!reader.Ok() || lightmapCount < 0) {
        return false;
    }
    // Version 1.7 stores 256 ready bytes per lightmap. Later versions store four plane indices (16
    // bytes) per lightmap, so several lightmaps can share one 40-byte plane.
    if (m_minor == 7) {
        if (!HasRecords(reader, static_cast<std::uint64_t>(lightmapCount), kLightmapSize)) {
            return false;
        }
        m_rawLightmaps = reader.Current();
        reader.Skip(static_cast<std::size_t>(lightmapCount) * kLightmapSize);
    } else {
        if (!HasRecords(reader, static_cast<std::uint64_t>(lightmapCount), kRecordFileSize)) {
            return false;
        }
        m_lightmapRecords.resize(static_cast<std::size_t>(lightmapCount) * 4);
        for (std::int32_t& plane : m_lightmapRecords) {
            reader.I32(plane);
        }
        std::int32_t planeCount = reader.I32();
        if (!HasRecords(reader, planeCount, kPlaneSize)) {
            return false;
        }
        m_planeCount = planeCount;
        m_lightmapPlanes = reader.Current();
        reader.Skip(static_cast<std::size_t>(planeCount) * kPlaneSize);
    }
    // Set only after the lightmap data has been located. If Load fails earlier the count stays 0
    // and GetLightmap refuses every index.
    m_lightmapCount = lightmapCount;

    std::int32_t surfaceCount = reader.I32();
    if (!HasRecords(reader, surfaceCount, kSurfaceFileSize)) {
        return false;
    }
    m_surfaces.resize(static_cast<std::size_t>(surfaceCount));
    for (CGndSurface& surface : m_surfaces) {
        for (float& u : surface.u) {
            reader.F32(u);
        }
        for (float& v : surface.v) {
            reader.F32(v);
        }
        reader.I16(surface.textureIndex);
        reader.U16(surface.lightmapIndex);
        reader.U32(surface.color);
        // An index outside the tables leaves the surface without that texture or
        // lightmap (GetTextureName and GetLightmap answer "none"); the ground still loads.
    }

    // The product is formed in 64 bits because two valid 32-bit sides can exceed 32 bits: 70000 x
    // 70000 is 4.9 billion.
    if (!HasRecords(reader, static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height), kCellFileSize)) {
        return false;
    }
    m_cells.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (CGndCell& cell : m_cells) {
        for (float& h : cell.h) {
            reader.F32(h);
        }
        reader.I32(cell.top);
        reader.I32(cell.front);
        reader.I32(cell.side);
    }
    return reader.Ok();
}

void CGndRes::Reset() {
    m_width = 0;
    m_height = 0;
    m_lightmapCount = 0;
    m_planeCount = 0;
    m_textureNames.clear();
    m_rawLightmaps = nullptr;
    m_lightmapRecords.clear();
    m_lightmapPlanes = nullptr;
    m_surfaces.clear();
    m_cells.clear();
}

// The pointer belongs to the resource and ends with the next Load or Reset; the same holds for
// GetSurface and GetCell.
const char* CGndRes::GetTextureName(int index) const {
    if (index < 0 || index >= GetTextureCount()) {
        return nullptr;
    }
    return m_textureNames[static_cast<std::size_t>(index)].c_str();
}

const CGndSurface* CGndRes::GetSurface(int index) const {
    if (index < 0 || index >= GetSurfaceCount()) {
        return nullptr;
    }
    return &m_surfaces[static_cast<std::size_t>(index)];
}

const CGndCell* CGndRes::GetCell(int column, int row) const {
    if (column < 0 || column >= m_width || row < 0 || row >= m_height) {
        return nullptr;
    }
    // Cells lie row by row: with a width of 100, column 3 of row 2 is cell 203. The size test
    // below matters after a failed Load, which can leave width and height set while the cell list
    // is still empty.
    std::size_t index = static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * m_width;
    return index < m_cells.size() ? &m_cells[index] : nullptr;
}

bool CGndRes::GetLightmap(int index, std::uint8_t* destination) const {
    if (index < 0 || index >= m_lightmapCount) {
        std::memset(destination, 0, kLightmapSize);
        return false;
    }
    if (m_rawLightmaps != nullptr) {
        std::memcpy(destination, m_rawLightmaps + static_cast<std::size_t>(index) * kLightmapSize, kLightmapSize);
        return true;
    }
    if (m_lightmapPlanes == nullptr) {
        std::memset(destination, 0, kLightmapSize);
        return false;
    }
    const std::int32_t* planes = &m_lightmapRecords[static_cast<std::size_t>(index) * 4];
    // A record naming a plane the file does not hold gives no lightmap.
    for (int channel = 0; channel < 4; ++channel) {
        // All four indices are tested before anything is written, so a bad last index cannot leave
        // the destination half filled.
        if (planes[channel] < 0 || planes[channel] >= m_planeCount) {
            std::memset(destination, 0, kLightmapSize);
            return false;
        }
    }
    for (int channel = 0; channel < 4; ++channel) {
        std::int32_t plane = planes[channel];
        std::uint8_t values[kPlaneValues];
        UnpackPlane(m_lightmapPlanes + static_cast<std::size_t>(plane) * kPlaneSize, values);
        for (int i = 0; i < kPlaneValues; ++i) {
            // The planes list texels column by column.
            int texel = i / 8 + 8 * (i % 8);
            // Value 10 of a plane is column 1, row 2, hence texel 17. From channel 0 it goes to
            // byte 17, from channel 2 to byte 64 + 51 + 1 = 116.
            if (channel == 0) {
                destination[texel] = values[i];
            } else {
                destination[64 + 3 * texel + (channel - 1)] = values[i];
            }
        }
    }
    return true;
}

// The index is not checked; it must be 0 to 63.
std::uint8_t CGndRes::GetPlaneValue(const std::uint8_t* plane, int index) {
    int bit = index * 5;
    // Two bytes hold the value; the second may be past the plane for the last value.
    unsigned window = static_cast<unsigned>(plane[bit / 8]) << 8;
    // Value 63 starts at bit 315, the fourth bit of byte 39, and ends with that byte, so the
    // absent second byte contributes nothing.
    if (bit / 8 + 1 < kPlaneSize) {
        window |= plane[bit / 8 + 1];
    }
    // Value 1 starts at bit 5, so a shift of 6 brings its five bits to the bottom of the window.
    unsigned value = (window >> (11 - bit % 8)) & 0x1F;
    return static_cast<std::uint8_t>(value << 3);
}

// The low three bits of the value are lost: 203 is stored as 25 and read back as 200.
void CGndRes::SetPlaneValue(std::uint8_t* plane, int index, std::uint8_t value) {
    int bit = index * 5;
    unsigned shift = 11 - bit % 8;
    unsigned mask = 0x1Fu << shift;
    unsigned field = static_cast<unsigned>(value >> 3) << shift;
    unsigned window = static_cast<unsigned>(plane[bit / 8]) << 8;
    bool second = bit / 8 + 1 < kPlaneSize;
    if (second) {
        window |= plane[bit / 8 + 1];
    }
    // Clears only this value's five bits, because neighbouring values share the same two bytes.
    window = (window & ~mask) | field;
    plane[bit / 8] = static_cast<std::uint8_t>(window >> 8);
    if (second) {
        plane[bit / 8 + 1] = static_cast<std::uint8_t>(window & 0xFF);
    }
}

void CGndRes::UnpackPlane(const std::uint8_t* plane, std::uint8_t* values) {
    for (int i = 0; i < kPlaneValues; ++i) {
        values[i] = GetPlaneValue(plane, i);
    }
}

void CGndRes::PackPlane(const std::uint8_t* values, std::uint8_t* plane) {
    // SetPlaneValue reads the bytes it changes, so the plane needs defined contents before the
    // first call.
    std::memset(plane, 0, kPlaneSize);
    for (int i = 0; i < kPlaneValues; ++i) {
        SetPlaneValue(plane, i, values[i]);
    }
}

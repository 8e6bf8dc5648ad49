/*
 * Turns an in-memory RsmFile into the byte string of a model file, and builds a small grid model
 * to feed it. WriteRsm emits header, textures, nodes, position keys and boxes in file order, and
 * the minor version alone decides which optional fields appear; the major byte is written but not
 * consulted. List counts come from the vectors' sizes, while indices and version bytes go out as
 * given. WriteRsmFace is public because the ".rsx" writer uses the same face record.
 */
#include "support/rsm_writer.h"

#include "float_writer.h"
#include "platform/io/byte_writer.h"

namespace testsupport {

// Six 2-byte indices, the texture index and two zero bytes make 16 bytes; the two-sided value
// brings the record to 20 and the smoothing group to 24.
void WriteRsmFace(CByteWriter& out, const RsmFace& face, bool withSmoothGroup) {
    for (std::uint16_t v : face.vertex) {
        out.U16(v);
    }
    for (std::uint16_t tv : face.texVertex) {
        out.U16(tv);
    }
    out.U16(face.textureIndex);
    // Filler that puts the 32-bit values after it at offset 16 of the record.
    out.U16(0);
    out.I32(face.twoSided);
    if (withSmoothGroup) {
        out.I32(face.smoothGroup);
    }
}

std::string WriteRsm(const RsmFile& file) {
    // Controls two omissions at once: the colour of each texture vertex and the smoothing group of
    // each face. Minor 0 still writes both, so this is an equality test and not a "from version"
    // test.
    bool v11 = file.minor == 1;
    CByteWriter out;
    out.FixedString(file.magic, 4);
    out.U8(file.major);
    out.U8(file.minor);
    out.I32(file.animLen);
    out.I32(file.shading);
    // This single byte shifts everything after it, so a 1.3 file and a 1.4 file differ in layout
    // from here on.
    if (file.minor >= 4) {
        out.U8(file.alpha);
    }
    out.Bytes(std::string(16, '\0'));
    out.I32(static_cast<std::int32_t>(file.textures.size()));
    for (const std::string& name : file.textures) {
        out.FixedString(name, 40);
    }
    out.FixedString(file.mainNode, 40);
    out.I32(static_cast<std::int32_t>(file.nodes.size()));
    for (const RsmNode& node : file.nodes) {
        out.FixedString(node.name, 40);
        out.FixedString(node.parentName, 40);
        out.I32(static_cast<std::int32_t>(node.textures.size()));
        for (std::int32_t texture : node.textures) {
            out.I32(texture);
        }
        for (const auto& row : node.matrix) {
            for (float value : row) {
                WriteF32(out, value);
            }
        }
        for (float p : node.position) {
            WriteF32(out, p);
        }
        WriteF32(out, node.rotAngle);
        for (float a : node.rotAxis) {
            WriteF32(out, a);
        }
        for (float s : node.scale) {
            WriteF32(out, s);
        }
        out.I32(static_cast<std::int32_t>(node.vertices.size()));
        for (const auto& v : node.vertices) {
            WriteF32(out, v[0]);
            WriteF32(out, v[1]);
            WriteF32(out, v[2]);
        }
        out.I32(static_cast<std::int32_t>(node.texVertices.size()));
        for (const RsmTexVertex& tv : node.texVertices) {
            // A texture vertex takes 12 bytes with the colour and 8 without it.
            if (!v11) {
                out.U32(tv.color);
            }
            WriteF32(out, tv.u);
            WriteF32(out, tv.v);
        }
        out.I32(static_cast<std::int32_t>(node.faces.size()));
        for (const RsmFace& face : node.faces) {
            WriteRsmFace(out, face, !v11);
        }
        out.U32(static_cast<std::uint32_t>(node.rotKeys.size()));
        for (const RsmRotKey& key : node.rotKeys) {
            out.I32(key.frame);
            WriteF32(out, key.x);
            WriteF32(out, key.y);
            WriteF32(out, key.z);
            WriteF32(out, key.w);
        }
    }
    // From minor 5 the whole block goes, its count included, and any mainPosKeys in the file are
    // ignored.
    if (file.minor < 5) {
        out.U32(static_cast<std::uint32_t>(file.mainPosKeys.size()));
        for (const RsmPosKey& key : file.mainPosKeys) {
            out.I32(key.frame);
            WriteF32(out, key.x);
            WriteF32(out, key.y);
            WriteF32(out, key.z);
            // Each key ends with a zero word, which makes it 20 bytes: frame, three floats and
            // this.
            out.U32(0);
        }
    }
    // The count is written for every version but the records only from minor 2, so a 1.1 file with
    // two boxes says 2 and ends there.
    out.I32(static_cast<std::int32_t>(file.boxes.size()));
    if (file.minor >= 2) {
        for (const RsmBox& box : file.boxes) {
            for (const float* field : {box.size, box.position, box.rotation}) {
                for (int i = 0; i < 3; ++i) {
                    WriteF32(out, field[i]);
                }
            }
            if (file.minor >= 3) {
                out.U32(box.flag);
            }
        }
    }
    return out.Data();
}

// The grid has (cells + 1) squared vertices and 2 * cells * cells faces: cells = 2 gives 9 and 8.
// Cells must be at least 1, because the texture coordinates divide by it, and at most 255, because
// face indices are 16 bits wide.
RsmFile MakeGridRsm(int cells, std::uint8_t minor) {
    RsmFile file;
    file.minor = minor;
    file.textures.push_back("prop\\crate.bmp");
    file.mainNode = "root";
    RsmNode node;
    node.name = "root";
    node.textures.push_back(0);
    for (int z = 0; z <= cells; ++z) {
        for (int x = 0; x <= cells; ++x) {
            // A gentle bump so that the normals differ.
            float y = static_cast<float>((x * 7 + z * 3) % 5) * 0.25f;
            // Vertices and texture vertices are pushed in pairs, row by row along x, so one index
            // serves both lists in the faces below.
            node.vertices.push_back({static_cast<float>(x), y, static_cast<float>(z)});
            node.texVertices.push_back(RsmTexVertex{0xFFFFFFFFu, static_cast<float>(x) / static_cast<float>(cells),
                                                    static_cast<float>(z) / static_cast<float>(cells)});
        }
    }
    int stride = cells + 1;
    for (int z = 0; z < cells; ++z) {
        for (int x = 0; x < cells; ++x) {
            // Corners of the square: a and b on row z, c and d on the next row. With cells = 2 the
            // stride is 3, and the square at x = 1, z = 0 gets a = 1, b = 2, c = 4, d = 5.
            auto a = static_cast<std::uint16_t>(z * stride + x);
            auto b = static_cast<std::uint16_t>(a + 1);
            auto c = static_cast<std::uint16_t>(a + stride);
            auto d = static_cast<std::uint16_t>(c + 1);
            RsmFace first;
            // The two faces run along their shared edge in opposite directions, c to b here and b
            // to c in the second, so both wind the same way and face the same side.
            first.vertex[0] = first.texVertex[0] = a;
            first.vertex[1] = first.texVertex[1] = c;
            first.vertex[2] = first.texVertex[2] = b;
            RsmFace second;
            second.vertex[0] = second.texVertex[0] = b;
            second.vertex[1] = second.texVertex[1] = c;
            second.vertex[2] = second.texVertex[2] = d;
            node.faces.push_back(first);
            node.faces.push_back(second);
        }
    }
    file.nodes.push_back(std::move(node));
    return file;
}

} // namespace testsupport

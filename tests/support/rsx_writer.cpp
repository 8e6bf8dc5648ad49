/*
 * Turns an RsxFile into the byte string of a vertex-animated model. The header's optional fields
 * depend on the version, and each node follows with its markers, names, textures, vertices for
 * every frame, texture vertex sets and faces. Some values, such as the frame count and the shared
 * value, are written as given and not checked against the vectors, so the caller keeps them
 * consistent.
 */
#include "support/rsx_writer.h"

#include "float_writer.h"
#include "platform/io/byte_writer.h"

namespace testsupport {

std::string WriteRsx(const RsxFile& file) {
    CByteWriter out;
    out.FixedString(file.magic, 4);
    out.U8(file.major);
    out.U8(file.minor);
    // Version 1.2 gets the factor and vector, 1.3 gets the level below as well, and any other
    // major gets none of them.
    if (file.major == 1 && file.minor >= 2) {
        WriteF32(out, file.headerFactor);
        for (float v : file.headerVector) {
            WriteF32(out, v);
        }
    }
    if (file.major == 1 && file.minor == 3) {
        out.I32(file.headerLevel);
    }
    out.I32(file.shading);
    out.I32(file.frameCount);
    out.I32(file.headerValue);
    out.Bytes(std::string(16, '\0'));
    out.I32(static_cast<std::int32_t>(file.textures.size()));
    for (const std::string& name : file.textures) {
        out.FixedString(name, 40);
    }
    out.FixedString(file.mainNode, 40);
    out.I32(static_cast<std::int32_t>(file.nodes.size()));
    for (const RsxNode& node : file.nodes) {
        out.U32(node.startMarker);
        out.FixedString(node.name, 40);
        out.FixedString(node.parentName, 40);
        out.I32(static_cast<std::int32_t>(node.textures.size()));
        for (std::int32_t texture : node.textures) {
            out.I32(texture);
        }
        // A count of zero or more is written as it stands and does not change how many vertices
        // follow: with 4 vertices per frame, -1 writes 4, while 9 writes 9 before the same data.
        std::int32_t vertexCount = node.vertexCount;
        if (vertexCount < 0) {
            vertexCount = node.frames.empty() ? 0 : static_cast<std::int32_t>(node.frames[0].size());
        }
        out.I32(vertexCount);
        // Frames follow each other with no count of their own, so a reader can split them only if
        // all have the same length.
        for (const auto& frame : node.frames) {
            for (const auto& v : frame) {
                WriteF32(out, v[0]);
                WriteF32(out, v[1]);
                WriteF32(out, v[2]);
            }
        }
        // The length of the first set stands for all the sets.
        std::int32_t texVertexCount =
            node.texVertexSets.empty() ? 0 : static_cast<std::int32_t>(node.texVertexSets[0].size());
        out.I32(texVertexCount);
        out.I32(node.shared);
        for (const auto& set : node.texVertexSets) {
            for (const RsmTexVertex& tv : set) {
                out.U32(tv.color);
                WriteF32(out, tv.u);
                WriteF32(out, tv.v);
            }
        }
        out.I32(static_cast<std::int32_t>(node.faces.size()));
        for (const RsmFace& face : node.faces) {
            // Faces here have the smoothing group in every version, so the record is always 24
            // bytes.
            WriteRsmFace(out, face, true);
        }
        out.U32(node.endMarker);
    }
    return out.Data();
}

} // namespace testsupport

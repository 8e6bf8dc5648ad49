/*
 * Serialises a model file into one byte string made of a header and six sections. Run walks the
 * lists of the file in a fixed order, putting descriptions and counts in section 0 and bulk
 * vertex, index and pixel data in the others. Assemble then joins the sections behind a table of
 * their sizes. SectionOffset reads that table back to find where a section starts.
 */
#include "skeletal_model_writer.h"

#include "float_writer.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace skm {

namespace {

// Section 0 holds the descriptions, 1 and 2 the vertices and indices of type 0 meshes, 3 and 4
// those of other meshes, and 5 the pixels.
constexpr int kSectionCount = 6;
// The tag and two 32-bit numbers take 12 bytes and each section size 4, so the sections start at
// byte 36. This must stay in step with Assemble.
constexpr std::size_t kHeaderSize = 12 + 4 * kSectionCount;

// The length goes first in 16 bits and no terminator follows, so a text must not exceed 65535
// bytes.
void Text(CByteWriter& w, const std::string& text) {
    w.U16(static_cast<std::uint16_t>(text.size()));
    w.Bytes(text.data(), text.size());
}

void Floats(CByteWriter& w, const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        WriteF32(w, values[i]);
    }
}

// The sections only ever grow, so one object serves one Run; Write makes a fresh one for each
// file.
class Writer {
public:
    // Every list is preceded by its count. Links between lists, such as a model's skeleton and
    // meshes, are written as the numbers given, so the order of the lists in the file must be
    // kept.
    std::string Run(const File& file) {
        CByteWriter& main = m_sections[0];
        main.U32(static_cast<std::uint32_t>(file.textures.size()));
        for (const Texture& texture : file.textures) {
            WriteTexture(texture);
        }
        main.U32(static_cast<std::uint32_t>(file.materials.size()));
        for (const Material& material : file.materials) {
            Text(main, material.name);
            main.U32(static_cast<std::uint32_t>(material.maps.size()));
            for (const MaterialMap& map : material.maps) {
                main.I32(map.kind);
                main.I32(map.texture);
            }
        }
        main.U32(static_cast<std::uint32_t>(file.skeletons.size()));
        for (const Skeleton& skeleton : file.skeletons) {
            WriteSkeleton(skeleton);
        }
        main.U32(static_cast<std::uint32_t>(file.meshes.size()));
        for (const Mesh& mesh : file.meshes) {
            WriteMesh(mesh);
        }
        main.U32(static_cast<std::uint32_t>(file.models.size()));
        for (const Model& model : file.models) {
            Text(main, model.name);
            main.U32(model.skeleton);
            main.U32(static_cast<std::uint32_t>(model.meshes.size()));
            for (std::uint32_t mesh : model.meshes) {
                main.U32(mesh);
            }
        }
        main.U32(static_cast<std::uint32_t>(file.animations.size()));
        for (const Animation& animation : file.animations) {
            WriteAnimation(animation);
        }
        return Assemble();
    }

private:
    void WriteTexture(const Texture& texture) {
        CByteWriter& main = m_sections[0];
        Text(main, texture.fileName);
        main.U32(texture.type);
        main.U32(texture.width);
        main.U32(texture.height);
        main.U32(static_cast<std::uint32_t>(texture.images.size()));
        for (const std::vector<Level>& levels : texture.images) {
            main.U32(static_cast<std::uint32_t>(levels.size()));
            for (const Level& level : levels) {
                main.U32(level.width);
                main.U32(level.height);
                // No offset is stored: a level's pixels start where those of the levels before it
                // end. A 4 x 4 level at four bytes a pixel adds 64 bytes.
                m_sections[5].Bytes(level.rgba.data(), level.rgba.size());
            }
        }
    }

    void WriteSkeleton(const Skeleton& skeleton) {
        CByteWriter& main = m_sections[0];
        Text(main, skeleton.name);
        main.U32(static_cast<std::uint32_t>(skeleton.bones.size()));
        for (const Bone& bone : skeleton.bones) {
            Text(main, bone.name);
            // Bones carry no number of their own, so a parent refers to a position in this list;
            // the sample's root has -1 and its tip has 0.
            main.I32(bone.parent);
            Floats(main, bone.position, 3);
            Floats(main, bone.orientation, 4);
            Floats(main, bone.scale, 3);
        }
    }

    // Section 0 gets the counts, and the vertices and indices are appended to sections shared with
    // other meshes. A reader has to add up the earlier meshes of the same sections to find where
    // this one begins.
    void WriteMesh(const Mesh& mesh) {
        CByteWriter& main = m_sections[0];
        Text(main, mesh.name);
        main.U32(mesh.vertexType);
        main.U32(static_cast<std::uint32_t>(mesh.vertices.size()));
        main.U32(static_cast<std::uint32_t>(mesh.indices.size()));
        main.U32(static_cast<std::uint32_t>(mesh.groups.size()));
        for (const TriangleGroup& group : mesh.groups) {
            main.U32(group.material);
            main.U32(group.firstTriangle);
            main.U32(group.triangleCount);
        }
        main.U32(static_cast<std::uint32_t>(mesh.materials.size()));
        for (std::int32_t material : mesh.materials) {
            main.I32(material);
        }
        main.U32(static_cast<std::uint32_t>(mesh.bones.size()));
        for (const std::string& bone : mesh.bones) {
            Text(main, bone);
        }
        const bool rigid = mesh.vertexType == 0;
        CByteWriter& vertices = m_sections[rigid ? 1 : 3];
        // The vertex size depends on the type: 32 bytes for type 0, 20 for type 2 and 40 for
        // others. The sample's 12 vertices of type 1 take 480 bytes.
        for (const Vertex& v : mesh.vertices) {
            Floats(vertices, v.position, 3);
            if (!rigid) {
                vertices.Bytes(v.weights, 4);
                vertices.Bytes(v.bones, 4);
            }
            if (mesh.vertexType != 2) {
                Floats(vertices, v.normal, 3);
                Floats(vertices, v.uv, 2);
            }
        }
        CByteWriter& indices = m_sections[rigid ? 2 : 4];
        // Indices go out as given, with nothing added for the vertices of earlier meshes.
        for (std::uint32_t index : mesh.indices) {
            indices.U32(index);
        }
    }

    void WriteAnimation(const Animation& animation) {
        CByteWriter& main = m_sections[0];
        Text(main, animation.name);
        WriteF32(main, animation.duration);
        WriteF32(main, animation.timeStep);
        main.U32(static_cast<std::uint32_t>(animation.tracks.size()));
        // Each of the three key lists has its own count, so an empty one still writes a zero. The
        // sample's track writes 0 positions, 3 orientations of five floats each, then 0 scales.
        for (const Track& track : animation.tracks) {
            Text(main, track.bone);
            main.U32(static_cast<std::uint32_t>(track.positions.size()));
            for (const VectorKey& key : track.positions) {
                WriteF32(main, key.time);
                Floats(main, key.value, 3);
            }
            main.U32(static_cast<std::uint32_t>(track.orientations.size()));
            for (const OrientationKey& key : track.orientations) {
                WriteF32(main, key.time);
                Floats(main, key.value, 4);
            }
            main.U32(static_cast<std::uint32_t>(track.scales.size()));
            for (const VectorKey& key : track.scales) {
                WriteF32(main, key.time);
                Floats(main, key.value, 3);
            }
        }
    }

    // Runs last, because the sizes stand before the data and must be final by then.
    std::string Assemble() {
        CByteWriter out;
        out.Bytes("TSKM", 4);
        out.U32(1);
        out.U32(kSectionCount);
        for (const CByteWriter& section : m_sections) {
            out.U32(static_cast<std::uint32_t>(section.Size()));
        }
        for (const CByteWriter& section : m_sections) {
            out.Bytes(section.Data());
        }
        return out.Data();
    }

    CByteWriter m_sections[kSectionCount];
};

} // namespace

std::string Write(const File& file) { return Writer().Run(file); }

// Adds the sizes of the earlier sections to the header size: section 0 starts at 36, section 2 at
// 36 plus the sizes of 0 and 1. A number of 6 or more gives the end of the last section. The bytes
// must begin with a full header.
std::size_t SectionOffset(const std::string& bytes, int section) {
    CByteReader r(bytes.data(), bytes.size());
    r.Skip(12);
    std::size_t offset = kHeaderSize;
    for (int s = 0; s < section && s < kSectionCount; ++s) {
        offset += r.U32();
    }
    return offset;
}

} // namespace skm

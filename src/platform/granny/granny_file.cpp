// Skeletal model files: the container (signature, version, sections), the decoding of
// the file information with its checks, and freeing sections and files. FORMAT.md
// describes the layout.
#include <cmath>
#include <cstring>

#include "platform/granny/granny_objects.h"
#include "platform/io/byte_reader.h"

namespace {

// Loads a skeletal model file from memory in two stages and frees it again, whole or by section.
// GrannyReadEntireFileFromMemory checks the header and copies the raw sections into a granny_file.
// The first GrannyGetFileInfo call runs a Decoder over those copies, keeps the result only if
// everything checks out, and drops the raw bytes. The Decoder reads records from the main section
// while a reader per section moves forward through the bulk data, so the reading order is part of
// the format. Decoded objects point into each other's arrays, which must therefore never be
// resized afterwards.
constexpr char kSignature[4] = {'T', 'S', 'K', 'M'};
constexpr std::uint32_t kFormatVersion = 1;
// Signature, version and section count take 4 bytes each, followed by one 32-bit size per section.
constexpr std::size_t kHeaderSize = 12 + 4 * GrannySectionCount;
// Also keeps each vertex index within 16 bits: the highest is 65535, which lets
// GrannyCopyMeshIndices narrow indices without loss.
constexpr std::uint32_t kMaxMeshVertices = 65536;
// Vertices store bone indices in one byte, so a 257th binding could not be addressed.
constexpr std::uint32_t kMaxBoneBindings = 256;
// Bounds one level's pixels as well: 16384 * 16384 * 4 is 2^30 bytes, which a 32-bit size can
// still hold.
constexpr std::uint32_t kMaxTextureSide = 16384;

// Reads one file's information out of its sections; any inconsistency fails the whole read.
class Decoder {
public:
    // The readers start at the beginning of the raw sections, so the sections have to stay in
    // place until Run returns.
    Decoder(granny_file& file, granny_file_info& info) : m_info(info) {
        for (int s = 0; s < GrannySectionCount; ++s) {
            m_sections[s] = CByteReader(file.Sections[s].data(), file.Sections[s].size());
        }
    }

    // False can leave the information half filled, so the caller has to discard it.
    bool Run() {
        CByteReader& main = m_sections[GrannyMainSection];
        // Referenced arrays come before those that point into them: textures before materials,
        // materials before meshes, skeletons and meshes before models. This order also matches the
        // bytes in the main section, so it can't be changed on one side alone. The numbers are
        // lower bounds for a record's size; a texture, for example, needs 2 bytes of name length
        // and four 32-bit fields, 18 in all.
        bool ok = ReadArray(main, 18, m_info.Textures, &Decoder::ReadTexture) &&
                  ReadArray(main, 6, m_info.Materials, &Decoder::ReadMaterial) &&
                  ReadArray(main, 6, m_info.Skeletons, &Decoder::ReadSkeleton) &&
                  ReadArray(main, 22, m_info.Meshes, &Decoder::ReadMesh) &&
                  ReadArray(main, 10, m_info.Models, &Decoder::ReadModel) &&
                  ReadArray(main, 14, m_info.Animations, &Decoder::ReadAnimation);
        if (!ok) {
            return false;
        }
        for (const CByteReader& section : m_sections) {
            if (!section.Ok() || section.Remaining() != 0) {
                return false; // every byte of every section belongs to something
            }
        }
        return true;
    }

private:
    // A count of records that each take at least minBytes of the reader.
    static bool ReadCount(CByteReader& r, std::size_t minBytes, std::uint32_t& count) {
        // Checked before any array is resized, so a damaged count can't ask for far more records
        // than the data could hold. With 100 bytes left and 46 per record, a count of 2 passes
        // (92) and 3 fails (138). The product is taken in 64 bits because it could wrap in 32.
        return r.U32(count) && static_cast<std::uint64_t>(count) * minBytes <= r.Remaining();
    }

    // Text is a 16-bit byte count followed by the bytes, with no terminator. Length 0 gives an
    // empty string.
    static bool ReadText(CByteReader& r, std::string& text) {
        std::uint16_t length = 0;
        if (!r.U16(length) || !r.Has(length)) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(r.Current()), length);
        return r.Skip(length);
    }

    static bool ReadFloats(CByteReader& r, float* out, int count) {
        for (int i = 0; i < count; ++i) {
            // NaN and infinity are refused here, so later comparisons such as the key order in
            // ReadKeys can rely on ordinary numbers.
            if (!r.F32(out[i]) || !std::isfinite(out[i])) {
                return false;
            }
        }
        return true;
    }

    // An index that is -1 or below limit, as a pointer into the array (null for -1).
    template <class T> static bool ReadReference(CByteReader& r, std::vector<T>& array, T*& out) {
        // The array must already have its final size, since the pointer handed out refers to its
        // storage. With 3 elements, -1 gives null, 0 to 2 give an element, and 3 or -2 fail.
        std::int32_t index = 0;
        if (!r.I32(index) || index < -1 || index >= static_cast<std::int32_t>(array.size())) {
            return false;
        }
        out = index < 0 ? nullptr : &array[static_cast<std::size_t>(index)];
        return true;
    }

    template <class T>
    bool ReadArray(CByteReader& r, std::size_t minBytes, std::vector<T>& array, bool (Decoder::*read)(T&)) {
        // The array is sized once, before any item is read, so item addresses are final by the
        // time later records refer to them. The member function reads one item and takes the bytes
        // from its own section reader, which for these arrays is the same one as r.
        std::uint32_t count = 0;
        if (!ReadCount(r, minBytes, count)) {
            return false;
        }
        array.resize(count);
        for (T& item : array) {
            if (!(this->*read)(item)) {
                return false;
            }
        }
        return true;
    }

    bool ReadTexture(granny_texture& texture) {
        CByteReader& r = m_sections[GrannyMainSection];
        std::uint32_t type = 0, width = 0, height = 0, imageCount = 0;
        if (!ReadText(r, texture.FromFileName) || !r.U32(type) || !r.U32(width) || !r.U32(height) ||
            !ReadCount(r, 4, imageCount) || type > 0x7FFFFFFF || width > kMaxTextureSide || height > kMaxTextureSide) {
            return false;
        }
        texture.TextureType = static_cast<int>(type);
        texture.Width = static_cast<int>(width);
        texture.Height = static_cast<int>(height);
        // Starts false and is only ever raised by ReadLevel, so a single translucent texel in any
        // level of any image marks the whole texture.
        texture.HasAlpha = false;
        texture.Images.resize(imageCount);
        for (granny_texture_image& image : texture.Images) {
            std::uint32_t levelCount = 0;
            // A level takes at least 8 bytes here, its width and height; its pixels are in the
            // texture section.
            if (!ReadCount(r, 8, levelCount)) {
                return false;
            }
            image.Levels.resize(levelCount);
            for (granny_texture_level& level : image.Levels) {
                if (!ReadLevel(level, texture.HasAlpha)) {
                    return false;
                }
            }
        }
        // The texture's size is that of the first image's first level.
        if (!texture.Images.empty() && !texture.Images[0].Levels.empty()) {
            // A texture without images, or whose first image has no levels, skips this comparison
            // and keeps the size from its record.
            const granny_texture_level& top = texture.Images[0].Levels[0];
            return top.Width == texture.Width && top.Height == texture.Height;
        }
        return true;
    }

    bool ReadLevel(granny_texture_level& level, bool& hasAlpha) {
        CByteReader& r = m_sections[GrannyMainSection];
        std::uint32_t width = 0, height = 0;
        // Zero sides are refused, so a decoded level always has pixels until its section is freed.
        // An empty pixel array can thus stand for a freed one.
        if (!r.U32(width) || !r.U32(height) || width == 0 || height == 0 || width > kMaxTextureSide ||
            height > kMaxTextureSide) {
            return false;
        }
        level.Width = static_cast<int>(width);
        level.Height = static_cast<int>(height);
        // Four bytes per texel, widened before multiplying: 256 by 128 gives 131072 bytes.
        const std::size_t bytes = std::size_t{width} * height * 4;
        CByteReader& pixels = m_sections[GrannyTextureSection];
        // Tested before the resize, so memory is only allocated for pixels that are really there.
        if (!pixels.Has(bytes)) {
            return false;
        }
        level.Pixels.resize(bytes);
        pixels.Bytes(level.Pixels.data(), bytes);
        // Alpha is the fourth byte of each texel, at offsets 3, 7, 11 and so on; 255 is opaque.
        for (std::size_t i = 3; i < bytes; i += 4) {
            hasAlpha = hasAlpha || level.Pixels[i] != 255;
        }
        return true;
    }

    bool ReadMaterial(granny_material& material) {
        CByteReader& r = m_sections[GrannyMainSection];
        std::uint32_t mapCount = 0;
        if (!ReadText(r, material.Name) || !ReadCount(r, 8, mapCount)) {
            return false;
        }
        material.Maps.resize(mapCount);
        for (granny_material_map& map : material.Maps) {
            // A map may have no texture (-1), so whoever walks the maps has to expect null. The
            // kind is stored as read, without a range check.
            if (!r.I32(map.Kind) || !ReadReference(r, m_info.Textures, map.Texture)) {
                return false;
            }
        }
        return true;
    }

    bool ReadSkeleton(granny_skeleton& skeleton) {
        CByteReader& r = m_sections[GrannyMainSection];
        std::uint32_t boneCount = 0;
        // The smallest bone has 2 bytes of name length, 4 of parent index and ten floats, 46 in
        // all.
        if (!ReadText(r, skeleton.Name) || !ReadCount(r, 46, boneCount)) {
            return false;
        }
        skeleton.Bones.resize(boneCount);
        // World matrices of the rest pose, 16 floats per bone. They are only needed while the
        // skeleton is read; the bones keep just the inverses.
        std::vector<float> world(std::size_t{boneCount} * 16);
        for (std::uint32_t b = 0; b < boneCount; ++b) {
            granny_bone& bone = skeleton.Bones[b];
            granny_transform& t = bone.LocalTransform;
            // A parent must come before its child, so bone 0 can only have -1 and bone 5 may name
            // 0 to 4. This rules out cycles and lets one forward pass compute all world matrices.
            // The orientation is normalised in place before it is composed into a matrix.
            if (!ReadText(r, bone.Name) || !r.I32(bone.ParentIndex) || bone.ParentIndex < -1 ||
                bone.ParentIndex >= static_cast<int>(b) || !ReadFloats(r, t.Position, 3) ||
                !ReadFloats(r, t.Orientation, 4) || !ReadFloats(r, t.Scale, 3) ||
                !granny_math::NormalizeQuaternion(t.Orientation)) {
                return false;
            }
            // The inverse of the rest pose's world matrix binds meshes to the bone.
            float* w = &world[std::size_t{b} * 16];
            granny_math::ComposeTransform(t, w);
            if (bone.ParentIndex >= 0) {
                // The local matrix comes first and the parent's world matrix second, matching the
                // row vectors of the deformation code. The result overwrites the first operand, so
                // Multiply has to cope with that overlap.
                granny_math::Multiply(w, &world[static_cast<std::size_t>(bone.ParentIndex) * 16], w);
            }
            // A bone whose matrix can't be inverted fails the file, since no mesh could be bound
            // to it.
            if (!granny_math::InvertAffine(w, bone.InverseWorld4x4)) {
                return false;
            }
        }
        return true;
    }

    bool ReadMesh(granny_mesh& mesh) {
        CByteReader& r = m_sections[GrannyMainSection];
        std::uint32_t typeCode = 0, vertexCount = 0, indexCount = 0, groupCount = 0;
        // Vertex and index counts can't go through ReadCount: their data is in other sections, and
        // ReadVertices and ReadIndices check it there.
        if (!ReadText(r, mesh.Name) || !r.U32(typeCode) || !r.U32(vertexCount) || !r.U32(indexCount) ||
            !ReadCount(r, 12, groupCount) || vertexCount > kMaxMeshVertices) {
            return false;
        }
        // The mesh points to one of the shared type objects, so other code can tell types apart by
        // comparing addresses. An unknown code fails because its vertex size would be unknown.
        switch (typeCode) {
        case 0: mesh.VertexType = &GrannyPNT332VertexType; break;
        case 1: mesh.VertexType = &GrannyPWNT3432VertexType; break;
        case 2: mesh.VertexType = &GrannyPW34VertexType; break;
        default: return false;
        }
        mesh.VertexCount = static_cast<int>(vertexCount);
        if (indexCount > static_cast<std::uint32_t>(0x7FFFFFFF)) {
            return false;
        }
        mesh.IndexCount = static_cast<int>(indexCount);
        mesh.TriangleGroups.resize(groupCount);
        for (granny_tri_material_group& group : mesh.TriangleGroups) {
            std::uint32_t material = 0, first = 0, count = 0;
            // Groups count triangles, not indices: with 36 indices there are 12 triangles, so
            // first 10 with count 2 fits and count 3 doesn't. The 64-bit sum matters because first
            // 4294967295 plus count 2 would wrap to 1. The limit on the material keeps the cast to
            // int lossless; the real range check follows once the material count is known.
            if (!r.U32(material) || !r.U32(first) || !r.U32(count) || std::uint64_t{first} + count > indexCount / 3 ||
                material > 0xFFFF) {
                return false;
            }
            group = {static_cast<int>(material), static_cast<int>(first), static_cast<int>(count)};
        }
        std::uint32_t materialCount = 0;
        if (!ReadCount(r, 4, materialCount)) {
            return false;
        }
        mesh.MaterialBindings.resize(materialCount);
        for (granny_material_binding& binding : mesh.MaterialBindings) {
            // A binding may be -1, which leaves a null material in a valid slot.
            if (!ReadReference(r, m_info.Materials, binding.Material)) {
                return false;
            }
        }
        // Had to wait until now, as the material count is stored after the groups. A mesh with
        // groups but no material bindings fails here.
        for (const granny_tri_material_group& group : mesh.TriangleGroups) {
            if (group.MaterialIndex >= static_cast<int>(materialCount)) {
                return false;
            }
        }
        std::uint32_t boneCount = 0;
        if (!ReadCount(r, 2, boneCount) || boneCount > kMaxBoneBindings) {
            return false;
        }
        mesh.BoneBindings.resize(boneCount);
        for (granny_bone_binding& bone : mesh.BoneBindings) {
            if (!ReadText(r, bone.BoneName)) {
                return false;
            }
        }
        // Comes last because ReadVertices checks bone indices against the bindings just read, and
        // both need the vertex type and counts.
        return ReadVertices(mesh) && ReadIndices(mesh);
    }

    static bool ReadWeights(CByteReader& r, std::uint8_t* weights, std::uint8_t* bones, std::size_t boneCount) {
        if (!r.Bytes(weights, 4) || !r.Bytes(bones, 4)) {
            return false;
        }
        // Weights are fractions of 255 and must add up to it exactly, so 128, 127, 0, 0 passes and
        // 128, 128, 0, 0 fails. The blended matrices then need no further scaling. Bone indices
        // are checked even where the weight is 0, so a weighted vertex in a mesh without bone
        // bindings always fails.
        int sum = 0;
        for (int i = 0; i < 4; ++i) {
            sum += weights[i];
            if (bones[i] >= boneCount) {
                return false;
            }
        }
        return sum == 255;
    }

    // Meshes store no offsets. Each takes its vertices where the previous mesh of the same kind
    // stopped, so meshes must be read in file order. Exactly one of the three vertex arrays is
    // used, chosen by the vertex type.
    bool ReadVertices(granny_mesh& mesh) {
        const std::size_t count = static_cast<std::size_t>(mesh.VertexCount);
        const std::size_t bones = mesh.BoneBindings.size();
        if (!mesh.VertexType->Weighted) {
            CByteReader& r = m_sections[GrannyRigidVertexSection];
            // 32 bytes are three position, three normal and two UV floats. With the whole block
            // known to be present, ReadRaw can read without checking each value.
            if (!r.Has(count * 32)) {
                return false;
            }
            mesh.RigidVertices.resize(count);
            for (granny_pnt332_vertex& v : mesh.RigidVertices) {
                ReadRaw(r, v.Position, 3);
                ReadRaw(r, v.Normal, 3);
                ReadRaw(r, v.UV, 2);
            }
            return r.Ok();
        }
        CByteReader& r = m_sections[GrannyDeformableVertexSection];
        if (!r.Has(count * static_cast<std::size_t>(mesh.VertexType->Stride))) {
            return false;
        }
        if (mesh.VertexType == &GrannyPWNT3432VertexType) {
            mesh.WeightedVertices.resize(count);
            for (granny_pwnt3432_vertex& v : mesh.WeightedVertices) {
                // Fields are read one by one in stored order: position, weights, bone indices,
                // normal, UV. Weights sit between position and normal, so the order of these calls
                // can't change.
                ReadRaw(r, v.Position, 3);
                if (!ReadWeights(r, v.BoneWeights, v.BoneIndices, bones)) {
                    return false;
                }
                ReadRaw(r, v.Normal, 3);
                ReadRaw(r, v.UV, 2);
            }
            return r.Ok();
        }
        mesh.WeightedPositions.resize(count);
        for (granny_pw34_vertex& v : mesh.WeightedPositions) {
            ReadRaw(r, v.Position, 3);
            if (!ReadWeights(r, v.BoneWeights, v.BoneIndices, bones)) {
                return false;
            }
        }
        return r.Ok();
    }

    // Reports no failure itself, so callers test for the full vertex block first.
    static void ReadRaw(CByteReader& r, float* out, int count) {
        for (int i = 0; i < count; ++i) {
            out[i] = r.F32();
        }
    }

    bool ReadIndices(granny_mesh& mesh) {
        // Rigid and deformable meshes keep their indices in separate sections, like their
        // vertices. Choosing the wrong one would shift the data of every later mesh.
        CByteReader& r = m_sections[mesh.VertexType->Weighted ? GrannyDeformableIndexSection : GrannyRigidIndexSection];
        const std::size_t count = static_cast<std::size_t>(mesh.IndexCount);
        if (!r.Has(count * 4)) {
            return false;
        }
        mesh.Indices.resize(count);
        for (std::uint32_t& index : mesh.Indices) {
            index = r.U32();
            // Every index must name a vertex of this mesh, so a mesh without vertices can't have
            // indices.
            if (index >= static_cast<std::uint32_t>(mesh.VertexCount)) {
                return false;
            }
        }
        return true;
    }

    bool ReadModel(granny_model& model) {
        CByteReader& r = m_sections[GrannyMainSection];
        std::uint32_t skeleton = 0, meshCount = 0;
        // Unlike material references, the skeleton index is unsigned and has no "none" value: a
        // model always has a skeleton.
        if (!ReadText(r, model.Name) || !r.U32(skeleton) || skeleton >= m_info.Skeletons.size() ||
            !ReadCount(r, 4, meshCount)) {
            return false;
        }
        model.Skeleton = &m_info.Skeletons[skeleton];
        model.MeshBindings.resize(meshCount);
        for (granny_model_mesh_binding& binding : model.MeshBindings) {
            std::uint32_t mesh = 0;
            if (!r.U32(mesh) || mesh >= m_info.Meshes.size()) {
                return false;
            }
            // Several bindings, in one model or in different ones, may share a mesh, as they only
            // point to it.
            binding.Mesh = &m_info.Meshes[mesh];
        }
        return true;
    }

    template <class Key> static bool ReadKeys(CByteReader& r, std::vector<Key>& keys, int valueCount) {
        std::uint32_t count = 0;
        // A key is its time plus its values, so 16 bytes with 3 values and 20 with 4. The value
        // count must not exceed what the key's Value array holds.
        if (!ReadCount(r, 4 + 4 * static_cast<std::size_t>(valueCount), count)) {
            return false;
        }
        keys.resize(count);
        // Lets the first key have any finite time, negative ones included. Later keys may repeat a
        // time but not go back: 0, 0.5, 0.5 passes and 0, 0.5, 0.4 fails.
        float previous = -INFINITY;
        for (Key& key : keys) {
            if (!ReadFloats(r, &key.Time, 1) || key.Time < previous || !ReadFloats(r, key.Value, valueCount)) {
                return false;
            }
            previous = key.Time;
        }
        return true;
    }

    bool ReadAnimation(granny_animation& animation) {
        CByteReader& r = m_sections[GrannyMainSection];
        std::uint32_t trackCount = 0;
        // A track takes at least 14 bytes: 2 of name length and three key counts of 4. Duration
        // and time step may both be 0.
        if (!ReadText(r, animation.Name) || !ReadFloats(r, &animation.Duration, 1) ||
            !ReadFloats(r, &animation.TimeStep, 1) || animation.Duration < 0.0f || animation.TimeStep < 0.0f ||
            !ReadCount(r, 14, trackCount)) {
            return false;
        }
        animation.TransformTracks.resize(trackCount);
        for (granny_transform_track& track : animation.TransformTracks) {
            if (!ReadText(r, track.Name) || !ReadKeys(r, track.PositionKeys, 3) ||
                !ReadKeys(r, track.OrientationKeys, 4) || !ReadKeys(r, track.ScaleKeys, 3)) {
                return false;
            }
            for (granny_orientation_key& key : track.OrientationKeys) {
                // Done in place, so the stored keys differ from the file's where those weren't
                // unit length. One that can't be normalised fails the file.
                if (!granny_math::NormalizeQuaternion(key.Value)) {
                    return false;
                }
            }
        }
        return true;
    }

    granny_file_info& m_info;
    // One read position per section, kept for the whole run and shared by all the reading methods.
    CByteReader m_sections[GrannySectionCount];
};

void ReleaseVector(auto& v) {
    // Clearing alone would keep the capacity allocated, so the second call asks for the memory
    // back.
    v.clear();
    v.shrink_to_fit();
}

// Drops the decoded data that came from one section.
void FreeDecodedSection(granny_file_info& info, int section) {
    for (granny_mesh& mesh : info.Meshes) {
        // The vertex type tells which sections a mesh came from, as it did when decoding. Counts,
        // groups and bindings stay, so VertexCount can be above 0 while the vertex arrays are
        // empty.
        const bool weighted = mesh.VertexType->Weighted;
        if ((section == GrannyRigidVertexSection && !weighted) ||
            (section == GrannyDeformableVertexSection && weighted)) {
            ReleaseVector(mesh.RigidVertices);
            ReleaseVector(mesh.WeightedVertices);
            ReleaseVector(mesh.WeightedPositions);
        }
        if ((section == GrannyRigidIndexSection && !weighted) ||
            (section == GrannyDeformableIndexSection && weighted)) {
            ReleaseVector(mesh.Indices);
        }
    }
    if (section == GrannyTextureSection) {
        for (granny_texture& texture : info.Textures) {
            for (granny_texture_image& image : texture.Images) {
                for (granny_texture_level& level : image.Levels) {
                    ReleaseVector(level.Pixels);
                }
            }
        }
    }
}

} // namespace

bool GrannyVersionsMatch_(int majorVersion, int minorVersion, int customization, int buildNumber) {
    // All four numbers must be equal; a newer build with the same major and minor version doesn't
    // match.
    return majorVersion == GrannyProductMajorVersion && minorVersion == GrannyProductMinorVersion &&
           customization == GrannyProductCustomization && buildNumber == GrannyProductBuildNumber;
}

// The bytes are copied, so the caller's buffer may go once this returns. The result belongs to the
// caller, who ends it with GrannyFreeFile. Only the container is checked here; bad contents show
// up later as null from GrannyGetFileInfo.
granny_file* GrannyReadEntireFileFromMemory(int size, const void* bytes) {
    if (size < 0 || bytes == nullptr) {
        return nullptr;
    }
    CByteReader r(bytes, static_cast<std::size_t>(size));
    char signature[4] = {};
    std::uint32_t version = 0, sectionCount = 0;
    if (!r.Bytes(signature, 4) || std::memcmp(signature, kSignature, 4) != 0 || !r.U32(version) ||
        version != kFormatVersion || !r.U32(sectionCount) || sectionCount != GrannySectionCount) {
        return nullptr;
    }
    std::uint32_t sizes[GrannySectionCount] = {};
    // Summed in 64 bits, so large section sizes can't wrap around to a total that happens to fit.
    std::uint64_t total = 0;
    for (std::uint32_t& sectionSize : sizes) {
        if (!r.U32(sectionSize)) {
            return nullptr;
        }
        total += sectionSize;
    }
    // Reading every size succeeded, so size is at least kHeaderSize and the subtraction can't go
    // below zero. The sections must fill the rest exactly; trailing bytes fail too.
    if (total != static_cast<std::uint64_t>(size) - kHeaderSize) {
        return nullptr;
    }
    auto* file = new granny_file;
    for (int s = 0; s < GrannySectionCount; ++s) {
        file->Sections[s].resize(sizes[s]);
        // The result needs no check, since the sizes were just shown to add up to the bytes left.
        r.Bytes(file->Sections[s].data(), sizes[s]);
    }
    return file;
}

// The information belongs to the file, so callers must not delete it or use it after
// GrannyFreeFile.
granny_file_info* GrannyGetFileInfo(granny_file* file) {
    if (file == nullptr) {
        return nullptr;
    }
    if (!file->InfoRead) {
        // Set before decoding, so a failure is remembered as well: later calls return null without
        // trying again, which they couldn't do anyway with the raw bytes gone.
        file->InfoRead = true;
        bool complete = true;
        for (bool freed : file->SectionFreed) {
            complete = complete && !freed;
        }
        auto info = std::make_unique<granny_file_info>();
        // A section freed before the first call makes decoding impossible, so the information
        // stays null for good.
        if (complete && Decoder(*file, *info).Run()) {
            file->Info = std::move(info);
        }
        for (std::vector<std::uint8_t>& section : file->Sections) {
            ReleaseVector(section); // the decoded information holds copies
        }
    }
    return file->Info.get();
}

void GrannyFreeFileSection(granny_file* file, int sectionIndex) {
    if (file == nullptr || sectionIndex < 0 || sectionIndex >= GrannySectionCount) {
        return;
    }
    // The main section's structure stays until the file is freed: everything refers to it.
    ReleaseVector(file->Sections[sectionIndex]);
    // Recorded even when nothing is decoded yet, because GrannyGetFileInfo has to know that the
    // raw bytes are incomplete. If decoding already took place, the decoded copies go too, and
    // pointers to those vertices, indices or pixels become invalid.
    file->SectionFreed[sectionIndex] = true;
    if (file->Info != nullptr) {
        FreeDecodedSection(*file->Info, sectionIndex);
    }
}

// Null is accepted, as delete ignores it. The decoded information goes with the file, including
// every mesh, skeleton and texture that callers still point to.
void GrannyFreeFile(granny_file* file) { delete file; }

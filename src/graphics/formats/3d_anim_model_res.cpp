/*
 * Reads an animated model from a binary file into a list of nodes and computes the lit colours of
 * their face corners. Load clears the old contents, reads the header and texture names, then each
 * node in turn, and links children to parents once all nodes exist. Counts are checked against the
 * data left before storage is sized from them, and face indices are checked as they are read.
 * Light then transforms one frame's vertices, gets flat or smoothed normals and writes packed
 * colours, going down through the children.
 */
#include "graphics/formats/3d_anim_model_res.h"

#include <algorithm>
#include <unordered_map>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/format_utils.h"
#include "graphics/formats/texture_link.h"
#include "platform/io/byte_reader.h"

namespace {

// Defined before the registration, which takes its address: statics in one source file are
// initialised in order.
C3dAnimModelRes s_prototype;
CResTypeRegistration s_registration("rsx", &s_prototype);

constexpr int kNameSize = 40;
// The smallest node record: markers, names and five counts.
constexpr int kMinNodeSize = 4 + 2 * kNameSize + 5 * 4 + 4;

void ReadVector(CByteReader& reader, C3dVector& v) {
    reader.F32(v.x);
    reader.F32(v.y);
    reader.F32(v.z);
}

// The caller has to check the count against the remaining data first, at 12 bytes a record.
void ReadTexVertices(CByteReader& reader, std::vector<C3dTexVertex>& out, int count) {
    out.resize(static_cast<std::size_t>(count));
    for (C3dTexVertex& tv : out) {
        reader.U32(tv.color);
        reader.F32(tv.u);
        reader.F32(tv.v);
    }
}

bool ReadMarker(CByteReader& reader) {
    std::uint32_t marker = 0;
    if (!reader.U32(marker) || marker != C3dAnimModelRes::kMarker) {
        ErrorMsg("data corrupt");
        return false;
    }
    return true;
}

std::uint32_t Channel(float value, float scale) {
    // Written as a negated test so that NaN gives 0 too, instead of reaching the integer
    // conversion.
    if (!(value > 0.0f)) {
        return 0;
    }
    return static_cast<std::uint32_t>(std::min(value, 1.0f) * scale);
}

} // namespace

// ---- node

C3dAnimModelResNode::~C3dAnimModelResNode() {
    // ReadNode locked these textures as it added them, so a node dropped halfway through a failed
    // read gives them back here as well.
    for (CTexture* texture : textures) {
        LinkReleaseTexture(texture);
    }
}

void C3dAnimModelResNode::FillWhite(int alpha) {
    // Only the low byte of alpha is used: 128 gives 0x80FFFFFF.
    std::uint32_t white = (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | 0xFFFFFFu;
    std::fill(cornerColors.begin(), cornerColors.end(), white);
}

const C3dTexVertex* C3dAnimModelResNode::CornerTexVertex(int frame, const C3dFace& face, int corner) const {
    // A shared set lives in frame 0 whatever frame is asked for. Otherwise the frame must be in
    // range, as it is not checked here.
    const std::vector<C3dTexVertex>& set = frames[sharedTexVertices != 0 ? 0 : frame].texVertices;
    std::uint16_t index = face.texVertex[corner];
    return index < set.size() ? &set[index] : nullptr;
}

void C3dAnimModelResNode::PackCorner(int frame, std::size_t face, int corner, float d, const float* diffuse,
                                     const float* ambient, int alpha) {
    const C3dTexVertex* tv = CornerTexVertex(frame, faces[face], corner);
    // A corner whose texture vertex has a nonzero colour uses about half the range. With diffuse
    // 0.5, d 0.5 and ambient 0.25 the sum is 0.5, which packs to 64 at scale 128 and to 127 at
    // scale 255.
    float scale = tv != nullptr && tv->color != 0 ? 128.0f : 255.0f;
    std::uint32_t r = Channel(std::min(1.0f, diffuse[0] * d + ambient[0]), scale);
    std::uint32_t g = Channel(std::min(1.0f, diffuse[1] * d + ambient[1]), scale);
    std::uint32_t b = Channel(std::min(1.0f, diffuse[2] * d + ambient[2]), scale);
    cornerColors[face * 3 + corner] = (static_cast<std::uint32_t>(alpha & 0xFF) << 24) | (r << 16) | (g << 8) | b;
}

// Shading 0 fills white, 1 uses one normal per face and 2 a smoothed normal per corner; other
// values fill white and report an error. The same world matrix goes to every child, so child
// vertices are not moved by a parent transform here.
void C3dAnimModelResNode::Light(const C3dMatrix& world, int frame, const C3dVector& lightDir, const float* diffuse,
                                const float* ambient, int shading, int alpha) {
    bool haveFrame = frame >= 0 && static_cast<std::size_t>(frame) < frames.size();
    // A frame outside this node's range falls back to white, but the children are still visited
    // and test the frame against their own lists.
    if (shading == 0 || (!haveFrame && (shading == 1 || shading == 2))) {
        FillWhite(alpha);
    } else if (shading == 1 || shading == 2) {
        const std::vector<C3dVector>& vertices = frames[static_cast<std::size_t>(frame)].vertices;
        m_transformed.resize(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            m_transformed[i] = world.TransformPoint(vertices[i]);
        }
        if (shading == 2) {
            // Must run after the transform, since the smoothed normals are computed from the
            // transformed vertices.
            m_normals.Compute(m_transformed.data(), m_transformed.size(), faces);
        }
        for (std::size_t f = 0; f < faces.size(); ++f) {
            const C3dFace& face = faces[f];
            // Stays zero if an index is out of range, which leaves the corner with ambient light
            // only.
            C3dVector flat{0.0f, 0.0f, 0.0f};
            if (shading == 1 && face.vertex[0] < m_transformed.size() && face.vertex[1] < m_transformed.size() &&
                face.vertex[2] < m_transformed.size()) {
                flat = FaceNormal(m_transformed[face.vertex[0]], m_transformed[face.vertex[1]],
                                  m_transformed[face.vertex[2]]);
            }
            for (int k = 0; k < 3; ++k) {
                const C3dVector& n = shading == 1 ? flat : m_normals.cornerNormals[f * 3 + k];
                // Faces turned away give a negative product; clamping it keeps them from darkening
                // the ambient part.
                float d = std::max(0.0f, n.Dot(lightDir));
                PackCorner(frame, f, k, d, diffuse, ambient, alpha);
            }
        }
    } else {
        FillWhite(alpha);
        ErrorMsg("Invalid Shade Type");
    }
    for (C3dAnimModelResNode* child : children) {
        child->Light(world, frame, lightDir, diffuse, ambient, shading, alpha);
    }
}

// ---- model

C3dAnimModelRes::C3dAnimModelRes() = default;

C3dAnimModelRes::~C3dAnimModelRes() { Reset(); }

void C3dAnimModelRes::Reset() {
    // Destroys the nodes, so pointers from FindNode do not survive a Reset or a new Load.
    m_nodes.clear();
    m_rootNames.clear();
    // These defaults also stand in for header fields that a file's version does not carry.
    m_shading = 2;
    m_frameCount = 0;
    m_headerValue = 0;
    m_headerFactor = 1.0f;
    m_headerVector.SetZero();
    m_headerLevel = 255;
}

C3dAnimModelResNode* C3dAnimModelRes::FindNode(const std::string& name) const {
    for (const std::unique_ptr<C3dAnimModelResNode>& node : m_nodes) {
        if (node->name == name) {
            return node.get();
        }
    }
    return nullptr;
}

// On failure the nodes read so far may remain, but no root name is added; the next Load or Reset
// clears them.
bool C3dAnimModelRes::Load(const char* path) {
    Reset();
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        return false;
    }
    CByteReader reader(file.GetData(), file.GetSize());
    reader.Skip(4); // the magic is not compared
    std::uint8_t major = reader.U8();
    std::uint8_t minor = reader.U8();
    // Version 1.1 has none of these fields, 1.2 has the factor and vector, and 1.3 adds the level.
    // Reading one too many would shift everything after it.
    if (major == 1 && minor >= 2) {
        reader.F32(m_headerFactor);
        ReadVector(reader, m_headerVector);
    }
    if (major == 1 && minor == 3) {
        reader.I32(m_headerLevel);
    }
    m_shading = reader.I32();
    std::int32_t frameCount = reader.I32();
    m_headerValue = reader.I32();
    reader.Skip(16);
    std::int32_t textureCount = reader.I32();
    // Signs are tested before the cast, since a negative count would become a huge unsigned one.
    // The names must fit in the remaining data before the vector is sized.
    if (!reader.Ok() || frameCount < 0 || textureCount < 0 ||
        !HasRecords(reader, static_cast<std::uint64_t>(textureCount), kNameSize)) {
        return false;
    }
    // Set before the nodes are read, because ReadNode sizes its frames from it.
    m_frameCount = frameCount;
    std::vector<std::string> textureNames(static_cast<std::size_t>(textureCount));
    for (std::string& name : textureNames) {
        reader.FixedString(name, kNameSize);
        LinkGetTexture(name.c_str()); // brings it into the texture cache
    }
    std::string mainNodeName;
    reader.FixedString(mainNodeName, kNameSize);
    std::int32_t nodeCount = reader.I32();
    if (!HasRecords(reader, nodeCount, kMinNodeSize)) {
        return false;
    }
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        if (!ReadNode(reader, textureNames)) {
            return false;
        }
    }
    // Runs after the last node, so a node may come before the parent it names.
    if (!ResolveParents()) {
        return false;
    }
    m_rootNames.push_back(mainNodeName);
    return true;
}

bool C3dAnimModelRes::ReadNode(CByteReader& reader, const std::vector<std::string>& textureNames) {
    auto node = std::make_unique<C3dAnimModelResNode>();
    // A plain back pointer, so the model has to stay at the same address while its nodes live.
    node->model = this;
    if (!ReadMarker(reader)) {
        return false;
    }
    reader.FixedString(node->name, kNameSize);
    reader.FixedString(node->parentName, kNameSize);
    std::int32_t textureCount = reader.I32();
    if (!HasRecords(reader, textureCount, 4)) {
        return false;
    }
    for (std::int32_t i = 0; i < textureCount; ++i) {
        std::int32_t index = reader.I32();
        // The file stores positions in the model's texture name list, and a bad one fails the
        // whole load.
        if (index < 0 || static_cast<std::size_t>(index) >= textureNames.size()) {
            return false;
        }
        CTexture* texture = LinkGetTexture(textureNames[static_cast<std::size_t>(index)].c_str());
        LinkLockTexture(texture);
        node->textures.push_back(texture);
    }

    std::int32_t vertexCount = reader.I32();
    // Each vertex is three floats, 12 bytes. The product is taken in 64 bits because 70,000
    // vertices by 70,000 frames, 4.9 billion, would overflow 32.
    if (!reader.Ok() || vertexCount < 0 ||
        !HasRecords(reader, static_cast<std::uint64_t>(vertexCount) * static_cast<std::uint64_t>(m_frameCount), 12)) {
        return false;
    }
    node->vertexCount = vertexCount;
    if (vertexCount > 0) {
        node->frames.resize(static_cast<std::size_t>(m_frameCount));
    }
    for (C3dAnimFrame& frame : node->frames) {
        frame.vertices.resize(static_cast<std::size_t>(vertexCount));
        for (C3dVector& v : frame.vertices) {
            ReadVector(reader, v);
        }
    }

    std::int32_t texVertexCount = reader.I32();
    node->sharedTexVertices = reader.I32();
    std::uint64_t sets = node->sharedTexVertices != 0 ? 1 : static_cast<std::uint64_t>(m_frameCount);
    if (!reader.Ok() || texVertexCount < 0 ||
        !HasRecords(reader, static_cast<std::uint64_t>(texVertexCount) * sets, 12)) {
        return false;
    }
    node->texVertexCount = texVertexCount;
    if (vertexCount == 0) {
        // Without vertices, the frames are kept only as far as texture vertices fill
        // them, so that a frame count the data does not back costs no memory.
        bool perFrame = node->sharedTexVertices == 0 && texVertexCount > 0;
        // With no per-frame texture vertices, a claimed 500 frames shrink to one, and 0 frames
        // stay 0.
        node->frames.resize(perFrame ? static_cast<std::size_t>(m_frameCount)
                                     : static_cast<std::size_t>(std::min(m_frameCount, 1)));
    }
    if (node->sharedTexVertices != 0) {
        // One set, kept in frame 0 (read past when the model has no frames).
        std::vector<C3dTexVertex> shared;
        ReadTexVertices(reader, shared, texVertexCount);
        if (!node->frames.empty()) {
            node->frames[0].texVertices = std::move(shared);
        }
    } else {
        for (C3dAnimFrame& frame : node->frames) {
            ReadTexVertices(reader, frame.texVertices, texVertexCount);
        }
    }

    std::int32_t faceCount = reader.I32();
    // A face record is 24 bytes: six 16-bit indices, texture index and padding at 2 each, then two
    // 32-bit values.
    if (!HasRecords(reader, faceCount, 24)) {
        return false;
    }
    // Three colours per face, found at face * 3 + corner; they stay 0 until Light fills them.
    node->cornerColors.assign(static_cast<std::size_t>(faceCount) * 3, 0);
    node->faces.resize(static_cast<std::size_t>(faceCount));
    for (C3dFace& face : node->faces) {
        for (std::uint16_t& v : face.vertex) {
            reader.U16(v);
        }
        for (std::uint16_t& tv : face.texVertex) {
            reader.U16(tv);
        }
        reader.U16(face.textureIndex);
        reader.U16(face.padding);
        reader.I32(face.twoSided);
        reader.I32(face.smoothGroup);
        for (int k = 0; k < 3; ++k) {
            // Lets later code index vertices without checking again. It also means a node with no
            // vertices or no texture vertices can have no faces.
            if (face.vertex[k] >= vertexCount || face.texVertex[k] >= texVertexCount) {
                return false;
            }
        }
        if (face.textureIndex >= textureCount || face.smoothGroup < 0 || face.smoothGroup >= kSmoothGroupCount) {
            return false;
        }
    }
    // The node joins the model before its closing marker is checked, so a bad marker fails the
    // load with this node already in the list.
    m_nodes.push_back(std::move(node));
    return ReadMarker(reader);
}

bool C3dAnimModelRes::ResolveParents() { return LinkNodesByParentName(m_nodes); }

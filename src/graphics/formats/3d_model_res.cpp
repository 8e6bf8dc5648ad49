/*
 * Reads .rsm model files into a tree of nodes with ready-to-draw meshes. Load checks the signature
 * and version, then walks the file strictly in order: header, texture names, nodes, main-node keys
 * in older versions, and volume boxes. ReadNode and ReadMesh fill one node at a time, and parents
 * are linked once all nodes exist. The minor version decides which fields are present, so a wrong
 * branch would shift every later read.
 */
#include "graphics/formats/3d_model_res.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "foundation/3d_matrix.h"
#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/format_utils.h"
#include "graphics/formats/texture_link.h"
#include "platform/io/byte_reader.h"
#include "world/3d_volume_box.h"

namespace {

C3dModelRes s_prototype;
CResTypeRegistration s_registration("rsm", &s_prototype);

constexpr int kNameSize = 40;
constexpr int kMatrixSize = 48;
// The smallest node record: names, counts, matrix, transform and an empty key block.
constexpr int kMinNodeSize = 2 * kNameSize + 4 + kMatrixSize + 40 + 4 + 4 + 4 + 4;

// "잘못된 포맷의 모델파일임." and "지원되지 않는 버젼입니다. 내용물이 깨져있을 수 있습니다" in
// code page 949.
constexpr const char* kBadFormatText =
    "\xC0\xDF\xB8\xF8\xB5\xC8 \xC6\xF7\xB8\xCB\xC0\xC7 \xB8\xF0\xB5\xA8\xC6\xC4\xC0\xCF\xC0\xD3.";
constexpr const char* kBadVersionText =
    "\xC1\xF6\xBF\xF8\xB5\xC7\xC1\xF6 \xBE\xCA\xB4\xC2 \xB9\xF6\xC1\xAF\xC0\xD4\xB4\xCF\xB4\xD9. "
    "\xB3\xBB\xBF\xEB\xB9\xB0\xC0\xCC \xB1\xFA\xC1\xAE\xC0\xD6\xC0\xBB \xBC\xF6 \xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9";

void ReadVector(CByteReader& reader, C3dVector& v) {
    reader.F32(v.x);
    reader.F32(v.y);
    reader.F32(v.z);
}

// True when every index of the face lies inside the node's tables and its smoothing
// group is one of the 32.
bool FaceFitsNode(const C3dFace& face, const C3dMesh& mesh, const C3dModelResNode& node) {
    for (int k = 0; k < 3; ++k) {
        if (face.vertex[k] >= mesh.vertices.size() || face.texVertex[k] >= mesh.texVertices.size()) {
            return false;
        }
    }
    return face.textureIndex < node.textures.size() && face.smoothGroup >= 0 && face.smoothGroup < kSmoothGroupCount;
}

} // namespace

// Gives back one lock per entry, matching the lock ReadNode takes before each push, so a node
// abandoned halfway is balanced too.
C3dModelResNode::~C3dModelResNode() {
    for (CTexture* texture : textures) {
        LinkReleaseTexture(texture);
    }
}

C3dModelRes::C3dModelRes() = default;

C3dModelRes::~C3dModelRes() { Reset(); }

// The name map holds plain pointers to meshes the nodes own, so both must be emptied together.
void C3dModelRes::Reset() {
    m_nodes.clear();
    m_rootNames.clear();
    m_meshByName.clear();
    m_volumeBoxes.clear();
}

// When names repeat, the first node in file order is returned, whereas m_meshByName ends up with
// the last one's mesh.
C3dModelResNode* C3dModelRes::FindNode(const char* name) const {
    for (const std::unique_ptr<C3dModelResNode>& node : m_nodes) {
        if (std::strcmp(node->name, name) == 0) {
            return node.get();
        }
    }
    return nullptr;
}

// A false return can leave nodes that were already read; they stay until the next Reset or the
// destructor.
bool C3dModelRes::Load(const char* path) {
    Reset();
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        return false;
    }
    CByteReader reader(file.GetData(), file.GetSize());
    char magic[4] = {};
    reader.Bytes(magic, sizeof(magic));
    if (std::memcmp(magic, "KWSM", 4) != 0) {
        ErrorMsg(kBadFormatText);
        return false;
    }
    std::uint8_t major = reader.U8();
    std::uint8_t minor = reader.U8();
    if (!reader.Ok()) {
        return false;
    }
    // Accepts versions 1.0 to 1.5.
    if (major != 1 || minor > 5) {
        ErrorMsg(kBadVersionText);
        return false;
    }
    m_minor = minor;
    m_animLen = reader.I32();
    m_shading = reader.I32();
    // Files before 1.4 carry no alpha byte and are taken as opaque. ReadNode copies this value, so
    // it must be set before the nodes are read.
    m_alpha = minor >= 4 ? reader.U8() : 255;
    reader.Skip(16);

    std::int32_t textureCount = reader.I32();
    // Counts come straight from the file, so each is checked against its record size before
    // storage is sized from it.
    if (!HasRecords(reader, textureCount, kNameSize)) {
        return false;
    }
    std::vector<std::string> textureNames(static_cast<std::size_t>(textureCount));
    for (std::string& name : textureNames) {
        reader.FixedString(name, kNameSize);
    }
    std::string mainNodeName;
    reader.FixedString(mainNodeName, kNameSize);

    std::int32_t nodeCount = reader.I32();
    // The minimum is 188 bytes: 80 for two names, 4 for the texture count, 48 for the matrix, 40
    // for the transform and 16 for four counts.
    if (!HasRecords(reader, nodeCount, kMinNodeSize)) {
        return false;
    }
    m_nodes.reserve(static_cast<std::size_t>(nodeCount));
    for (std::int32_t i = 0; i < nodeCount; ++i) {
        if (!ReadNode(reader, textureNames)) {
            return false;
        }
    }
    // Before 1.5, position keys follow the node list and belong to the main node alone, so that
    // node must be found by name or the load fails.
    if (minor < 5) {
        C3dModelResNode* mainNode = FindNode(mainNodeName.c_str());
        if (mainNode == nullptr || !mainNode->posKeys.Read(reader)) {
            return false;
        }
    }
    // Waits until the whole list is read, because a node may name a parent that comes later in the
    // file.
    if (!ResolveParents()) {
        return false;
    }
    m_rootNames.push_back(mainNodeName);
    if (!ReadVolumeBoxes(reader)) {
        return false;
    }
    CopyName(m_path, sizeof(m_path), path);
    return true;
}

bool C3dModelRes::ReadNode(CByteReader& reader, const std::vector<std::string>& textureNames) {
    auto node = std::make_unique<C3dModelResNode>();
    node->model = this;
    node->alpha = m_alpha;
    ReadName(reader, node->name, sizeof(node->name), kNameSize);
    ReadName(reader, node->parentName, sizeof(node->parentName), kNameSize);

    std::int32_t textureCount = reader.I32();
    if (!HasRecords(reader, textureCount, 4)) {
        return false;
    }
    node->textures.reserve(static_cast<std::size_t>(textureCount));
    for (std::int32_t i = 0; i < textureCount; ++i) {
        // Each index points into the file's texture list, while faces index the node's own list.
        // If a node lists 5 and 2, a face with textureIndex 1 uses file texture 2.
        std::int32_t index = reader.I32();
        if (index < 0 || static_cast<std::size_t>(index) >= textureNames.size()) {
            return false; // the node gives back the locks it took
        }
        CTexture* texture = LinkGetTexture(textureNames[static_cast<std::size_t>(index)].c_str());
        LinkLockTexture(texture);
        node->textures.push_back(texture);
    }

    C3dMatrix meshMatrix;
    for (auto& row : meshMatrix.m) {
        for (float& value : row) {
            reader.F32(value);
        }
    }
    ReadVector(reader, node->position);
    reader.F32(node->rotAngle);
    ReadVector(reader, node->rotAxis);
    ReadVector(reader, node->scale);

    node->mesh = std::make_unique<C3dMesh>();
    bool ok = reader.Ok() && ReadMesh(reader, *node);
    if (ok) {
        // The mesh matrix is applied to the vertices here and not kept, so this must come before
        // the normals are computed.
        for (C3dVector& v : node->mesh->vertices) {
            v = meshMatrix.TransformPoint(v);
        }
        std::vector<C3dFace>& faces = node->mesh->faces;
        // Normals are stored by face position, so sorting after ComputeNormals would pair them
        // with the wrong faces. The stable sort keeps file order among faces with the same
        // texture.
        std::stable_sort(faces.begin(), faces.end(),
                         [](const C3dFace& a, const C3dFace& b) { return a.textureIndex < b.textureIndex; });
        node->mesh->ComputeNormals();
        ok = node->rotKeys.Read(reader);
    }
    // Taken before the move empties `node`. The node joins the list even on failure, but its mesh
    // is entered by name only when everything was read.
    C3dModelResNode* added = node.get();
    m_nodes.push_back(std::move(node));
    if (ok) {
        m_meshByName[added->name] = added->mesh.get();
    }
    return ok;
}

bool C3dModelRes::ReadMesh(CByteReader& reader, C3dModelResNode& node) {
    C3dMesh& mesh = *node.mesh;
    std::int32_t vertexCount = reader.I32();
    if (!HasRecords(reader, vertexCount, 12)) {
        return false;
    }
    mesh.vertices.resize(static_cast<std::size_t>(vertexCount));
    for (C3dVector& v : mesh.vertices) {
        ReadVector(reader, v);
    }

    // Version 1.1 records are shorter: texture vertices lack the colour word (8 bytes, not 12) and
    // faces lack the smoothing group (20, not 24).
    bool oldLayout = m_minor == 1;
    std::int32_t texVertexCount = reader.I32();
    if (!HasRecords(reader, texVertexCount, oldLayout ? 8 : 12)) {
        return false;
    }
    mesh.texVertices.resize(static_cast<std::size_t>(texVertexCount));
    for (C3dTexVertex& tv : mesh.texVertices) {
        tv.color = oldLayout ? 0xFFFFFFFFu : reader.U32();
        reader.F32(tv.u);
        reader.F32(tv.v);
    }

    std::int32_t faceCount = reader.I32();
    if (!HasRecords(reader, faceCount, oldLayout ? 20 : 24)) {
        return false;
    }
    mesh.faces.reserve(static_cast<std::size_t>(faceCount));
    for (std::int32_t i = 0; i < faceCount; ++i) {
        C3dFace face{};
        for (std::uint16_t& v : face.vertex) {
            reader.U16(v);
        }
        for (std::uint16_t& tv : face.texVertex) {
            reader.U16(tv);
        }
        reader.U16(face.textureIndex);
        reader.U16(face.padding);
        reader.I32(face.twoSided);
        // Without a stored group, all faces fall into group 0 and are smoothed together.
        face.smoothGroup = oldLayout ? 0 : reader.I32();
        // A face naming something the node does not have is left out; the rest stays.
        if (FaceFitsNode(face, mesh, node)) {
            // Skipping faces means a face's index here can differ from its position in the file.
            mesh.faces.push_back(face);
        }
    }
    return reader.Ok();
}

bool C3dModelRes::ResolveParents() { return LinkNodesByParentName(m_nodes); }

bool C3dModelRes::ReadVolumeBoxes(CByteReader& reader) {
    std::int32_t boxCount = reader.I32();
    if (!reader.Ok()) {
        return false;
    }
    if (m_minor < 2) {
        return true; // older files carry the count and no boxes
    }
    // Nine floats make 36 bytes; from 1.3 on a four-byte flag follows them.
    int boxSize = m_minor == 2 ? 36 : 40;
    if (!HasRecords(reader, boxCount, boxSize)) {
        return false;
    }
    for (std::int32_t i = 0; i < boxCount; ++i) {
        auto box = std::make_unique<C3dVolumeBox>();
        float* fields[3] = {box->size, box->position, box->rotation};
        for (float* field : fields) {
            for (int axis = 0; axis < 3; ++axis) {
                reader.F32(field[axis]);
            }
        }
        if (m_minor >= 3) {
            reader.U32(box->flag);
            // A zero flag widens the box on x and z but not y: 10 x 20 x 10 becomes 13 x 20 x 13.
            // Version 1.2 boxes have no flag and keep their stored size.
            if (box->flag == 0) {
                box->size[0] += 3.0f;
                box->size[2] += 3.0f;
            }
        }
        m_volumeBoxes.push_back(std::move(box));
    }
    return reader.Ok();
}

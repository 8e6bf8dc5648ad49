/*
 * Reads layered effect animations and hands out their textures on demand. Load copies the file
 * into m_data, walks the layers once to check and measure them, then decodes their keys into the
 * single array m_keys. Layers hold pointers into both buffers, so neither may be resized until
 * Reset has cleared the layers. Textures are not touched by Load: FetchTexture gets and locks one
 * at first use, and the layer's Clear gives it back.
 */
#include "graphics/formats/ezeffect_res.h"

#include <cstring>
#include <string>

#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/format_utils.h"
#include "graphics/formats/texture_link.h"
#include "platform/io/byte_reader.h"

namespace {

CEZeffectRes s_prototype;
CResTypeRegistration s_registration("str", &s_prototype);

// Cleared name slots point at this constant, not into file data that is about to go.
const char kDefaultTexName[] = "1.bmp";

void ReadFloats(CByteReader& reader, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        reader.F32(out[i]);
    }
}

// The order of reads is the file layout: 31 fields of 4 bytes make the 124 of kKeySize. A field
// added or moved here shifts those after it.
void ReadKey(CByteReader& reader, CEZeffectKey& key) {
    reader.I32(key.frame);
    reader.I32(key.kind);
    reader.F32(key.x);
    reader.F32(key.y);
    reader.F32(key.u);
    reader.F32(key.v);
    reader.F32(key.uSize);
    reader.F32(key.vSize);
    ReadFloats(reader, key.uv2, 4);
    ReadFloats(reader, key.xOffset, 4);
    ReadFloats(reader, key.yOffset, 4);
    reader.F32(key.texIndex);
    reader.I32(key.animKind);
    reader.F32(key.animStep);
    reader.F32(key.angle);
    ReadFloats(reader, key.color, 4);
    for (std::int32_t& value : key.render) {
        reader.I32(value);
    }
}

} // namespace

void CEZeffectLayer::Clear() {
    for (CTexture*& texture : textures) {
        LinkReleaseTexture(texture);
        // Set to null so that a second Clear, such as the destructor's after Reset, does not
        // release the same lock twice.
        texture = nullptr;
    }
    texCount = 0;
    for (const char*& name : texNames) {
        name = kDefaultTexName;
    }
    keyCount = 0;
    keys = nullptr;
}

void CEZeffectRes::Reset() {
    m_headerValue1 = 0;
    m_headerValue2 = 0;
    m_layerCount = 0;
    // Layers drop their pointers into m_keys and m_data before those are emptied.
    for (CEZeffectLayer& layer : m_layers) {
        layer.Clear();
    }
    m_keys.clear();
    m_data.clear();
}

bool CEZeffectRes::Load(const char* path) {
    Reset();
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        ErrorMsg((std::string("Str::Cannot find File : ") + path).c_str());
        Reset();
        return false;
    }
    // A copy is kept because texture names point into it after the file is closed, and because
    // terminators are written into it below.
    m_data.assign(file.GetData(), file.GetData() + file.GetSize());
    file.Close();
    CByteReader reader(m_data.data(), m_data.size());
    reader.Skip(4); // any magic is accepted
    std::int32_t version = reader.I32();
    std::int32_t headerValue2 = reader.I32();
    std::int32_t headerValue1 = reader.I32();
    std::int32_t layerCount = reader.I32();
    reader.Skip(16);
    // One check covers the whole 36-byte header, before its values are used.
    if (!reader.Ok()) {
        Reset();
        return false;
    }
    if (version != kVersion) {
        ErrorMsg("LoadAniClip: Version is incorrect");
        Reset();
        return false;
    }
    // The limit guards m_layers and keyOffsets, both of kMaxLayers entries. A negative count
    // passes and ends up as no layers.
    if (layerCount > kMaxLayers) {
        Reset();
        return false;
    }
    m_headerValue1 = headerValue1;
    m_headerValue2 = headerValue2;

    // Key positions per layer, decoded once every layer has been checked.
    std::size_t keyOffsets[kMaxLayers] = {};
    std::size_t totalKeys = 0;
    for (int i = 0; i < layerCount; ++i) {
        CEZeffectLayer& layer = m_layers[i];
        std::int32_t texCount = reader.I32();
        if (!reader.Ok() || texCount > CEZeffectLayer::kMaxTextures ||
            !HasRecords(reader, texCount > 0 ? static_cast<std::uint64_t>(texCount) : 0, kNameSize)) {
            Reset();
            return false;
        }
        layer.texCount = texCount > 0 ? texCount : 0;
        for (int t = 0; t < layer.texCount; ++t) {
            char* name = m_data.data() + reader.Position();
            name[kNameSize - 1] = '\0'; // a name fills at most 127 bytes
            layer.texNames[t] = name;
            reader.Skip(kNameSize);
        }
        std::int32_t keyCount = reader.I32();
        if (!reader.Ok() || !HasRecords(reader, keyCount > 0 ? static_cast<std::uint64_t>(keyCount) : 0, kKeySize)) {
            Reset();
            return false;
        }
        layer.keyCount = keyCount > 0 ? keyCount : 0;
        keyOffsets[i] = reader.Position();
        // Keys are just measured in this pass; their position is kept for the second one.
        reader.Skip(static_cast<std::size_t>(layer.keyCount) * kKeySize);
        totalKeys += static_cast<std::size_t>(layer.keyCount);
    }
    // Sized once, before pointers into it are taken: growing it layer by layer could move the keys
    // and leave earlier layers pointing at freed memory.
    m_keys.resize(totalKeys);
    std::size_t next = 0;
    for (int i = 0; i < layerCount; ++i) {
        CEZeffectLayer& layer = m_layers[i];
        // An empty layer keeps its null keys. With counts 3, 0 and 2, the layers get m_keys[0],
        // null and m_keys[3]; an empty last layer would otherwise index past the end.
        if (layer.keyCount == 0) {
            continue;
        }
        CByteReader keys(m_data.data() + keyOffsets[i], static_cast<std::size_t>(layer.keyCount) * kKeySize);
        layer.keys = &m_keys[next];
        for (int k = 0; k < layer.keyCount; ++k) {
            ReadKey(keys, m_keys[next++]);
        }
    }
    // Set last, so GetLayer and FetchTexture see no layers until the load has succeeded.
    m_layerCount = layerCount > 0 ? layerCount : 0;
    return true;
}

const CEZeffectLayer* CEZeffectRes::GetLayer(int layer) const {
    if (layer < 0 || layer >= m_layerCount) {
        return nullptr;
    }
    return &m_layers[layer];
}

CTexture* CEZeffectRes::GetTexture(int layer, int index) { return FetchTexture(layer, index, ""); }

// The folder is joined directly to the name, so it must bring its own trailing separator. Null
// means no folder.
CTexture* CEZeffectRes::GetTextureInFolder(int layer, int index, const char* folder) {
    return FetchTexture(layer, index, folder != nullptr ? folder : "");
}

// The result stays owned by the layer: callers must not release it, and it holds until Reset or
// the next Load. Blank textures are returned without being stored or locked.
CTexture* CEZeffectRes::FetchTexture(int layer, int index, const char* folder) {
    if (layer < 0 || layer >= m_layerCount) {
        return LinkBlankTexture();
    }
    CEZeffectLayer& target = m_layers[layer];
    if (index < 0 || index >= target.texCount) {
        return LinkBlankTexture();
    }
    if (target.textures[index] != nullptr) {
        return target.textures[index];
    }
    // For example, the name "ring" without a folder becomes "effect\ring.bmp".
    std::string name = std::string("effect\\") + folder + target.texNames[index];
    if (name.find('.') == std::string::npos) {
        name += ".bmp";
    }
    CTexture* texture = LinkGetTexture(name.c_str());
    // One lock per filled slot, matching the single release in Clear; later calls return above
    // without locking again.
    LinkLockTexture(texture);
    target.textures[index] = texture;
    return texture;
}

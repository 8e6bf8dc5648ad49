/*
 * Turns an animation described in memory into the bytes of a file: a header, then for each layer
 * its texture names and its keys. Nothing in the output marks a field except its position, so the
 * order of the write calls is the format.
 */
#include "support/str_writer.h"

#include "float_writer.h"
#include "platform/io/byte_writer.h"

namespace testsupport {

namespace {

void WriteFloats(CByteWriter& out, const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        WriteF32(out, values[i]);
    }
}

// A key is 31 values of four bytes, 124 bytes in all, whatever its kind.
void WriteKey(CByteWriter& out, const StrKey& key) {
    out.I32(key.frame);
    out.I32(key.kind);
    WriteF32(out, key.x);
    WriteF32(out, key.y);
    WriteF32(out, key.u);
    WriteF32(out, key.v);
    WriteF32(out, key.uSize);
    WriteF32(out, key.vSize);
    WriteFloats(out, key.uv2, 4);
    WriteFloats(out, key.xOffset, 4);
    WriteFloats(out, key.yOffset, 4);
    WriteF32(out, key.texIndex);
    out.I32(key.animKind);
    WriteF32(out, key.animStep);
    WriteF32(out, key.angle);
    WriteFloats(out, key.color, 4);
    for (std::int32_t value : key.render) {
        out.I32(value);
    }
}

} // namespace

std::string WriteStr(const StrFile& file) {
    CByteWriter out;
    out.FixedString(file.magic, 4);
    out.I32(file.version);
    // The value numbered 2 goes out before the one numbered 1.
    out.I32(file.headerValue2);
    out.I32(file.headerValue1);
    // A count of 0 or more is written as given, even against the content: 5 with two layers writes
    // 5, then two layers.
    out.I32(file.layerCount >= 0 ? file.layerCount : static_cast<std::int32_t>(file.layers.size()));
    out.Bytes(std::string(16, '\0'));
    for (const StrLayer& layer : file.layers) {
        out.I32(layer.texCount >= 0 ? layer.texCount : static_cast<std::int32_t>(layer.textures.size()));
        for (const std::string& name : layer.textures) {
            out.FixedString(name, 128);
        }
        out.I32(static_cast<std::int32_t>(layer.keys.size()));
        for (const StrKey& key : layer.keys) {
            WriteKey(out, key);
        }
    }
    return out.Data();
}

} // namespace testsupport

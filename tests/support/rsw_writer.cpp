/*
 * Turns an RswFile into the byte string of a world file. WriteRsw emits the header from top to
 * bottom, asking RswHas before the fields that depend on the version, then the object count and
 * each object through WriteObject, and for version 2.1 a fixed-size node table at the end. Strings
 * go into slots of fixed width, so the layout depends only on the version and the object types.
 */
#include "support/rsw_writer.h"

#include "float_writer.h"
#include "platform/io/byte_writer.h"

namespace testsupport {

namespace {

void WriteFloats(CByteWriter& out, const float* values, int count) {
    for (int i = 0; i < count; ++i) {
        WriteF32(out, values[i]);
    }
}

// The type number comes first and selects the record after it. An object of another type leaves
// only that number, yet still counts in the object total.
void WriteObject(CByteWriter& out, const RswFile& file, const RswObject& object) {
    out.I32(object.type);
    switch (object.type) {
    case 1: {
        const RswModel& m = object.model;
        // From 1.3 these four fields put 52 bytes (40 + 4 + 4 + 4) ahead of the model name.
        if (RswHas(file, 3)) {
            out.FixedString(m.name, 40);
            out.I32(m.animType);
            WriteF32(out, m.animSpeed);
            out.I32(m.blockType);
        }
        out.FixedString(m.modelName, 80);
        out.FixedString(m.nodeName, 80);
        WriteFloats(out, m.position, 3);
        WriteFloats(out, m.rotation, 3);
        WriteFloats(out, m.scale, 3);
        break;
    }
    case 2: out.Bytes(std::string(108, static_cast<char>(object.lightFill))); break;
    case 3: {
        const RswSound& s = object.sound;
        out.FixedString(s.name, 80);
        out.FixedString(s.waveName, 80);
        WriteFloats(out, s.position, 3);
        WriteF32(out, s.volume);
        out.I32(s.width);
        out.I32(s.height);
        WriteF32(out, s.range);
        // Tests the major version directly, so even a 1.9 file has no period.
        if (file.major >= 2) {
            WriteF32(out, s.period);
        }
        break;
    }
    case 4: {
        const RswEffect& e = object.effect;
        out.FixedString(e.name, 80);
        WriteFloats(out, e.position, 3);
        out.I32(e.effectId);
        WriteFloats(out, e.params, 5);
        break;
    }
    default: break;
    }
}

} // namespace

// Major 2 and up has all such fields whatever its minor; 1.5 has those from 1.3, 1.4 and 1.5 but
// not 1.6; major 0 has none.
bool RswHas(const RswFile& file, int minor) { return file.major >= 2 || (file.major == 1 && file.minor >= minor); }

std::string WriteRsw(const RswFile& file) {
    CByteWriter out;
    out.FixedString(file.magic, 4);
    out.U8(file.major);
    out.U8(file.minor);
    out.FixedString(file.name, 40);
    out.FixedString(file.groundName, 40);
    if (RswHas(file, 4)) {
        out.FixedString(file.attrName, 40);
    }
    out.FixedString(file.fourthName, 40);
    if (RswHas(file, 3)) {
        WriteF32(out, file.waterLevel);
    }
    // The blocks from here to the extent follow file order, not the order of the versions that
    // introduced them: 1.8, 1.9, 1.5, 1.7, 1.6.
    if (RswHas(file, 8)) {
        out.I32(file.waterType);
        WriteF32(out, file.waveHeight);
        WriteF32(out, file.waveSpeed);
        WriteF32(out, file.wavePitch);
    }
    if (RswHas(file, 9)) {
        out.I32(file.waterAnimSpeed);
    }
    if (RswHas(file, 5)) {
        out.I32(file.lightLongitude);
        out.I32(file.lightLatitude);
        WriteFloats(out, file.diffuse, 3);
        WriteFloats(out, file.ambient, 3);
    }
    if (RswHas(file, 7)) {
        out.I32(file.unused);
    }
    if (RswHas(file, 6)) {
        for (std::int32_t limit : file.extent) {
            out.I32(limit);
        }
    }
    out.I32(static_cast<std::int32_t>(file.objects.size()));
    for (const RswObject& object : file.objects) {
        WriteObject(out, file, object);
    }
    // Only exactly 2.1 has this table. It is 16,380 floats long however many quadTree holds: a
    // shorter vector is padded and extra values are dropped.
    if (file.major == 2 && file.minor == 1) {
        for (std::size_t i = 0; i < 1365u * 12u; ++i) {
            WriteF32(out, i < file.quadTree.size() ? file.quadTree[i] : 0.0f);
        }
    }
    return out.Data();
}

} // namespace testsupport

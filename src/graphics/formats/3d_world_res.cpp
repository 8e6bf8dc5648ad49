/*
 * Parses a map's world file in one forward pass and publishes its sun colours to the shared
 * g_Weather. Load clears the old content, checks the signature and version, sets defaults, then
 * reads each setting that the file's version carries. ComputeLightDir turns the two light angles
 * into a vector, and ReadObjects hands each placed object to the reader for its type. A 2.1 file
 * ends with quadtree bounds. The format has no field tags, so each read must consume exactly its
 * field's bytes, or everything after it shifts.
 */
#include "graphics/formats/3d_world_res.h"

#include <algorithm>
#include <cstring>

#include "foundation/3d_matrix.h"
#include "foundation/error_msg.h"
#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/format_utils.h"
#include "platform/io/byte_reader.h"
#include "world/quad_tree_node.h"
#include "world/weather.h"

namespace {

// Must stay above the registration: objects in one source file are constructed in order, so the
// prototype exists before its address is handed over.
C3dWorldRes s_prototype;
CResTypeRegistration s_registration("rsw", &s_prototype);

constexpr int kNameSize = 40;
constexpr int kLongNameSize = 80;
// Counts the bytes after the type word, which ReadObjects has already consumed.
constexpr int kLightObjectSize = 108;

// These numbers are stored in the files, so they cannot be renumbered.
enum ObjectType { kModelObject = 1, kLightObject = 2, kSoundObject = 3, kEffectObject = 4 };

// Does not report failure; callers check reader.Ok() once their whole record is read.
void ReadVector(CByteReader& reader, C3dVector& v) {
    reader.F32(v.x);
    reader.F32(v.y);
    reader.F32(v.z);
}

} // namespace

C3dWorldRes::C3dWorldRes() = default;

C3dWorldRes::~C3dWorldRes() { Reset(); }

// Drops the objects and the quadtree only. Names, water, light and extent keep their values until
// Load calls SetDefaults.
void C3dWorldRes::Reset() {
    m_models.clear();
    m_effects.clear();
    m_sounds.clear();
    m_quadTree.reset();
}

// Gives a value to every setting an older file may lack, so that a reused object does not keep
// those of its previous map. A 1.4 file, for example, brings its own water level but keeps the
// 45/45 light angles and the 500-unit extent from here.
void C3dWorldRes::SetDefaults() {
    m_groundName.clear();
    m_attrName.clear();
    m_fourthName.clear();
    m_waterLevel = kDefaultWaterLevel;
    m_waterType = 0;
    m_waveHeight = 1.0f;
    m_waveSpeed = 2.0f;
    m_wavePitch = 50.0f;
    m_waterAnimSpeed = 3;
    m_lightLongitude = 45;
    m_lightLatitude = 45;
    std::fill(std::begin(m_diffuseCol), std::end(m_diffuseCol), 1.0f);
    std::fill(std::begin(m_ambientCol), std::end(m_ambientCol), 0.3f);
    const std::int32_t extent[4] = {-500, 500, -500, 500};
    std::copy(std::begin(extent), std::end(extent), m_extent);
}

bool C3dWorldRes::Load(const char* path) {
    Reset();
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        return false;
    }
    CByteReader reader(file.GetData(), file.GetSize());
    char magic[4] = {};
    reader.Bytes(magic, sizeof(magic));
    if (std::memcmp(magic, "KWSW", 4) != 0) {
        ErrorMsg("Invalid Format");
        return false;
    }
    std::uint8_t major = reader.U8();
    std::uint8_t minor = reader.U8();
    // Checked before the version test, so that a file cut off here is not reported as an
    // unsupported version.
    if (!reader.Ok()) {
        return false;
    }
    // Accepts every major 0 and 1 file plus 2.0 and 2.1; 2.2 and 3.0 are refused.
    if (!(major < 2 || (major == 2 && minor <= 1))) {
        ErrorMsg("C3dWorldRes :: Unsupported Version");
        return false;
    }
    // Must be set before the first IsAtLeast1 call, since all the version tests below read these
    // members.
    m_major = major;
    m_minor = minor;
    SetDefaults();

    reader.Skip(kNameSize);
    reader.FixedString(m_groundName, kNameSize);
    // The tests follow the order of the fields in the file, not the order of versions: a 1.3 file
    // has no attribute name here but does have the water level further down.
    if (IsAtLeast1(4)) {
        reader.FixedString(m_attrName, kNameSize);
    }
    reader.FixedString(m_fourthName, kNameSize);
    if (IsAtLeast1(3)) {
        reader.F32(m_waterLevel);
    }
    if (IsAtLeast1(8)) {
        reader.I32(m_waterType);
        reader.F32(m_waveHeight);
        reader.F32(m_waveSpeed);
        reader.F32(m_wavePitch);
    }
    if (IsAtLeast1(9)) {
        reader.I32(m_waterAnimSpeed);
    }
    if (IsAtLeast1(5)) {
        reader.I32(m_lightLongitude);
        reader.I32(m_lightLatitude);
        for (float& c : m_diffuseCol) {
            reader.F32(c);
        }
        for (float& c : m_ambientCol) {
            reader.F32(c);
        }
    }
    if (IsAtLeast1(7)) {
        reader.Skip(4);
    }
    if (IsAtLeast1(6)) {
        for (std::int32_t& limit : m_extent) {
            reader.I32(limit);
        }
    }
    // The header reads above are not checked one by one; this test covers them all before any
    // value is used.
    if (!reader.Ok()) {
        return false;
    }
    ComputeLightDir();
    if (!ReadObjects(reader)) {
        return false;
    }
    if (major == 2 && minor == 1) {
        // Tests that the file can hold the whole tree before the nodes are built.
        if (!HasRecords(reader, CQuadTreeNode::kNodeCount, CQuadTreeNode::kStoredNodeSize)) {
            return false;
        }
        m_quadTree = std::make_unique<CQuadTreeNode>();
        // Builds the nodes first, so that Read has a tree to fill with the stored bounds.
        m_quadTree->Subdivide(0);
        if (!m_quadTree->Read(reader, 0)) {
            return false;
        }
    }
    // Runs last, so a load that fails leaves g_Weather as it was.
    ApplyLight();
    return true;
}

// Rotates the up vector (0, 1, 0) by latitude about X and longitude about Y. Row 1 of the matrix
// is the image of that vector and row 3 its translation part. At latitude 0 the result stays (0,
// 1, 0) whatever the longitude.
void C3dWorldRes::ComputeLightDir() {
    C3dMatrix matrix;
    matrix.MakeRotationX(DegreesToRadians(static_cast<float>(m_lightLatitude)));
    matrix.RotateY(DegreesToRadians(static_cast<float>(m_lightLongitude)));
    m_lightDir.Set(matrix.m[1][0] + matrix.m[3][0], matrix.m[1][1] + matrix.m[3][1], matrix.m[1][2] + matrix.m[3][2]);
}

bool C3dWorldRes::ReadObjects(CByteReader& reader) {
    std::int32_t count = reader.I32();
    // Every object holds at least its type.
    if (!HasRecords(reader, count, 4)) {
        return false;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t type = reader.I32();
        bool ok = false;
        switch (type) {
        case kModelObject: ok = ReadModel(reader); break;
        // Light objects are not kept, but their bytes must be passed over to reach the next
        // object's type.
        case kLightObject: ok = reader.Skip(kLightObjectSize); break;
        case kSoundObject: ok = ReadSound(reader); break;
        case kEffectObject: ok = ReadEffect(reader); break;
        default: break; // an unknown type has no known length: the rest cannot be read
        }
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool C3dWorldRes::ReadModel(CByteReader& reader) {
    // make_unique zeroes the record, so a file before 1.3 leaves the name empty and both type
    // fields 0.
    auto model = std::make_unique<C3dWorldModelInfo>();
    model->animSpeed = 1.0f;
    if (IsAtLeast1(3)) {
        ReadName(reader, model->name, sizeof(model->name), kNameSize);
        reader.I32(model->animType);
        reader.F32(model->animSpeed);
        reader.I32(model->blockType);
    }
    ReadName(reader, model->modelName, sizeof(model->modelName), kLongNameSize);
    ReadName(reader, model->nodeName, sizeof(model->nodeName), kLongNameSize);
    ReadVector(reader, model->position);
    ReadVector(reader, model->rotation);
    ReadVector(reader, model->scale);
    if (!reader.Ok()) {
        return false;
    }
    // Written as a negated range so that NaN, which fails every comparison, is caught too. Speeds
    // of 0, -2 or 150 also become 1.
    if (!(model->animSpeed > 0.0f && model->animSpeed <= 100.0f)) {
        model->animSpeed = 1.0f;
    }
    m_models.push_back(std::move(model));
    return true;
}

bool C3dWorldRes::ReadSound(CByteReader& reader) {
    auto sound = std::make_unique<C3dWorldSoundInfo>();
    ReadName(reader, sound->name, sizeof(sound->name), kLongNameSize);
    ReadName(reader, sound->waveName, sizeof(sound->waveName), kLongNameSize);
    ReadVector(reader, sound->position);
    reader.F32(sound->volume);
    reader.I32(sound->width);
    reader.I32(sound->height);
    reader.F32(sound->range);
    // Stands for files before major version 2, whose sound records end at the range.
    sound->period = 4.0f;
    if (m_major >= 2) {
        reader.F32(sound->period);
    }
    if (!reader.Ok()) {
        return false;
    }
    m_sounds.push_back(std::move(sound));
    return true;
}

bool C3dWorldRes::ReadEffect(CByteReader& reader) {
    auto effect = std::make_unique<C3dWorldEffectInfo>();
    ReadName(reader, effect->name, sizeof(effect->name), kLongNameSize);
    ReadVector(reader, effect->position);
    reader.I32(effect->effectId);
    for (float& param : effect->params) {
        reader.F32(param);
    }
    // The record joins the list only once it has been read in full, as with models and sounds.
    if (!reader.Ok()) {
        return false;
    }
    m_effects.push_back(std::move(effect));
    return true;
}

// Changes m_ambientCol in place, so GetAmbientCol returns the brightened colour. It must run once
// per load: 0.3 becomes 0.45, and a second run would make it 0.675. The cap matters from about
// 0.67 up, where 0.8 would otherwise give 1.2.
void C3dWorldRes::ApplyLight() {
    if (!g_LightmapOn) {
        for (float& c : m_ambientCol) {
            c = std::min(c * 1.5f, 1.0f);
        }
    }
    for (int i = 0; i < 3; ++i) {
        g_Weather.light[i] = m_diffuseCol[i];
        g_Weather.lightLimit[i] = m_diffuseCol[i];
        g_Weather.ambient[i] = m_ambientCol[i];
    }
}

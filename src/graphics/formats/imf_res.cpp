/*
 * Reads per-layer drawing priorities and offsets into nested tables and answers lookups by layer,
 * action and motion. Load copies everything out of the file, so the file can be closed when it
 * returns. Lookups go through FindAction, which checks layer and action; callers check the motion
 * themselves. The three lists of an action are sized together, so the length of the priority list
 * bounds the offsets too.
 */
#include "graphics/formats/imf_res.h"

#include <algorithm>

#include "foundation/file.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/format_utils.h"
#include "platform/io/byte_reader.h"

namespace {

CImfRes s_prototype;
CResTypeRegistration s_registration("imf", &s_prototype);

constexpr float kMinVersion = 1.01f;
constexpr int kMotionSize = 12;

} // namespace

void CImfRes::Reset() { m_layers.clear(); }

bool CImfRes::Load(const char* path) {
    Reset();
    CFile file;
    if (!file.Open(path, 0, true, false)) {
        return false;
    }
    CByteReader reader(file.GetData(), file.GetSize());
    float version = reader.F32();
    // Written as a negated comparison so that a NaN version is refused as well; "version <
    // kMinVersion" would let it through.
    if (!reader.Ok() || !(version >= kMinVersion)) {
        return false;
    }
    reader.Skip(4);
    // The file gives the highest layer index, not a count: 4 means five layers and -1 means none.
    std::int32_t lastLayer = reader.I32();
    if (!reader.Ok() || lastLayer < -1) {
        return false;
    }
    // Widened before adding 1, since the largest 32-bit index would overflow.
    std::uint64_t layerCount = static_cast<std::uint64_t>(static_cast<std::int64_t>(lastLayer) + 1);
    // Each layer holds at least its action count.
    if (!HasRecords(reader, layerCount, 4)) {
        return false;
    }
    m_layers.resize(layerCount);
    for (std::vector<CImfAction>& layer : m_layers) {
        std::int32_t actionCount = reader.I32();
        if (!HasRecords(reader, actionCount, 4)) {
            // Layers read so far are dropped, so a bad count leaves an empty table rather than a
            // partial one.
            Reset();
            return false;
        }
        layer.resize(static_cast<std::size_t>(actionCount));
        for (CImfAction& action : layer) {
            std::int32_t motionCount = reader.I32();
            if (!HasRecords(reader, motionCount, kMotionSize)) {
                Reset();
                return false;
            }
            action.priority.resize(static_cast<std::size_t>(motionCount));
            action.xOffset.resize(static_cast<std::size_t>(motionCount));
            action.yOffset.resize(static_cast<std::size_t>(motionCount));
            for (std::int32_t m = 0; m < motionCount; ++m) {
                reader.I32(action.priority[m]);
                reader.I32(action.xOffset[m]);
                reader.I32(action.yOffset[m]);
            }
        }
    }
    return reader.Ok();
}

// The result points into m_layers and is valid until the next Load or Reset.
const CImfAction* CImfRes::FindAction(int layer, int action) const {
    if (layer < 0 || layer >= GetLayerCount() || action < 0) {
        return nullptr;
    }
    const std::vector<CImfAction>& actions = m_layers[static_cast<std::size_t>(layer)];
    if (static_cast<std::size_t>(action) >= actions.size()) {
        return nullptr;
    }
    return &actions[static_cast<std::size_t>(action)];
}

int CImfRes::GetLayerAtPriority(int priority, int action, int motion) const {
    // The layer numbered like the priority bounds the action and the motion.
    const CImfAction* bound = FindAction(priority, action);
    if (bound == nullptr || motion < 0 || static_cast<std::size_t>(motion) >= bound->priority.size()) {
        return -1;
    }
    for (int layer = 0; layer < GetLayerCount(); ++layer) {
        const CImfAction* entry = FindAction(layer, action);
        // Layers may have fewer actions or motions than the bounding one; those without this
        // motion are passed over.
        if (entry != nullptr && static_cast<std::size_t>(motion) < entry->priority.size() &&
            entry->priority[static_cast<std::size_t>(motion)] == priority) {
            return layer;
        }
    }
    return -1;
}

CImfRes::Offset CImfRes::GetLayerInfo(int layer, int action, int motion) const {
    const CImfAction* entry = FindAction(layer, action);
    if (entry == nullptr || motion < 0 || static_cast<std::size_t>(motion) >= entry->priority.size()) {
        return {0, 0};
    }
    return {entry->xOffset[static_cast<std::size_t>(motion)], entry->yOffset[static_cast<std::size_t>(motion)]};
}

// A stored priority of -1 cannot be told from an entry outside the table.
int CImfRes::GetPriority(int layer, int action, int motion) const {
    const CImfAction* entry = FindAction(layer, action);
    if (entry == nullptr || motion < 0 || static_cast<std::size_t>(motion) >= entry->priority.size()) {
        return -1;
    }
    return entry->priority[static_cast<std::size_t>(motion)];
}

int CImfRes::GetActionCount(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) {
        return 0;
    }
    return static_cast<int>(m_layers[static_cast<std::size_t>(layer)].size());
}

int CImfRes::GetMotionCount(int layer, int action) const {
    const CImfAction* entry = FindAction(layer, action);
    return entry != nullptr ? static_cast<int>(entry->priority.size()) : 0;
}

int CImfRes::GetMaxMotionCount(int layer) const {
    if (layer < 0 || layer >= GetLayerCount()) {
        return 0;
    }
    // Actions of one layer may differ in length: 3, 8 and 5 motions give 8. A layer without
    // actions gives 0.
    std::size_t most = 0;
    for (const CImfAction& action : m_layers[static_cast<std::size_t>(layer)]) {
        most = std::max(most, action.priority.size());
    }
    return static_cast<int>(most);
}

#include "effects/primitives/status_icon_source.h"

#include "state/status_icon_list.h"

namespace {

// The game state's list; an entry keeps its end time in its first value.
class CGameStateStatusIcons final : public IStatusIconSource {
public:
    int Count() const override { return static_cast<int>(g_statusIconList.size()); }
    StatusIconTime At(int index) const override {
        const SStatusIconEntry& entry = g_statusIconList[static_cast<std::size_t>(index)];
        return StatusIconTime{entry.statusId, static_cast<std::uint32_t>(entry.values[0])};
    }
};

const CGameStateStatusIcons g_gameStateIcons;
const IStatusIconSource* g_source = nullptr;

} // namespace

const IStatusIconSource& StatusIcons() { return g_source != nullptr ? *g_source : g_gameStateIcons; }

void SetStatusIconSource(const IStatusIconSource* source) { g_source = source; }

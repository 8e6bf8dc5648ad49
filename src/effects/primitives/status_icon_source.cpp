#include "effects/primitives/status_icon_source.h"

#include "state/status_icon_list.h"

namespace {

const CStatusIconList g_statusIcons;

} // namespace

int CStatusIconList::Count() const { return static_cast<int>(g_statusIconList.size()); }

// An entry keeps its end time in its first value.
StatusIconTime CStatusIconList::At(int index) const {
    const SStatusIconEntry& entry = g_statusIconList[static_cast<std::size_t>(index)];
    return StatusIconTime{entry.statusId, static_cast<std::uint32_t>(entry.values[0])};
}

const CStatusIconList& StatusIcons() { return g_statusIcons; }

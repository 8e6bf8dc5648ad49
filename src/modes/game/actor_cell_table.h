// The cells the standing actors occupy, by actor id, in id order. Kept in one sorted
// array whose storage is reused: actors stop and walk every tick, and a map's node per
// stop would allocate each time.
#pragma once

#include <algorithm>
#include <utility>
#include <vector>

class CActorCellTable {
public:
    using Cell = std::pair<int, int>;
    using Entry = std::pair<int, Cell>;

    // The actor's cell, added as (0, 0) when the actor has none.
    Cell& operator[](int actorId) {
        auto found = Find(actorId);
        if (!Holds(found, actorId)) {
            found = m_entries.insert(found, Entry{actorId, Cell{}});
        }
        return found->second;
    }
    void erase(int actorId) {
        const auto found = Find(actorId);
        if (Holds(found, actorId)) {
            m_entries.erase(found);
        }
    }
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    std::vector<Entry>::const_iterator begin() const { return m_entries.begin(); }
    std::vector<Entry>::const_iterator end() const { return m_entries.end(); }

private:
    static bool IdBelow(const Entry& entry, int id) { return entry.first < id; }
    // Where the actor's entry is or would go.
    std::vector<Entry>::iterator Find(int actorId) {
        return std::lower_bound(m_entries.begin(), m_entries.end(), actorId, IdBelow);
    }
    template <class It> bool Holds(It found, int actorId) const {
        return found != m_entries.end() && found->first == actorId;
    }

    std::vector<Entry> m_entries;
};

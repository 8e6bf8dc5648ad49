// The serial number every world object takes when it is made: 1 for the first object of
// the run, growing by one per object and never reset.
#pragma once

#include <cstdint>

class CGameObjectIDGenerator {
public:
    // `last` is the number handed out last (0: none yet).
    explicit CGameObjectIDGenerator(std::uint64_t last = 0) : m_counter(last) {}
    virtual ~CGameObjectIDGenerator() = default;

    std::uint64_t Next() { return ++m_counter; }

private:
    std::uint64_t m_counter;
};

extern CGameObjectIDGenerator g_gameObjectIDGenerator;

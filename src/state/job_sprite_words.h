// The constant words of the job sprite tables: per job, the body sprite word, the
// sprite word, the palette word and the weapon folder ("folder\file").
#pragma once

#include <cstdint>
#include <span>

struct SJobWordRow {
    int job;
    std::uint8_t body;
    std::uint8_t sprite;
    std::uint8_t palette;
    std::uint8_t weaponFolder;
};

// Rows sorted by job id; the bytes index GetJobWord.
std::span<const SJobWordRow> GetJobWordRows();
const char* GetJobWord(std::uint8_t index);

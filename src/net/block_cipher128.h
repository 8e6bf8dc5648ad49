// The 128-bit block cipher CRYPTON 1.0 (12 rounds, keys of 128, 192 or 256 bits) with one
// process-wide key schedule. Blocks and keys are arrays of 32-bit words; in bytes each word
// is little-endian.
#pragma once

#include <cstdint>

// Schedule layout: words 0 to 51 decrypt, words 52 to 103 encrypt.
constexpr int kBlockCipher128ScheduleWords = 104;

// Builds the S-boxes and the round tables.
void BlockCipher128InitTables();

// Key set-up; builds the tables on first use. Key lengths of 65 to 128 bits read four key
// words, 129 to 192 six, 193 to 256 eight. Any other length reads no key word and sets up the
// all-zero key (the schedule never depends on an earlier set-up). Returns the schedule.
const std::uint32_t* BlockCipher128SetKey(const std::uint32_t* key, std::uint32_t keyBits);

// One block with the schedule in force.
void BlockCipher128Encrypt(const std::uint32_t in[4], std::uint32_t out[4]);
void BlockCipher128Decrypt(const std::uint32_t in[4], std::uint32_t out[4]);

// Forgets the tables and the schedule, as at process start.
void BlockCipher128Reset();

// The archive entry cipher: DES tables, one round per ciphered block, applied to
// the whole entry (flag 2) or to its first 20 blocks (flag 4).
#pragma once

#include <cstddef>

#include "platform/win32/win_types.h"

class CTPakCipher {
public:
    static constexpr DWORD kBlockSize = 8;
    // Blocks at the head of an entry that are always run through the block decode.
    static constexpr DWORD kHeadBlocks = 20;

    CTPakCipher();

    // Builds the sixteen subkeys from an 8-byte key.
    void SetKey(const BYTE key[8]);

    // Deciphers an entry stored fully ciphered. `digits` is the number of decimal
    // digits of the entry's compressed size. Only whole blocks are deciphered; a
    // shorter tail is copied unchanged. Returns 0 when a pointer is null, else 1.
    int DecodeBlocks(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength, int digits) const;

    // Deciphers an entry whose first 20 blocks are ciphered; the rest is copied.
    int DecodeHead(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength) const;

    // The inverses of the two decodes, used to write archives.
    int EncodeBlocks(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength, int digits) const;
    int EncodeHead(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength) const;

    // The DES steps. Round combines f(R, subkey) into L, without swapping halves.
    static void InitialPermute(BYTE block[8]);
    static void FinalPermute(BYTE block[8]);
    static void Round(const BYTE subkey[8], BYTE block[8]);

    // One block through IP, one round with the sixteenth subkey and FP; it undoes itself.
    void DecodeBlock(BYTE block[8]) const;

    // The sixteen subkeys: 48 bits each, 6 in the top of each byte.
    using Subkey = BYTE[8];
    const Subkey* GetSubkeys() const { return m_subkeys; }

    // Decimal digits of a value (1 for 0) and the block cycle they give.
    static int DigitCount(DWORD value);
    static DWORD CycleForDigits(int digits);

    // The byte shuffle of fully ciphered entries and its inverse.
    static void Shuffle(BYTE block[8]);
    static void Unshuffle(BYTE block[8]);

private:
    int TransformBlocks(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength, int digits,
                        bool decode) const;
    int TransformHead(const BYTE* source, DWORD length, BYTE* destination, DWORD* outLength) const;

    BYTE m_subkeys[16][8];
};

// The cipher key of an entry from its lower-cased name.
void MakeEntryKey(const char* entryName, BYTE key[8]);

// Rijndael as its authors defined it: block and key of 16, 24 or 32 bytes each, chosen
// independently; with a 16-byte block it is AES. Failures throw std::runtime_error.
#pragma once

#include <cstdint>

class CRijndael {
public:
    enum { ECB = 0, CBC = 1, CFB = 2 };

    static constexpr int kMaxRounds = 14;
    static constexpr int kMaxBlockWords = 8;
    static constexpr int kMaxBlockSize = 32;

    CRijndael();
    virtual ~CRijndael();

    // Sets key and chain block. Throws "Empty key" for a null key, "Incorrect key length" and
    // "Incorrect block length" for sizes other than 16, 24 or 32. A null chain is all zeros.
    void SetKey(const std::uint8_t* key, const std::uint8_t* chain, int keyLength, int blockSize);

    // One block of the block size. Before SetKey they throw "Object not Initialized".
    void EncryptBlock(const std::uint8_t* in, std::uint8_t* out);
    void DecryptBlock(const std::uint8_t* in, std::uint8_t* out);

    // Whole blocks in ECB (any mode other than CBC and CFB), CBC or CFB. The chain carries
    // over between calls. A length of 0 or not a multiple of the block size throws
    // "Data not multiple of Block Size".
    void Encrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length, int mode = ECB);
    void Decrypt(const std::uint8_t* in, std::uint8_t* out, std::uint32_t length, int mode = ECB);

    // XORs block-size bytes of `other` into `block`.
    void Xor(std::uint8_t* block, const std::uint8_t* other) const;

    // The table-driven path of 16-byte blocks, and the byte-wise path of every block size.
    void EncryptBlock16(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlock16(const std::uint8_t* in, std::uint8_t* out) const;
    void EncryptBlockGeneral(const std::uint8_t* in, std::uint8_t* out) const;
    void DecryptBlockGeneral(const std::uint8_t* in, std::uint8_t* out) const;

    int GetKeyLength() const { return m_keyLength; }
    int GetBlockSize() const { return m_blockSize; }
    int GetRounds() const { return m_rounds; }

private:
    void CheckKeySet() const;
    void ExpandKey(const std::uint8_t* key);

    bool m_keySet = false;
    std::uint32_t m_Ke[kMaxRounds + 1][kMaxBlockWords] = {};
    std::uint32_t m_Kd[kMaxRounds + 1][kMaxBlockWords] = {};
    int m_keyLength = 0;
    int m_blockSize = 0;
    int m_rounds = 0;
    std::uint8_t m_chain[kMaxBlockSize] = {};
};

// The same cipher under its own name.
class CAES : public CRijndael {};

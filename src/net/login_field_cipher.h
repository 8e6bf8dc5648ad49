// Password-field ciphers of the account log-in requests, under the keys the program stores.
#pragma once

#include <cstdint>

// The CAES key (16 bytes) with its chain block (16 bytes) behind it in one array, then zeros:
// a key of up to 32 bytes and a chain of up to 32 bytes can be read from here.
const std::uint8_t* AesLoginKey();
const std::uint8_t* AesLoginChain();

// CRijndael under the 32-byte login key and chain; one block of 24 or 32 bytes.
void EncryptLoginField24(const std::uint8_t* in, std::uint8_t* out);
void EncryptLoginField32(const std::uint8_t* in, std::uint8_t* out);
void DecryptLoginField24(const std::uint8_t* in, std::uint8_t* out);
void DecryptLoginField32(const std::uint8_t* in, std::uint8_t* out);

// CAES in ECB with key and block of n bytes (16, 24 or 32; other sizes throw
// "Incorrect key length"). The key is the first n bytes of the CAES key and chain.
void AesEncryptLoginField(const std::uint8_t* in, std::uint8_t* out, int n);
void AesDecryptLoginField(const std::uint8_t* in, std::uint8_t* out, int n);

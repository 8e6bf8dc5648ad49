/*
 * Checks CMd5 against the RFC 1321 digests and against OpenSSL for random data. Data goes in
 * through Update in one or more pieces, and Final writes the 16-byte digest and leaves the object
 * ready for the next message. Several tests skip Init on purpose, because a new object must work
 * without it. Random inputs come from fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cipher_test_util.h"
#include "net/md5.h"

namespace {

using ciphertest::ToHex;

std::string Digest(const std::string& text) {
    CMd5 md5;
    md5.Init();
    md5.Update(text.data(), static_cast<int>(text.size()));
    std::uint8_t digest[16];
    md5.Final(digest);
    return ToHex(digest, 16);
}

TEST(Md5, Rfc1321TestSuite) {
    EXPECT_EQ(Digest(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Digest("a"), "0cc175b9c0f1b6a831c399e269772661");
    EXPECT_EQ(Digest("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Digest("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    EXPECT_EQ(Digest("abcdefghijklmnopqrstuvwxyz"), "c3fcd3d76192e4007dfb496cca67e13b");
    EXPECT_EQ(Digest("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
              "d174ab98d277d9f5a5611c2c9f419d9f");
    EXPECT_EQ(Digest("12345678901234567890123456789012345678901234567890123456789012345678901234567890"),
              "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(Md5, PaddingBoundariesMatchOpenSsl) {
    std::mt19937 rng(17);
    // Padding adds one marker byte and an 8-byte length. 55 bytes are the most that fit one
    // 64-byte block with it (55 + 1 + 8 = 64), and 56 already need a second block. 119 and 120 are
    // the same edge one block later, and 63 to 65 and 127 to 129 surround full blocks.
    for (int size : {55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 1000}) {
        SCOPED_TRACE(size);
        const auto data = ciphertest::RandomBytes(rng, static_cast<std::size_t>(size));
        EXPECT_EQ(Digest(std::string(data.begin(), data.end())), ToHex(ciphertest::OpenSslMd5(data)));
    }
}

TEST(Md5, PiecesOfAnySizeGiveTheSameDigest) {
    std::mt19937 rng(23);
    const auto data = ciphertest::RandomBytes(rng, 3000);
    const std::string expected = ToHex(ciphertest::OpenSslMd5(data));
    for (int trial = 0; trial < 50; ++trial) {
        CMd5 md5;
        std::size_t offset = 0;
        while (offset < data.size()) {
            // Pieces run from 0 to 149 bytes, so they include empty updates, ones that only add to
            // a partly filled block and ones that span more than a whole block.
            std::size_t piece = rng() % 150;
            // The last piece is cut to what is left, so the read never passes the end of the data.
            piece = piece > data.size() - offset ? data.size() - offset : piece;
            md5.Update(data.data() + offset, static_cast<int>(piece));
            offset += piece;
        }
        std::uint8_t digest[16];
        md5.Final(digest);
        ASSERT_EQ(ToHex(digest, 16), expected);
    }
}

// A negative length must not be turned into a huge unsigned one. The digest stays that of "abc"
// alone.
TEST(Md5, NonPositiveLengthsChangeNothing) {
    CMd5 md5;
    md5.Update("abc", 3);
    md5.Update("xyz", -1);
    md5.Update("xyz", 0);
    std::uint8_t digest[16];
    md5.Final(digest);
    EXPECT_EQ(ToHex(digest, 16), "900150983cd24fb0d6963f7d28e17f72");
}

// Final has to reset the state itself. Otherwise the second digest would still contain the first
// message, and the third would not be that of empty input.
TEST(Md5, ReuseWithoutInitStillGivesTheRightDigest) {
    CMd5 md5;
    std::uint8_t digest[16];
    md5.Update("first message", 13);
    md5.Final(digest);
    md5.Update("abc", 3); // no Init in between
    md5.Final(digest);
    EXPECT_EQ(ToHex(digest, 16), "900150983cd24fb0d6963f7d28e17f72");
    md5.Final(digest); // nothing digested since
    EXPECT_EQ(ToHex(digest, 16), "d41d8cd98f00b204e9800998ecf8427e");
}

// Transform reads the block as 32-bit words, so a block that starts 3 bytes into a buffer must
// give the same state as an aligned copy. Final makes the two states comparable as digests.
TEST(Md5, TransformAcceptsUnalignedBlocks) {
    std::mt19937 rng(29);
    auto buffer = ciphertest::RandomBytes(rng, 64 + 3);
    CMd5 aligned;
    CMd5 unaligned;
    std::uint8_t block[64];
    std::memcpy(block, buffer.data() + 3, 64);
    aligned.Transform(block);
    unaligned.Transform(buffer.data() + 3);
    std::uint8_t a[16], b[16];
    aligned.Final(a);
    unaligned.Final(b);
    EXPECT_EQ(ToHex(a, 16), ToHex(b, 16));
}

// The log-in answer: the digest of the challenge followed by the password.
TEST(Md5, ChallengeAnswerDigestsChallengeThenPassword) {
    const std::string challenge = "\x11\x22\x33\x44\x55\x66\x77\x88";
    const std::string password = "hunter2";
    CMd5 md5;
    md5.Update(challenge.data(), static_cast<int>(challenge.size()));
    md5.Update(password.data(), static_cast<int>(password.size()));
    std::uint8_t digest[16];
    md5.Final(digest);
    const std::string joined = challenge + password;
    // Two updates must equal one digest over the joined bytes, with no separator or length between
    // challenge and password.
    EXPECT_EQ(ToHex(digest, 16), ToHex(ciphertest::OpenSslMd5({joined.begin(), joined.end()})));
}

} // namespace

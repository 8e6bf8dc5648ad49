/*
 * Pins down how CNameKey hashes, normalises and orders names. The hash starts at 5381 and is
 * multiplied by 33 before each byte is added as a signed value. Set lowers the text first, so
 * spellings that differ in ASCII case become one key.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/name_key.h"

namespace {

TEST(NameKey, HashIsDjbOverSignedBytes) {
    EXPECT_EQ(CNameKey::Hash(""), 5381u);
    EXPECT_EQ(CNameKey::Hash("a"), 5381u * 33 + 97);
    EXPECT_EQ(CNameKey::Hash("ab"), (5381u * 33 + 97) * 33 + 98);
    // Bytes 0x80 and above add a negative amount.
    EXPECT_EQ(CNameKey::Hash("\xC0"), 5381u * 33 - 64);
    EXPECT_EQ(CNameKey::Hash("\xFF\x01"), (5381u * 33 - 1) * 33 + 1);
}

TEST(NameKey, SetLowerCasesAToZOnly) {
    CNameKey mixed("Data\\Sprite\\A.SPR");
    CNameKey lower("data\\sprite\\a.spr");
    EXPECT_STREQ(mixed.GetText(), "data\\sprite\\a.spr");
    EXPECT_TRUE(mixed == lower);
    EXPECT_EQ(mixed.GetHash(), CNameKey::Hash("data\\sprite\\a.spr"));

    // A trail byte in A-Z is lowered too; bytes 0x80 and above stay.
    CNameKey doubleByte("\xB0\x41\xC4Z");
    EXPECT_STREQ(doubleByte.GetText(), "\xB0\x61\xC4z");
}

TEST(NameKey, LessOrdersByHashThenText) {
    // "aa" and "b@" have the same hash: the texts decide.
    CNameKey aa("data\\aa.txt");
    CNameKey bAt("data\\b@.txt");
    ASSERT_EQ(aa.GetHash(), bAt.GetHash());
    EXPECT_FALSE(aa == bAt);
    EXPECT_TRUE(CNameKey::Less(aa, bAt));
    EXPECT_FALSE(CNameKey::Less(bAt, aa));
    EXPECT_FALSE(CNameKey::Less(aa, aa));

    CNameKey x("x");
    CNameKey y("y");
    EXPECT_EQ(CNameKey::Less(x, y), x.GetHash() < y.GetHash());
    EXPECT_NE(CNameKey::Less(x, y), CNameKey::Less(y, x));
}

TEST(NameKey, NamesUpToTheLimitFitLongerOnesAreRefused) {
    std::string longest(CNameKey::kMaxLength, 'A');
    CNameKey key;
    EXPECT_TRUE(key.Set(longest.c_str()));
    EXPECT_EQ(std::string(key.GetText()), std::string(CNameKey::kMaxLength, 'a'));

    std::string tooLong(CNameKey::kMaxLength + 1, 'a');
    EXPECT_FALSE(key.Set(tooLong.c_str()));
    // A refused name leaves an empty key, not the previous text, and the hash goes back to its
    // starting value of 5381.
    EXPECT_STREQ(key.GetText(), "");
    EXPECT_FALSE(key.Set(nullptr));
    EXPECT_EQ(key.GetHash(), 5381u);
}

} // namespace

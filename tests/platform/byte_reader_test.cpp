/*
 * Writes integers, a float and padded text, reads them back in the same order, and checks that a
 * reader that ran short refuses later reads.
 */
#include <gtest/gtest.h>

#include "float_writer.h"
#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace {

TEST(ByteReader, WriterAndReaderRoundTripLittleEndian) {
    CByteWriter w;
    w.U8(0x12);
    w.U16(0x3456);
    w.U32(0x789ABCDE);
    w.I16(-2);
    w.I32(-70000);
    WriteF32(w, 1.5f);
    w.FixedString("abc", 6);
    // The first seven bytes are the U8, U16 and U32, low byte first: 0x3456 is stored as 56 34.
    EXPECT_EQ(w.Data().substr(0, 7), std::string("\x12\x56\x34\xDE\xBC\x9A\x78", 7));

    CByteReader r(w.Data().data(), w.Size());
    EXPECT_EQ(r.U8(), 0x12);
    EXPECT_EQ(r.U16(), 0x3456);
    EXPECT_EQ(r.U32(), 0x789ABCDEu);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.I32(), -70000);
    EXPECT_EQ(r.F32(), 1.5f);
    std::string text;
    EXPECT_TRUE(r.FixedString(text, 6));
    EXPECT_EQ(text, "abc");
    EXPECT_TRUE(r.Ok());
    // The text takes its full six bytes, so 1+2+4+2+4+4+6 = 23 bytes are written and read.
    EXPECT_EQ(r.Remaining(), 0u);
}

TEST(ByteReader, RefusesToReadPastTheEndAndStaysFailed) {
    const unsigned char data[3] = {1, 2, 3};
    CByteReader r(data, sizeof(data));
    std::uint32_t big = 77;
    EXPECT_FALSE(r.U32(big));
    EXPECT_EQ(big, 77u); // untouched
    EXPECT_FALSE(r.Ok());
    std::uint8_t small = 0;
    EXPECT_FALSE(r.U8(small)); // a failed reader stays failed
    CByteReader s(data, sizeof(data));
    EXPECT_FALSE(s.Skip(4));
    CByteReader t(data, sizeof(data));
    EXPECT_FALSE(t.Seek(4));
    // Position 3 is the end itself, which may be sought; 4 is past it.
    EXPECT_TRUE(CByteReader(data, 3).Seek(3));
}

} // namespace

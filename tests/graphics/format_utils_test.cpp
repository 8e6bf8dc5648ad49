// The record-count check the resource readers share, for unsigned and signed counts.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "graphics/formats/format_utils.h"
#include "platform/io/byte_reader.h"

namespace {

TEST(FormatUtils, RecordCountsMustFitTheBytesLeft) {
    // Twelve bytes hold exactly 3 records of 4 bytes. A fourth would need 16.
    const std::vector<std::uint8_t> bytes(12, 0);
    struct Case {
        const char* what;
        std::uint64_t count;
        std::uint64_t recordSize;
        bool fits;
    };
    const Case cases[] = {
        {"exactly the rest", 3, 4, true},
        {"fewer records", 2, 4, true},
        {"no records", 0, 4, true},
        {"one record too many", 4, 4, false},
        {"a byte size that overflows", std::numeric_limits<std::uint64_t>::max() / 2, 4, false},
    };
    for (const Case& c : cases) {
        // Each case needs a new reader, because a refused count leaves the reader failed and would
        // spoil the next case.
        CByteReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(HasRecords(reader, c.count, c.recordSize), c.fits) << c.what;
        EXPECT_EQ(reader.Ok(), c.fits) << c.what; // a refused count fails the reader
    }
}

TEST(FormatUtils, SignedCountsMustNotBeNegative) {
    const std::vector<std::uint8_t> bytes(8, 0);
    struct Case {
        std::int32_t count;
        bool fits;
    };
    // Eight bytes hold 2 records of 4 bytes, so 3 is too many. A negative count is refused as such
    // and is not taken as a huge unsigned one.
    const Case cases[] = {
        {2, true}, {0, true}, {3, false}, {-1, false}, {std::numeric_limits<std::int32_t>::min(), false}};
    for (const Case& c : cases) {
        CByteReader reader(bytes.data(), bytes.size());
        EXPECT_EQ(HasRecords(reader, c.count, 4), c.fits) << c.count;
    }
}

TEST(FormatUtils, AFailedReaderHasNoRecords) {
    const std::vector<std::uint8_t> bytes(8, 0);
    CByteReader reader(bytes.data(), bytes.size());
    // Skipping 9 of 8 bytes fails the reader. After that even a count of zero is refused, though
    // it needs no bytes, so a caller can rely on this one check.
    reader.Skip(9);
    ASSERT_FALSE(reader.Ok());
    EXPECT_FALSE(HasRecords(reader, std::int32_t{0}, 4));
    EXPECT_FALSE(HasRecords(reader, std::uint64_t{0}, 4));
}

} // namespace

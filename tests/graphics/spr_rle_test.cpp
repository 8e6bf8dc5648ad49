// Run-length coding of palette images: the decoder's rule, streams made to fit their
// image, the encoder's runs of at most 255, and point-sampled halving.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/formats/spr_rle.h"

namespace {

using Bytes = std::vector<BYTE>;

// Checks the run-length coder for palette pixels, in which a 0 byte is followed by the length of a
// run of zeros and other bytes stand for themselves. Decoding, checking, fitting, encoding and the
// cursor are held against one another, over fixed tables and over random input with fixed seeds.
// Decode fills its buffer with 0xEE before the call, so a pixel the decoder leaves unwritten fails
// the comparison.
Bytes Decode(const Bytes& stream, std::size_t count, bool* ok) {
    Bytes out(count, 0xEE);
    *ok = DecodeSprRle(stream.data(), stream.size(), out.data(), count);
    return out;
}

TEST(SprRle, DecodesTheRunRule) {
    struct Case {
        Bytes stream;
        Bytes pixels;
    };
    // In the first case 5 stands for itself, 0 and 3 give three zeros, and 7 ends the image, so
    // four bytes fill five pixels. For a true result the stream has to end exactly at the last
    // pixel.
    const Case cases[] = {
        {{5, 0, 3, 7}, {5, 0, 0, 0, 7}},
        {{0, 0}, {0}}, // a zero count stands for one pixel
        {{0, 1, 9}, {0, 9}},
        {{0, 3}, {0, 0, 0}},
        {{1, 2, 3}, {1, 2, 3}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        EXPECT_EQ(Decode(c.stream, c.pixels.size(), &ok), c.pixels);
        EXPECT_TRUE(ok);
        EXPECT_TRUE(CheckSprRle(c.stream.data(), c.stream.size(), c.pixels.size()));
    }
}

TEST(SprRle, ARunCarriesFromOneRowIntoTheNext) {
    // A 3 x 2 image: 4, then a run of four zeros over the row end, then 6.
    bool ok = false;
    EXPECT_EQ(Decode({4, 0, 4, 6}, 6, &ok), (Bytes{4, 0, 0, 0, 0, 6}));
    EXPECT_TRUE(ok);
    EXPECT_EQ(EncodeSprRle(Bytes{4, 0, 0, 0, 0, 6}.data(), 6), (Bytes{4, 0, 4, 6}));
}

TEST(SprRle, StreamsThatDoNotFillTheImageAreMadeToFitIt) {
    struct Case {
        const char* what;
        Bytes stream;
        Bytes pixels; // missing pixels are 0, what passes the image is cut
    };
    // A zero that ends the stream gives one pixel but still counts as a misfit, even where the
    // pixel count comes out right, as for 1, 0 in two pixels.
    const Case cases[] = {
        {"ends early", {1, 2}, {1, 2, 0}},
        {"empty", {}, {0, 0}},
        {"run past the end", {1, 0, 5}, {1, 0, 0, 0}},
        {"bytes left over", {1, 2, 3, 4}, {1, 2, 3}},
        {"zero without its count", {1, 0}, {1, 0}},
        {"zero without its count, short", {1, 0}, {1, 0, 0}},
        {"zero count past the end", {7, 0, 0}, {7}},
        {"a run ends early", {0, 3}, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool ok = true;
        EXPECT_EQ(Decode(c.stream, c.pixels.size(), &ok), c.pixels); // every pixel written
        EXPECT_FALSE(ok);
        EXPECT_FALSE(CheckSprRle(c.stream.data(), c.stream.size(), c.pixels.size()));
        // Fitting gives what encoding the repaired pixels would give, and its result passes the
        // strict check that the input failed.
        const Bytes fitted = FitSprRle(c.stream.data(), c.stream.size(), c.pixels.size());
        EXPECT_EQ(fitted, EncodeSprRle(c.pixels.data(), c.pixels.size()));
        EXPECT_TRUE(CheckSprRle(fitted.data(), fitted.size(), c.pixels.size()));
    }
}

TEST(SprRle, FittingAgreesWithDecodingAndEncodingOnRandomStreams) {
    std::mt19937 random(23);
    for (int round = 0; round < 400; ++round) {
        Bytes stream(random() % 40);
        for (BYTE& b : stream) {
            const unsigned kind = random() % 4;
            // About a quarter of the bytes are forced to 0 and half lie from 1 to 3, which makes
            // runs frequent. Up to 39 bytes against up to 699 pixels gives streams that end early
            // as well as streams that overrun.
            b = kind == 0 ? 0 : kind == 1 ? static_cast<BYTE>(random() % 256) : static_cast<BYTE>(1 + random() % 3);
        }
        const std::size_t count = random() % 700;
        bool ok = false;
        const Bytes pixels = Decode(stream, count, &ok);
        EXPECT_EQ(ok, CheckSprRle(stream.data(), stream.size(), count));
        EXPECT_EQ(FitSprRle(stream.data(), stream.size(), count), EncodeSprRle(pixels.data(), pixels.size()))
            << "round " << round;
    }
}

TEST(SprRle, FittingAVastImageWritesRunsWithoutHoldingTheImage) {
    const std::size_t count = 10'000'000;
    const Bytes stream = {5};
    const Bytes fitted = FitSprRle(stream.data(), stream.size(), count);
    Bytes pixels(count, 0);
    pixels[0] = 5;
    EXPECT_EQ(fitted, EncodeSprRle(pixels.data(), pixels.size()));
    // One pixel is 5 and 9999999 are zeros, which take 39216 runs of two bytes: 78433 bytes in
    // all, below the limit of 100000.
    EXPECT_LT(fitted.size(), count / 100);
    // A stream of 65535 bytes holds at most 32767 pairs, each worth 255 zeros, and one more byte
    // worth one pixel.
    EXPECT_EQ(kMaxSprRlePixels, 32767u * 255u + 1u);
}

TEST(SprRle, EncodesRunsOfAtMost255) {
    Bytes zeros4(4, 0);
    EXPECT_EQ(EncodeSprRle(zeros4.data(), zeros4.size()), (Bytes{0, 4}));
    Bytes zeros300(300, 0);
    // A count is one byte, so 300 zeros split into 255 + 45. Exactly 255 must not leave an empty
    // run behind, as a count of 0 would decode to one more pixel.
    EXPECT_EQ(EncodeSprRle(zeros300.data(), zeros300.size()), (Bytes{0, 255, 0, 45}));
    Bytes zeros255(255, 0);
    EXPECT_EQ(EncodeSprRle(zeros255.data(), zeros255.size()), (Bytes{0, 255}));
    Bytes mixed = {0, 3, 0, 0, 8};
    EXPECT_EQ(EncodeSprRle(mixed.data(), mixed.size()), (Bytes{0, 1, 3, 0, 2, 8}));
    EXPECT_TRUE(EncodeSprRle(nullptr, 0).empty());
}

TEST(SprRle, RandomImagesRoundTripEvenPast65535EncodedBytes) {
    std::mt19937 random(7);
    for (std::size_t count : {std::size_t{1}, std::size_t{97}, std::size_t{5000}, std::size_t{300 * 300}}) {
        Bytes pixels(count);
        for (BYTE& b : pixels) {
            b = random() % 3 == 0 ? 0 : static_cast<BYTE>(random() % 256);
        }
        Bytes stream = EncodeSprRle(pixels.data(), pixels.size());
        if (count == 300 * 300) {
            EXPECT_GT(stream.size(), 65535u); // the whole stream is kept
        }
        bool ok = false;
        EXPECT_EQ(Decode(stream, count, &ok), pixels);
        EXPECT_TRUE(ok);
    }
}

TEST(SprRle, TheCursorReadsPixelsAndSkipsAcrossRuns) {
    struct Case {
        const char* what;
        Bytes stream;
        std::int64_t skip;
        Bytes next; // the pixels read after the skip
    };
    // In the third case 5 and one zero are skipped, so two zeros of the run are left before 7. The
    // cursor is given no pixel count and returns zeros past the end, so its caller must stop by
    // the image size.
    const Case cases[] = {
        {"plain reading", {5, 0, 3, 7}, 0, {5, 0, 0, 0, 7}},
        {"a zero count stands for one", {0, 0, 9}, 0, {0, 9}},
        {"skip into a run", {5, 0, 3, 7}, 2, {0, 0, 7}},
        {"skip over a whole run", {5, 0, 3, 7}, 4, {7}},
        {"skip a run and a pixel", {0, 2, 8, 9}, 3, {9}},
        {"the end gives zeros", {4}, 0, {4, 0, 0}},
        {"a zero without its count stands for one", {3, 0}, 0, {3, 0, 0}},
        {"skip past the end", {1, 2}, 10, {0, 0}},
        {"empty stream", {}, 0, {0}},
    };
    for (const Case& c : cases) {
        CSprRleCursor cursor(c.stream.data(), c.stream.size());
        for (int i = 0; i < c.skip; ++i) {
            cursor.Next();
        }
        Bytes read;
        for (std::size_t i = 0; i < c.next.size(); ++i) {
            read.push_back(cursor.Next());
        }
        EXPECT_EQ(read, c.next) << c.what;
    }
}

TEST(SprRle, TheCursorAgreesWithTheDecoder) {
    std::mt19937 random(11);
    Bytes pixels(2000);
    for (BYTE& b : pixels) {
        b = random() % 2 == 0 ? 0 : static_cast<BYTE>(random() % 256);
    }
    const Bytes stream = EncodeSprRle(pixels.data(), pixels.size());
    for (std::int64_t skip : {0, 1, 37, 999, 1999}) {
        CSprRleCursor cursor(stream.data(), stream.size());
        for (std::int64_t i = 0; i < skip; ++i) {
            cursor.Next();
        }
        for (std::size_t i = static_cast<std::size_t>(skip); i < pixels.size(); ++i) {
            ASSERT_EQ(cursor.Next(), pixels[i]) << "skip " << skip << " pixel " << i;
        }
    }
}

TEST(SprRle, HalvingSamplesEvenRowsAndColumns) {
    const Bytes image3x3 = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    int w = 0;
    int h = 0;
    EXPECT_EQ(HalveSprImage(image3x3.data(), 3, 3, true, true, &w, &h), (Bytes{1}));
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 1);

    // 5 x 3: width halves to 2 (columns 0 and 2), height stays or halves to 1.
    Bytes image5x3(15);
    for (int i = 0; i < 15; ++i) {
        image5x3[static_cast<std::size_t>(i)] = static_cast<BYTE>(i + 1);
    }
    // A width of 5 / 2 = 2 keeps columns 0 and 2 of each row; the last column falls away although
    // its index, 4, is even.
    EXPECT_EQ(HalveSprImage(image5x3.data(), 5, 3, true, false, &w, &h), (Bytes{1, 3, 6, 8, 11, 13}));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(HalveSprImage(image5x3.data(), 5, 3, false, true, &w, &h), (Bytes{1, 2, 3, 4, 5}));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 1);
    // Since 1 / 2 is 0, a 1 x 1 image halves to nothing.
    EXPECT_TRUE(HalveSprImage(image5x3.data(), 1, 1, true, true, &w, &h).empty());
    EXPECT_EQ(w, 0);
}

} // namespace

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

#include "net/packet_queue.h"

namespace {

std::string Bytes(std::size_t count, char first) {
    std::string s(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        s[i] = static_cast<char>(first + static_cast<char>(i));
    }
    return s;
}

std::string ReadAll(CPacketQueue& queue) {
    std::string out(static_cast<std::size_t>(queue.GetSize()), '\0');
    EXPECT_TRUE(queue.Read(queue.GetSize(), out.data()));
    return out;
}

TEST(PacketQueue, InitSizesTheStorageAndDropsUnreadBytes) {
    CPacketQueue queue;
    queue.Init(16);
    EXPECT_EQ(queue.GetCapacity(), 16u);
    EXPECT_TRUE(queue.Write(5, "hello"));
    queue.Init(40960);
    EXPECT_EQ(queue.GetSize(), 0);
    EXPECT_EQ(queue.GetCapacity(), 40960u);
    queue.Init(8);
    EXPECT_EQ(queue.GetCapacity(), 8u);
}

TEST(PacketQueue, TakingMoreThanIsUnreadChangesNothing) {
    CPacketQueue queue;
    queue.Init(16);
    queue.Write(4, "abcd");
    char out[8] = {'x', 'x', 'x', 'x', 'x', 'x', 'x', 'x'};
    EXPECT_FALSE(queue.Read(5, out));
    EXPECT_FALSE(queue.Peek(5, out));
    EXPECT_FALSE(queue.Skip(5));
    EXPECT_EQ(std::string(out, 8), "xxxxxxxx");
    EXPECT_EQ(queue.GetSize(), 4);
    // A request for nothing succeeds and changes nothing.
    EXPECT_TRUE(queue.Read(0, out));
    EXPECT_TRUE(queue.Peek(0, out));
    EXPECT_TRUE(queue.Skip(0));
    EXPECT_EQ(queue.GetSize(), 4);
    EXPECT_TRUE(queue.Peek(4, out));
    EXPECT_EQ(std::string(out, 4), "abcd");
    EXPECT_EQ(queue.GetSize(), 4);
}

TEST(PacketQueue, NegativeLengthsAreRefused) {
    CPacketQueue queue;
    queue.Init(16);
    queue.Write(4, "abcd");
    char out[4] = {};
    EXPECT_FALSE(queue.Write(-1, "zz"));
    EXPECT_FALSE(queue.Read(-1, out));
    EXPECT_FALSE(queue.Peek(-4, out));
    EXPECT_FALSE(queue.Skip(-2));
    queue.Prepend(-3, "zz");
    queue.Init(-5);
    EXPECT_EQ(queue.GetSize(), 4);
    EXPECT_EQ(queue.GetCapacity(), 16u);
    EXPECT_EQ(ReadAll(queue), "abcd");
}

TEST(PacketQueue, AppendThatExactlyFillsDoesNotCompact) {
    CPacketQueue queue;
    queue.Init(8);
    queue.Write(3, "abc");
    queue.Skip(2);
    const std::uint8_t* before = queue.GetReadPointer();
    EXPECT_TRUE(queue.Write(5, "defgh")); // write position 3 + 5 == 8
    EXPECT_EQ(queue.GetReadPointer(), before);
    EXPECT_EQ(queue.GetCapacity(), 8u);
    EXPECT_EQ(ReadAll(queue), "cdefgh");
}

TEST(PacketQueue, AppendThatFitsAfterCompactionKeepsTheStorage) {
    CPacketQueue queue;
    queue.Init(8);
    queue.Write(6, "abcdef");
    queue.Skip(4);
    const std::uint8_t* start = queue.GetReadPointer() - 4;
    EXPECT_TRUE(queue.Write(5, "ghijk")); // 6 + 5 > 8, but 2 + 5 <= 8
    EXPECT_EQ(queue.GetCapacity(), 8u);
    EXPECT_EQ(queue.GetReadPointer(), start); // unread bytes now start at offset 0
    EXPECT_EQ(ReadAll(queue), "efghijk");
}

TEST(PacketQueue, GrowsByDoublingUntilEverythingFits) {
    CPacketQueue queue;
    queue.Init(4);
    queue.Write(3, "abc");
    const std::string big = Bytes(20, 'A'); // 3 + 20 > 16, fits in 32
    EXPECT_TRUE(queue.Write(static_cast<int>(big.size()), big.data()));
    EXPECT_EQ(queue.GetCapacity(), 32u);
    EXPECT_EQ(ReadAll(queue), "abc" + big);
}

TEST(PacketQueue, GrowthFromEmptyStorageTerminates) {
    CPacketQueue queue; // never initialised: no storage at all
    EXPECT_EQ(queue.GetCapacity(), 0u);
    EXPECT_TRUE(queue.Write(5, "hello"));
    EXPECT_GE(queue.GetCapacity(), 5u);
    queue.Init(0);
    EXPECT_TRUE(queue.Write(1, "x"));
    EXPECT_TRUE(queue.Write(3, "yzw"));
    EXPECT_EQ(ReadAll(queue), "xyzw");
}

TEST(PacketQueue, PrependPutsBytesBeforeTheUnreadOnes) {
    CPacketQueue queue;
    queue.Init(16);
    queue.Write(6, "abcdef");
    queue.Skip(2);
    queue.Prepend(3, "XYZ");
    EXPECT_EQ(queue.GetSize(), 7);
    EXPECT_EQ(queue.GetCapacity(), 7u); // exactly the bytes it holds
    EXPECT_TRUE(queue.Write(2, "gh"));  // and appending after it still works
    EXPECT_EQ(ReadAll(queue), "XYZcdefgh");
}

// Random operations against std::deque, across many compactions and growths.
TEST(PacketQueue, MatchesADequeOnRandomOperations) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 20; ++round) {
        CPacketQueue queue;
        queue.Init(static_cast<int>(rng() % 64));
        std::deque<char> model;
        char next = 0;
        for (int op = 0; op < 2000; ++op) {
            const int kind = static_cast<int>(rng() % 10);
            const int length = static_cast<int>(rng() % 90) - 5; // includes negative lengths
            std::vector<char> buffer(static_cast<std::size_t>(length > 0 ? length : 1), '?');
            if (kind < 4) {
                for (int i = 0; i < length; ++i) {
                    buffer[static_cast<std::size_t>(i)] = next++;
                }
                const bool ok = queue.Write(length, buffer.data());
                ASSERT_EQ(ok, length >= 0);
                if (ok) {
                    model.insert(model.end(), buffer.begin(), buffer.begin() + length);
                }
            } else if (kind < 6) {
                const bool expect = length >= 0 && static_cast<std::size_t>(length) <= model.size();
                ASSERT_EQ(queue.Read(length, buffer.data()), expect);
                if (expect) {
                    ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + length, model.begin()));
                    model.erase(model.begin(), model.begin() + length);
                }
            } else if (kind < 7) {
                const bool expect = length >= 0 && static_cast<std::size_t>(length) <= model.size();
                ASSERT_EQ(queue.Peek(length, buffer.data()), expect);
                if (expect) {
                    ASSERT_TRUE(std::equal(buffer.begin(), buffer.begin() + length, model.begin()));
                }
            } else if (kind < 8) {
                const bool expect = length >= 0 && static_cast<std::size_t>(length) <= model.size();
                ASSERT_EQ(queue.Skip(length), expect);
                if (expect) {
                    model.erase(model.begin(), model.begin() + length);
                }
            } else if (kind < 9 && length > 0) {
                for (int i = 0; i < length; ++i) {
                    buffer[static_cast<std::size_t>(i)] = next++;
                }
                queue.Prepend(length, buffer.data());
                model.insert(model.begin(), buffer.begin(), buffer.begin() + length);
            } else if (length > 60) {
                queue.Init(length);
                model.clear();
            }
            ASSERT_EQ(static_cast<std::size_t>(queue.GetSize()), model.size());
            ASSERT_LE(static_cast<std::size_t>(queue.GetSize()), queue.GetCapacity());
        }
        std::string rest = ReadAll(queue);
        ASSERT_TRUE(std::equal(rest.begin(), rest.end(), model.begin(), model.end()));
    }
}

} // namespace

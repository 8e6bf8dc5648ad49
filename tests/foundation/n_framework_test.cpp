/*
 * Tests the small foundation helpers: text formatters with reusable buffers, IP address parsing
 * and classification, a scoped holder of a critical section, and an owner of a Lua state. Most
 * checks compare results with fixed text or numbers. Those about threads start a second thread and
 * join it before looking at what it found, so the assertions run on the main thread. The address
 * tests build their values through NIPAddr, which makes its parser a base for the later range and
 * choice tests.
 */
#include <gtest/gtest.h>

#include <lua.hpp>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/n_ip_addr.h"
#include "foundation/n_lua_state.h"
#include "foundation/n_sync_object.h"
#include "foundation/n_temp_string.h"

namespace {

TEST(FormatTempString, SameThreadReusesOneBuffer) {
    // The pointer refers to a buffer that the next call on the same thread overwrites, so callers
    // must copy the text if they need it for longer.
    const char* first = FormatTempString("%s-%d", "first", 1);
    EXPECT_STREQ(first, "first-1");
    const char* second = FormatTempString("%s", "second");
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "second");
}

TEST(FormatTempString, EachThreadHasItsOwnBuffer) {
    const char* mine = FormatTempString("main %d", 1);
    const char* theirs = nullptr;
    std::string theirText;
    std::thread other([&] {
        theirs = FormatTempString("other %d", 2);
        // The buffer belongs to the other thread, so its text is copied before that thread ends.
        // After the join the pointer is only compared.
        theirText = theirs;
    });
    other.join();
    EXPECT_NE(mine, theirs);
    EXPECT_STREQ(mine, "main 1");
    EXPECT_EQ(theirText, "other 2");
}

TEST(FormatTempString, LongOutputIsCutTo2047Characters) {
    std::string longText(5000, 'z');
    const char* text = FormatTempString("%s", longText.c_str());
    EXPECT_EQ(std::strlen(text), 2047u);
}

// Three results are held at once here, which works because the formatters don't write into each
// other's buffer.
TEST(FormatTempString, SiblingFormattersHaveTheirOwnBuffers) {
    const char* temp = FormatTempString("temp");
    const char* where = FormatErrorLocation({42, "src\\game.cpp", "failed"});
    const char* address = FormatIPAddress(NIPAddr("10.1.2.3"));
    EXPECT_STREQ(temp, "temp");
    EXPECT_STREQ(where, "failed\nsrc\\game.cpp(42)");
    EXPECT_STREQ(address, "10.1.2.3");
    // Null file and message are printed as empty text, which leaves the line break and the line
    // number.
    EXPECT_STREQ(FormatErrorLocation({1, nullptr, nullptr}), "\n(1)");
}

struct AddressCase {
    const char* text;
    const char* dotted; // null: invalid
};

// The last part fills the bytes that remain: in "10.1.258", 258 = 1 * 256 + 2 gives 10.1.1.2. A
// prefix 0x means hexadecimal and a leading 0 octal, so "012" is 10 and "09" is refused.
TEST(NIPAddr, ReadsTextsAsInetAddrDoes) {
    const AddressCase cases[] = {
        {"127.0.0.1", "127.0.0.1"}, {"192.168.1.20", "192.168.1.20"},
        {"0x7f.1", "127.0.0.1"},    {"10.1", "10.0.0.1"},
        {"10.1.258", "10.1.1.2"},   {"3232235777", "192.168.1.1"},
        {"012.0.0.1", "10.0.0.1"},  {"255.255.255.255", "255.255.255.255"},
        {"256.0.0.1", nullptr},     {"1.2.3.4.5", nullptr},
        {"a.b.c.d", nullptr},       {"", nullptr},
        {"1..2", nullptr},          {"1.2.3.4x", nullptr},
        {"09.1.1.1", nullptr},
    };
    for (const AddressCase& c : cases) {
        NIPAddr address(c.text);
        if (c.dotted == nullptr) {
            EXPECT_EQ(address.GetAddress(), 0xFFFFFFFFu) << c.text;
        } else {
            EXPECT_STREQ(address.ToString(), c.dotted) << c.text;
        }
    }
}

TEST(NIPAddr, KeepsNetworkByteOrder) {
    NIPAddr address;
    EXPECT_EQ(address.GetAddress(), 0u);
    EXPECT_STREQ(address.ToString(), "0.0.0.0");
    address.SetText("1.2.3.4");
    unsigned char bytes[4];
    std::uint32_t value = address.GetAddress();
    std::memcpy(bytes, &value, 4);
    // The first part of the address lies at the lowest memory address, whatever the byte order of
    // the host.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[3], 4);
    address.SetAddress(value);
    EXPECT_STREQ(NIPAddr(value).ToString(), "1.2.3.4");
}

// Each range is tested at its first and last address and just outside both. Only the text of a
// case is read here, so the null in the second field does not mean invalid.
TEST(IsPrivateAddress, BoundsOfThePrivateRanges) {
    const AddressCase inside[] = {{"10.0.0.0", nullptr},    {"10.255.255.255", nullptr},
                                  {"172.16.0.0", nullptr},  {"172.31.255.255", nullptr},
                                  {"192.168.0.0", nullptr}, {"192.168.255.255", nullptr}};
    const AddressCase outside[] = {
        {"9.255.255.255", nullptr},   {"11.0.0.0", nullptr},    {"172.15.255.255", nullptr}, {"172.32.0.0", nullptr},
        {"192.167.255.255", nullptr}, {"192.169.0.0", nullptr}, {"127.0.0.1", nullptr}};
    for (const AddressCase& c : inside) {
        EXPECT_TRUE(IsPrivateAddress(NIPAddr(c.text).GetAddress())) << c.text;
    }
    for (const AddressCase& c : outside) {
        EXPECT_FALSE(IsPrivateAddress(NIPAddr(c.text).GetAddress())) << c.text;
    }
}

// Mode 0 takes the first private address in list order and mode 1 the first that is not private.
// Other modes, and lists without a match, give 0.
TEST(GetLocalAddress, PicksTheFirstAddressOfTheModeFromTheList) {
    auto address = [](const char* text) { return NIPAddr(text).GetAddress(); };
    const std::uint32_t home = address("192.168.0.7");
    const std::uint32_t office = address("10.1.2.3");
    const std::uint32_t loopback = address("127.0.0.1");
    const std::uint32_t outside = address("203.0.113.9");
    const std::uint32_t edge = address("172.32.0.1"); // just past 172.16.0.0/12
    struct Case {
        std::vector<std::uint32_t> list;
        std::uint8_t mode;
        std::uint32_t expected;
    } cases[] = {
        {{home, office, outside}, 0, home},
        {{outside, office, home}, 0, office},
        {{home, outside, edge}, 1, outside},
        {{loopback, home}, 1, loopback}, // loopback is not a private range
        {{edge, home}, 1, edge},
        {{home, office}, 1, 0},
        {{outside, loopback}, 0, 0},
        {{}, 0, 0},
        {{}, 1, 0},
        {{home, outside}, 2, 0},
        {{home, outside}, 255, 0},
    };
    for (const Case& c : cases) {
        std::string list;
        for (std::uint32_t a : c.list) {
            // ToString returns a reused buffer, so it is turned into a string at once.
            list += std::string(NIPAddr(a).ToString()) + " ";
        }
        EXPECT_EQ(ChooseLocalAddress(c.list, c.mode), c.expected) << "mode " << int(c.mode) << " of " << list;
    }
}

TEST(GetLocalAddress, TheHostsOwnAddressesKeepTheModeOrGiveNone) {
    // A minimal machine may have no address for its name: 0 is then the answer.
    EXPECT_EQ(GetLocalAddress(2), 0u);
    const std::uint32_t privateOne = GetLocalAddress(0);
    const std::uint32_t publicOne = GetLocalAddress(1);
    if (privateOne != 0) {
        EXPECT_TRUE(IsPrivateAddress(privateOne));
    }
    if (publicOne != 0) {
        EXPECT_FALSE(IsPrivateAddress(publicOne));
    }
}

TEST(NSyncObject, HoldsTheSectionForItsLifetime) {
    CRITICAL_SECTION section;
    InitializeCriticalSection(&section);
    std::atomic<bool> otherGotIt{false};
    {
        NSyncObject hold(section);
        // A critical section lets its owner enter again, so only an attempt from another thread
        // can show that it is held.
        std::thread other([&] { otherGotIt = TryEnterCriticalSection(&section) != 0; });
        other.join();
        EXPECT_FALSE(otherGotIt);
    }
    std::thread other([&] {
        otherGotIt = TryEnterCriticalSection(&section) != 0;
        if (otherGotIt) {
            // The thread that entered must also leave, and it must do so before the section is
            // deleted.
            LeaveCriticalSection(&section);
        }
    });
    other.join();
    EXPECT_TRUE(otherGotIt);
    DeleteCriticalSection(&section);
}

TEST(NLuaState, OwnsAStateUntilClosed) {
    NLuaState state;
    ASSERT_TRUE(state.IsValid());
    ASSERT_NE(state.GetState(), nullptr);
    EXPECT_FALSE(state.Open()); // already holds one
    luaL_openlibs(state.GetState());
    EXPECT_EQ(luaL_dostring(state.GetState(), "x = 1 + 1"), 0);

    NLuaThread thread(state);
    EXPECT_TRUE(thread.IsValid());
    ASSERT_NE(thread.GetThread(), nullptr);
    // The Lua thread shares its globals with the main state: it reads x = 2 and stores y = 6,
    // which the main state then sees.
    EXPECT_EQ(luaL_dostring(thread.GetThread(), "y = x * 3"), 0);
    lua_getfield(state.GetState(), LUA_GLOBALSINDEX, "y");
    EXPECT_EQ(lua_tonumber(state.GetState(), -1), 6);

    state.Close();
    EXPECT_EQ(state.GetState(), nullptr);
    state.Close(); // a second close (and the destructor) do nothing
    NLuaThread late;
    // A Lua thread can't be created from a closed state, and the refused object stays invalid.
    EXPECT_FALSE(late.Create(state));
    EXPECT_FALSE(late.IsValid());
    EXPECT_TRUE(state.Open());
    EXPECT_NE(state.GetState(), nullptr);
}

} // namespace

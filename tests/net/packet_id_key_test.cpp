/*
 * Checks the generator of packet-id keys and its ties to the packet manager. Creating the manager
 * creates the key object, and destroying the manager destroys it, but a key that already exists
 * makes the creation fail. Next steps a 32-bit state by multiplier and addend and returns bits 16
 * to 30 as the key. Both objects are process-wide, so each test starts and ends with neither.
 */
#include <gtest/gtest.h>

#include "net/packet_id_key.h"
#include "net/reassembly_packet_mgr.h"

namespace {

class PacketIdKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        CReassemblyPacketMgr::DestroyInstance();
        CPacketIdKey::Destroy();
    }
    void TearDown() override {
        CReassemblyPacketMgr::DestroyInstance();
        CPacketIdKey::Destroy();
    }
};

// State, multiplier and addend all start at 0, so each step gives 0 * 0 + 0 and ids stay unchanged
// until the settings are filled in.
TEST_F(PacketIdKeyTest, ManagerCreatesTheKeyAndKeysStartAtZero) {
    EXPECT_EQ(CPacketIdKey::GetInstance(), nullptr);
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    CPacketIdKey* key = CPacketIdKey::GetInstance();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->m_enabled);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(key->Next(false), 0);
    }
    EXPECT_EQ(NextPacketIdKey(), 0);
}

// A refused creation must keep the existing object, since replacing it would restart the key
// sequence in the middle of a connection.
TEST_F(PacketIdKeyTest, SecondCreationIsRefusedAndLeavesTheFirst) {
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    CPacketIdKey* key = CPacketIdKey::GetInstance();
    EXPECT_FALSE(CReassemblyPacketMgr::CreateInstance());
    EXPECT_EQ(CPacketIdKey::GetInstance(), key);
    EXPECT_FALSE(CPacketIdKey::Create());
    EXPECT_EQ(CPacketIdKey::GetInstance(), key);
}

TEST_F(PacketIdKeyTest, DestroyingTheManagerDestroysTheKey) {
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
    CReassemblyPacketMgr::DestroyInstance();
    EXPECT_EQ(CPacketIdKey::GetInstance(), nullptr);
    CReassemblyPacketMgr::DestroyInstance(); // nothing when there is none
    EXPECT_EQ(NextPacketIdKey(), 0);         // no key: packets leave unkeyed
    // Creation must work again after a destroy, so no trace of the first manager may remain.
    ASSERT_TRUE(CReassemblyPacketMgr::CreateInstance());
}

// The manager insists on creating its own key. If one exists already, creation fails as a whole
// and no half-made manager stays behind.
TEST_F(PacketIdKeyTest, ManagerFailsWhenItsKeyCannotBeCreated) {
    ASSERT_TRUE(CPacketIdKey::Create()); // a key that does not belong to a manager
    EXPECT_FALSE(CReassemblyPacketMgr::CreateInstance());
    // No manager was kept: once the foreign key is gone, a manager can be made.
    CPacketIdKey::Destroy();
    EXPECT_TRUE(CReassemblyPacketMgr::CreateInstance());
    EXPECT_NE(CPacketIdKey::GetInstance(), nullptr);
}

// The clean-up after a failed creation must not destroy the key that caused the failure.
TEST_F(PacketIdKeyTest, FailedManagerLeavesAKeyItDidNotCreate) {
    ASSERT_TRUE(CPacketIdKey::Create());
    CPacketIdKey* key = CPacketIdKey::GetInstance();
    key->m_multiplier = 3;
    key->m_addend = 0x10000;
    EXPECT_FALSE(CReassemblyPacketMgr::CreateInstance());
    EXPECT_EQ(CPacketIdKey::GetInstance(), key);
    // The state goes from 0 to 0 * 3 + 0x10000, and its upper half is 1. A key that had been
    // replaced or reset would give 0.
    EXPECT_EQ(NextPacketIdKey(), 1); // the stepper kept its settings
}

TEST_F(PacketIdKeyTest, StepsFollowTheCongruenceAndStayBelow0x8000) {
    ASSERT_TRUE(CPacketIdKey::Create());
    CPacketIdKey* key = CPacketIdKey::GetInstance();
    key->m_multiplier = 0x343FD;
    key->m_addend = 0x269EC3;
    // Unsigned 32-bit arithmetic wraps on overflow, as the stepper's state must. The first step
    // gives 0x269EC3, whose upper half makes the key 0x26.
    std::uint32_t state = 0;
    bool sawHighBit = false;
    for (int i = 0; i < 1000; ++i) {
        state = state * 0x343FDu + 0x269EC3u;
        const int expected = static_cast<int>((state >> 16) & 0x7FFF);
        sawHighBit = sawHighBit || (state & 0x80000000u) != 0;
        const int k = key->Next(false);
        ASSERT_EQ(k, expected);
        ASSERT_GE(k, 0);
        ASSERT_LE(k, 0x7FFF);
    }
    EXPECT_TRUE(sawHighBit); // bit 31 of the state was set and never reached the key
}

// The first call gives 1234 * 7 + 0x10000 = 74174, and 74174 >> 16 is 1, so the state is live
// before the reset. Next(true) clears the settings too, so later keys stay 0 until multiplier and
// addend are set again.
TEST_F(PacketIdKeyTest, ResetClearsStateMultiplierAndAddend) {
    ASSERT_TRUE(CPacketIdKey::Create());
    CPacketIdKey* key = CPacketIdKey::GetInstance();
    key->m_state = 1234;
    key->m_multiplier = 7;
    key->m_addend = 0x10000;
    EXPECT_NE(key->Next(false), 0);
    EXPECT_EQ(key->Next(true), 0);
    EXPECT_EQ(key->m_state, 0u);
    EXPECT_EQ(key->m_multiplier, 0u);
    EXPECT_EQ(key->m_addend, 0u);
    EXPECT_EQ(key->Next(false), 0);
}

} // namespace

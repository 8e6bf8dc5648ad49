/*
 * Checks that CRegistryKey creates, opens, writes and queries values, with the registry kept in a
 * file of the test's temporary folder. The fixture chooses that file before each test, so a key
 * made in one test is not there in the next.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "foundation/registry_key.h"
#include "support/temp_dir.h"

namespace {

const char* kKey = "Software\\Norvale Soft\\Tessaran\\Test";

class RegistryKeyTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFile(m_dir.File("registry.ini")); }
    testsupport::TempDir m_dir;
};

TEST_F(RegistryKeyTest, CreateSetAndQueryValues) {
    CRegistryKey key;
    EXPECT_FALSE(key.Set("x", REG_DWORD, "", 0)); // no key open
    ASSERT_TRUE(key.Create(HKEY_LOCAL_MACHINE, kKey));
    DWORD value = 1234;
    ASSERT_TRUE(key.Set("WIDTH", REG_DWORD, &value, sizeof(value)));
    const char text[] = "hello";
    ASSERT_TRUE(key.Set("NAME", REG_SZ, text, sizeof(text)));

    DWORD read = 0;
    EXPECT_TRUE(key.Query("WIDTH", REG_DWORD, &read, sizeof(read)));
    EXPECT_EQ(read, 1234u);
    // The stored type must match the one asked for, even when the buffer is large enough.
    EXPECT_FALSE(key.Query("WIDTH", REG_SZ, &read, sizeof(read))); // wrong type
    EXPECT_FALSE(key.Query("MISSING", REG_DWORD, &read, sizeof(read)));

    DWORD size = 0;
    EXPECT_TRUE(key.QuerySize("NAME", size));
    // The size is 6, since the terminator was stored with the text.
    EXPECT_EQ(size, sizeof(text));
    EXPECT_FALSE(key.QuerySize("MISSING", size));
}

TEST_F(RegistryKeyTest, OpenFindsOnlyExistingKeysAndSeesStoredValues) {
    CRegistryKey key;
    EXPECT_FALSE(key.Open(HKEY_LOCAL_MACHINE, kKey));
    DWORD read = 0;
    EXPECT_FALSE(key.Query("WIDTH", REG_DWORD, &read, sizeof(read)));
    {
        // A second object writes the value, so the one under test has to find it through the
        // registry and not in its own state.
        CRegistryKey writer;
        ASSERT_TRUE(writer.Create(HKEY_LOCAL_MACHINE, kKey));
        DWORD value = 7;
        ASSERT_TRUE(writer.Set("WIDTH", REG_DWORD, &value, sizeof(value)));
    }
    // Reads the registry file again, so the value seen below has really been stored.
    platform::ReloadRegistry();
    ASSERT_TRUE(key.Open(HKEY_LOCAL_MACHINE, kKey));
    EXPECT_TRUE(key.Query("WIDTH", REG_DWORD, &read, sizeof(read)));
    EXPECT_EQ(read, 7u);
    key.Close();
    EXPECT_EQ(key.GetKey(), nullptr);
    EXPECT_FALSE(key.Query("WIDTH", REG_DWORD, &read, sizeof(read)));
}

} // namespace

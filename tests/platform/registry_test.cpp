/*
 * Checks the registry calls on top of the text file that stores the keys and values. Each test
 * points the registry at a file in its own temporary folder, writes through the Reg functions, and
 * reads back through them or looks at the file itself. ReloadRegistry between the two makes the
 * second half depend on what reached the file rather than on what is still in memory. Key and
 * value names are matched ignoring case throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/win32.h"
#include "support/temp_dir.h"

namespace {

using testsupport::TempDir;

const char* kRoot = "Software\\Norvale Soft\\Tessaran";

// The test framework builds a new fixture for each test, so each gets a new folder and an empty
// registry, set before its body runs.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetRegistryFile(m_dir.File("registry.ini")); }

    // Creates the key or opens it if it exists, so a test can call it again after a reload. The
    // caller closes the handle.
    HKEY Create(const char* sub = kRoot) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &key, &disposition),
                  ERROR_SUCCESS);
        return key;
    }

    // Asks twice: first without a buffer for type and size, then for the data. A missing value,
    // another type and a value of no bytes all give an empty result, so an empty answer alone does
    // not tell them apart.
    static std::vector<BYTE> Query(HKEY key, const char* name, DWORD expectedType) {
        DWORD type = 0;
        DWORD size = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != expectedType) {
            return {};
        }
        std::vector<BYTE> data(size);
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, &type, data.data(), &size), ERROR_SUCCESS);
        return data;
    }

    TempDir m_dir;
};

TEST_F(RegistryTest, EveryValueTypeRoundTripsThroughTheFile) {
    HKEY key = Create();
    DWORD number = 0xDEADBEEF;
    const char text[] = "Hello \"quoted\" \\ \x1f \xC7\xD1\xB1\xDB"; // quotes, backslash, control, CP949
    std::vector<BYTE> blob = {0x00, 0x01, 0xFF, 0x7F, 0x0A};
    ASSERT_EQ(RegSetValueExA(key, "ISVOODOO", 0, REG_DWORD, reinterpret_cast<BYTE*>(&number), 4), ERROR_SUCCESS);
    // `sizeof` counts the closing zero, so the terminator is stored with the string and compared
    // again below.
    ASSERT_EQ(RegSetValueExA(key, "NAME", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "WINDOWINFO", 0, REG_BINARY, blob.data(), static_cast<DWORD>(blob.size())),
              ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExA(key, "EMPTY", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    RegCloseKey(key);

    // Drops the state in memory, so the values checked next come from the file.
    platform::ReloadRegistry();
    HKEY again = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\norvale soft\\TESSARAN", 0, KEY_READ, &again),
              ERROR_SUCCESS);
    std::vector<BYTE> dword = Query(again, "isvoodoo", REG_DWORD);
    ASSERT_EQ(dword.size(), 4u);
    // The bytes lie lowest first: EF BE AD DE. The top one is widened to an unsigned type before
    // the shift, since 0xDE << 24 does not fit a signed int.
    EXPECT_EQ(dword[0] | (dword[1] << 8) | (dword[2] << 16) | (static_cast<DWORD>(dword[3]) << 24), 0xDEADBEEF);
    std::vector<BYTE> sz = Query(again, "Name", REG_SZ);
    EXPECT_EQ(std::string(sz.begin(), sz.end()), std::string(text, sizeof(text)));
    EXPECT_EQ(Query(again, "WINDOWINFO", REG_BINARY), blob);
    EXPECT_TRUE(Query(again, "EMPTY", REG_BINARY).empty());
    EXPECT_TRUE(Query(again, "NAME", REG_DWORD).empty()); // wrong type
    RegCloseKey(again);
}

TEST_F(RegistryTest, MissingKeysValuesAndSmallBuffers) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Nothing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    key = Create();
    DWORD type = 0;
    BYTE small[2];
    DWORD size = sizeof(small);
    EXPECT_EQ(RegQueryValueExA(key, "NOPE", nullptr, &type, small, &size), ERROR_FILE_NOT_FOUND);
    const char text[] = "longer";
    RegSetValueExA(key, "S", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
    // The value has 7 bytes with its terminator and the buffer holds 2; the call fails but sets
    // `size` to the 7 that are needed.
    EXPECT_EQ(RegQueryValueExA(key, "S", nullptr, &type, small, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof(text));
    EXPECT_EQ(RegDeleteValueA(key, "s"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueA(key, "s"), ERROR_FILE_NOT_FOUND);
    DWORD bad = 1;
    // A DWORD must be given as exactly 4 bytes; 2 are refused.
    EXPECT_EQ(RegSetValueExA(key, "D", 0, REG_DWORD, reinterpret_cast<BYTE*>(&bad), 2), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(RegistryTest, NestedKeysAndDispositions) {
    HKEY root = Create();
    HKEY child = nullptr;
    DWORD disposition = 0;
    // One call creates both levels of the path below the open key, and the disposition tells a new
    // key from one found.
    ASSERT_EQ(
        RegCreateKeyExA(root, "NameBaloon\\Server One", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    DWORD pos = 3;
    RegSetValueExA(child, "POS", 0, REG_DWORD, reinterpret_cast<BYTE*>(&pos), 4);
    RegCloseKey(child);
    ASSERT_EQ(
        RegCreateKeyExA(root, "namebaloon\\server one", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, &disposition),
        ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    EXPECT_EQ(Query(child, "pos", REG_DWORD).size(), 4u);
    RegCloseKey(child);
    RegCloseKey(root);
}

TEST_F(RegistryTest, TruncatedFileKeepsWhatIsReadableAndIsPreservedBeforeRewrite) {
    HKEY key = Create();
    DWORD one = 1;
    const char name[] = "player";
    RegSetValueExA(key, "A", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4);
    RegSetValueExA(key, "B", 0, REG_SZ, reinterpret_cast<const BYTE*>(name), sizeof(name));
    RegCloseKey(key);

    std::string full = m_dir.Read("registry.ini");
    // The match starts at the opening quote, so 4 more characters keep the quote and "pla": value
    // B is left without its end.
    std::size_t cut = full.find("\"player\"") + 4; // cut inside the string value
    ASSERT_NE(cut, std::string::npos);
    m_dir.Write("registry.ini", full.substr(0, cut));

    ::testing::internal::CaptureStderr();
    platform::ReloadRegistry();
    std::string report = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(report.find("damaged"), std::string::npos);

    key = Create();
    // A was complete before the cut and survives; B is dropped whole rather than returned as a
    // shortened string.
    EXPECT_EQ(Query(key, "A", REG_DWORD).size(), 4u);
    EXPECT_TRUE(Query(key, "B", REG_SZ).empty());
    DWORD two = 2;
    // The first write after the damage: it rewrites the file, so the damaged text must be set
    // aside by then.
    ASSERT_EQ(RegSetValueExA(key, "C", 0, REG_DWORD, reinterpret_cast<BYTE*>(&two), 4), ERROR_SUCCESS);
    RegCloseKey(key);
    // The damaged original was kept aside before the rewrite.
    EXPECT_EQ(m_dir.Read("registry.ini.damaged"), full.substr(0, cut));
    // Shows that the rewritten file holds the rescued A as well as the new C.
    platform::ReloadRegistry();
    key = Create();
    EXPECT_EQ(Query(key, "A", REG_DWORD).size(), 4u);
    EXPECT_EQ(Query(key, "C", REG_DWORD).size(), 4u);
    RegCloseKey(key);
}

TEST_F(RegistryTest, WritesLeaveNoTemporaryFileBehind) {
    HKEY key = Create();
    DWORD value = 7;
    RegSetValueExA(key, "X", 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), 4);
    RegCloseKey(key);
    // No .tmp file may remain beside the registry once the value is written.
    EXPECT_EQ(GetFileAttributesA(m_dir.File("registry.ini.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
    // A DWORD is written as eight hexadecimal digits, so 7 becomes 00000007.
    EXPECT_NE(m_dir.Read("registry.ini").find("\"X\"=dword:00000007"), std::string::npos);
}

} // namespace

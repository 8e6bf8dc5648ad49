/*
 * Puts CP949 text on the clipboard, reads it back as bytes and as UTF-16, and checks what an
 * emptied and a closed clipboard answer. PutText closes the clipboard when done, so a test has to
 * open it again before it reads.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/clipboard.h"
#include "platform/win32/code_page.h"

namespace {

void PutText(UINT format, const void* bytes, std::size_t size) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    ASSERT_TRUE(EmptyClipboard());
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    std::memcpy(GlobalLock(block), bytes, size);
    GlobalUnlock(block);
    // After a successful call the clipboard owns the block, so it isn't freed here.
    ASSERT_NE(SetClipboardData(format, block), nullptr);
    CloseClipboard();
}

TEST(Clipboard, TextInTheServiceCodePageComesBackAsBothFormats) {
    platform::SetServiceCodePage(949);
    const char hangul[] = "\xC7\xD1\xB1\xDB ok";
    // sizeof counts the terminator, which the string comparison below relies on.
    PutText(CF_TEXT, hangul, sizeof(hangul));

    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(OpenClipboard(nullptr)); // already open
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    HANDLE text = GetClipboardData(CF_TEXT);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), hangul);
    HANDLE wide = GetClipboardData(CF_UNICODETEXT);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(GlobalLock(wide))), u"\uD55C\uAE00 ok");
    CloseClipboard();
}

TEST(Clipboard, EmptyClipboardHasNoTextAndClosedClipboardRefuses) {
    PutText(CF_TEXT, "x", 2);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    CloseClipboard();
    // The same query as above, now refused because the clipboard is closed.
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    EXPECT_FALSE(EmptyClipboard());
}

} // namespace

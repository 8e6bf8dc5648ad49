// Puts text on the clipboard and reads it back the way another program would, for tests
// of copy and paste.
#pragma once

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/win32/clipboard.h"

namespace testsupport {

inline void PutClipboard(const std::string& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GHND, bytes.size() + 1);
    std::memcpy(GlobalLock(block), bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

inline std::string GetClipboard() {
    EXPECT_TRUE(OpenClipboard(nullptr));
    HANDLE block = GetClipboardData(CF_TEXT);
    std::string text = block != nullptr ? static_cast<const char*>(GlobalLock(block)) : "";
    CloseClipboard();
    return text;
}

} // namespace testsupport

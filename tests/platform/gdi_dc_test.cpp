// Memory DCs and DIB sections of the GDI layer.
#include <gtest/gtest.h>

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_text_state.h"
#include "platform/win32/win_window.h"

namespace {

// Checks how memory DCs, DIB sections and stock objects work together: a section's pixels become
// visible through a DC once it is selected, and its life is tied to that selection. The helper
// builds an uncompressed header in which a negative height means rows stored top to bottom. A
// section can be deleted only after it is deselected or its DC is gone.
BITMAPINFO Info(LONG width, LONG height, WORD bits = 32) {
    BITMAPINFO info = {};
    info.bmiHeader = {40, width, height, 1, bits, BI_RGB, 0, 0, 0, 0, 0};
    return info;
}

TEST(GdiDc, ADibSectionSelectedIntoAMemoryDcGivesItsPixels) {
    // Compared at the end, so a DC or bitmap that is not freed fails the test.
    const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    platform::gdi::DcPixels view;
    EXPECT_FALSE(platform::gdi::GetDcPixels(dc, &view)); // the stock bitmap has no pixels

    void* bits = nullptr;
    BITMAPINFO topDown = Info(3, -2);
    HBITMAP dib = CreateDIBSection(dc, &topDown, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    ASSERT_NE(bits, nullptr);
    // Index 5 is the last of the 3x2 pixels.
    EXPECT_EQ(static_cast<const DWORD*>(bits)[5], 0u); // zero-filled
    HGDIOBJ stock = SelectObject(dc, reinterpret_cast<HGDIOBJ>(dib));
    ASSERT_NE(stock, nullptr);
    ASSERT_TRUE(platform::gdi::GetDcPixels(dc, &view));
    EXPECT_EQ(view.bits, bits);
    // Three pixels of four bytes.
    EXPECT_EQ(view.pitch, 12);
    EXPECT_EQ(view.width, 3u);
    EXPECT_EQ(view.height, 2u);
    EXPECT_EQ(view.redMask, 0xFF0000u);

    // A selected bitmap is neither deleted nor selected elsewhere.
    EXPECT_EQ(DeleteObject(reinterpret_cast<HGDIOBJ>(dib)), FALSE);
    HDC other = CreateCompatibleDC(dc);
    EXPECT_EQ(SelectObject(other, reinterpret_cast<HGDIOBJ>(dib)), nullptr);
    // Selecting returns the object that was there before; putting the stock bitmap back is what
    // frees the section for deletion.
    EXPECT_EQ(SelectObject(dc, stock), reinterpret_cast<HGDIOBJ>(dib));
    EXPECT_EQ(DeleteObject(stock), FALSE);
    EXPECT_EQ(DeleteObject(reinterpret_cast<HGDIOBJ>(dib)), TRUE);
    EXPECT_EQ(DeleteObject(reinterpret_cast<HGDIOBJ>(dib)), FALSE);
    EXPECT_EQ(DeleteDC(other), TRUE);
    EXPECT_EQ(DeleteDC(dc), TRUE);
    EXPECT_EQ(DeleteDC(dc), FALSE);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before);
}

TEST(GdiDc, BottomUpSectionsAreViewedFromTheTopRow) {
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    BITMAPINFO bottomUp = Info(2, 3);
    HBITMAP dib = CreateDIBSection(dc, &bottomUp, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(dib));
    platform::gdi::DcPixels view;
    ASSERT_TRUE(platform::gdi::GetDcPixels(dc, &view));
    // Each row is 2 * 4 = 8 bytes and the top row is stored last, so it starts at 2 * 8 = 16. The
    // negative pitch then walks down the picture.
    EXPECT_EQ(view.bits, static_cast<BYTE*>(bits) + 16); // the last stored row
    EXPECT_EQ(view.pitch, -8);
    DeleteDC(dc); // the bitmap outlives its DC
    EXPECT_EQ(DeleteObject(reinterpret_cast<HGDIOBJ>(dib)), TRUE);
}

TEST(GdiDc, UnsupportedSectionsAreRefused) {
    // Starts non-null so that the loop can see a refused call clear it.
    void* bits = reinterpret_cast<void*>(1);
    for (BITMAPINFO info : {Info(2, 2, 24), Info(0, 2), Info(2, 0), Info(-2, 2)}) {
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
        EXPECT_EQ(bits, nullptr);
    }
    BITMAPINFO good = Info(2, 2);
    EXPECT_EQ(CreateDIBSection(nullptr, &good, 1, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    platform::gdi::DcPixels view;
    // An address that GDI never gave out must be rejected as a handle.
    EXPECT_FALSE(platform::gdi::GetDcPixels(reinterpret_cast<HDC>(&view), &view));
    EXPECT_EQ(SelectObject(nullptr, static_cast<HGDIOBJ>(nullptr)), nullptr);
}

} // namespace

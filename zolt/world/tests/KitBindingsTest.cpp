/*
 * Checks that the LeadToolsLib bindings pass bitmap setup, resizing, colour-depth change and DIB
 * and DDB conversions through to the imaging kit. It also checks that, with the kit simulated as
 * missing, every binding answers zero or null and leaves its arguments untouched.
 */
#include "fslib/PlatformTypes.h"

#include "fslib/preview/LeadToolsLib.h"

#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

namespace {

// Turns the missing-kit simulation on for one scope. The destructor turns it off again even when
// an ASSERT leaves the test early, so later tests see the kit.
struct KitMissing {
    KitMissing() { LeadToolsLib::SimulateMissingKit(true); }
    ~KitMissing() { LeadToolsLib::SimulateMissingKit(false); }
};

TEST(KitBindings, ConversionsPassThroughToTheKit)
{
    LeadToolsLib kit;
    BITMAPHANDLE bitmap {};
    ASSERT_EQ(kit.InitBitmap(&bitmap, 6, 4, 24), 1);
    EXPECT_EQ(bitmap.width, 6);
    ASSERT_EQ(kit.CreateBitmap(&bitmap, 0, 6, 4, 24, ORDER_BGR, nullptr, 0), 1);
    ASSERT_EQ(kit.SizeBitmap(&bitmap, 3, 2, SIZE_RESAMPLE), 1);
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.height, 2);
    ASSERT_EQ(kit.ColorResBitmap(&bitmap, &bitmap, 16, 0x10002, nullptr, nullptr, 0, nullptr), 1);
    EXPECT_EQ(bitmap.bitsPerPixel, 16);

    // The DIB built from the 3 by 2, 16-bit bitmap is read back in place through GlobalLock and
    // freed only after ConvertFromDIB has used it.
    HGLOBAL dib = kit.ConvertToDIB(&bitmap);
    ASSERT_NE(dib, nullptr);
    auto* info = static_cast<BITMAPINFO*>(GlobalLock(dib));
    EXPECT_EQ(info->bmiHeader.biWidth, 3);
    BITMAPHANDLE back {};
    // The pixel pointer is taken right after the header, so the check expects the bits to follow
    // the BITMAPINFOHEADER directly.
    EXPECT_EQ(kit.ConvertFromDIB(&back, info, reinterpret_cast<BYTE*>(info) + sizeof(BITMAPINFOHEADER)), 1);
    EXPECT_EQ(back.height, 2);
    GlobalUnlock(dib);
    GlobalFree(dib);

    // A null device context is passed for both the DDB conversions. The DDB and every bitmap
    // handle are released at the end.
    HBITMAP ddb = kit.ConvertToDDB(nullptr, &back);
    ASSERT_NE(ddb, nullptr);
    BITMAPHANDLE fromDevice {};
    EXPECT_EQ(kit.ConvertFromDDB(nullptr, &fromDevice, ddb, nullptr), 1);
    EXPECT_EQ(fromDevice.width, 3);
    DeleteObject(ddb);
    kit.FreeBitmap(&fromDevice);
    kit.FreeBitmap(&back);
    kit.FreeBitmap(&bitmap);
}

TEST(KitBindings, WithoutTheKitEveryBindingAnswersNothing)
{
    KitMissing missing;
    LeadToolsLib kit;
    BITMAPHANDLE bitmap {};
    EXPECT_EQ(kit.InitBitmap(&bitmap, 2, 2, 24), 0);
    // The width stays 0 from the zeroed handle, which shows InitBitmap never reached the kit.
    EXPECT_EQ(bitmap.width, 0); // nothing was called
    EXPECT_EQ(kit.SizeBitmap(&bitmap, 2, 2, 2), 0);
    EXPECT_EQ(kit.ConvertToDIB(&bitmap), nullptr);
    BITMAPINFO info {};
    EXPECT_EQ(kit.ConvertFromDIB(&bitmap, &info, nullptr), 0);
    EXPECT_EQ(kit.ConvertFromDDB(nullptr, &bitmap, nullptr, nullptr), 0);
    EXPECT_EQ(kit.ConvertToDDB(nullptr, &bitmap), nullptr);
    EXPECT_EQ(kit.ColorResBitmap(&bitmap, &bitmap, 8, 2, nullptr, nullptr, 0, nullptr), 0);
}

} // namespace

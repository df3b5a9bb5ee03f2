/*
 * Tests CFileElement::DrawPreview against a 40 by 40 top-down 32-bit DIB selected into a memory
 * DC. A picture file is fitted into the rectangle on white and copied into the caller's handle,
 * replacing one already kept, and is reported as showing 0. A text document goes to the viewer
 * host and is reported as showing 1, and a call with a null DC makes the viewer drop it. Files
 * neither path handles return 1 and leave the viewer empty.
 */
#include "fslib/PlatformTypes.h"

#include "TreeFixture.h"

#include "fslib/tree/FileElement.h"
#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/PreviewBindings.h"

#include <memory>
#include <string>

namespace fslib::test {
namespace {

class Preview : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        BITMAPINFO info {};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 40;
        // A negative height makes the DIB top-down, so GetPixel's y counts from the top, as the
        // fitted picture is laid out.
        info.bmiHeader.biHeight = -40;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        m_bitmap = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The old object is kept so TearDown can select it back before deleting the bitmap, since
        // GDI does not delete a bitmap still selected into a DC.
        m_old = SelectObject(m_dc, m_bitmap);
    }
    void TearDown() override
    {
        // ViewerHost() is not a fixture member, so it is blanked first to keep a document shown by
        // one test out of the next.
        ViewerHost().ShowBlank();
        SelectObject(m_dc, m_old);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
        m_root.reset();
        TreeFixture::TearDown();
    }
    CFileElement* Element(const char* path)
    {
        // The tree is built on the first lookup, after the test body has written its files with
        // MakeFile.
        if (!m_root)
            m_root = std::make_unique<FileSystemRoot>(kListDrives, "FileSystem");
        CFileElement* element = nullptr;
        return m_root->FindPath(path, element) == 0 ? element : nullptr;
    }
    HDC m_dc { CreateCompatibleDC(nullptr) };
    HBITMAP m_bitmap { nullptr };
    HGDIOBJ m_old { nullptr };
    std::unique_ptr<FileSystemRoot> m_root;
    const RECT m_rect { 0, 0, 40, 40 };
};

TEST_F(Preview, PictureIsFittedIntoTheRectangleOnWhiteAndCopiedToTheCaller)
{
    // 17 bytes: an 11-byte header and two pixels of 3 bytes each.
    MakeFile("Pics\\two.ppm", std::string("P6\n2 1\n255\n\xFF\x00\x00\x00\x00\xFF", 17));
    CFileElement* element = Element("C:\\Pics\\two.ppm");
    ASSERT_NE(element, nullptr);
    BITMAPHANDLE copy {};
    int showing = 0;
    ASSERT_EQ(element->DrawPreview(m_dc, nullptr, m_rect, &copy, &showing), 0);
    EXPECT_EQ(showing, 0);
    // The 2 by 1 picture scales by 20, so each source pixel fills a 20-pixel-wide half: x 5 lies
    // in the left one, x 35 in the right.
    EXPECT_EQ(GetPixel(m_dc, 5, 5), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(m_dc, 35, 15), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(m_dc, 5, 30), RGB(255, 255, 255)); // 40 x 20 fits: white below
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(copy.height, 1);
    EXPECT_TRUE(m_host.Called("SetPreviewActive 0"));
    ImagingKit().FreeBitmap(&copy);
}

// The sanitizer build reports the first picture when the kept handle is copied over without
// letting it go.
TEST_F(Preview, ASecondPictureTakesThePlaceOfTheOneTheCallerKept)
{
    MakeFile("Pics\\two.ppm", std::string("P6\n2 1\n255\n\xFF\x00\x00\x00\x00\xFF", 17));
    MakeFile("Pics\\three.ppm", std::string("P6\n3 1\n255\n\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 20));
    CFileElement* two = Element("C:\\Pics\\two.ppm");
    CFileElement* three = Element("C:\\Pics\\three.ppm");
    ASSERT_NE(two, nullptr);
    ASSERT_NE(three, nullptr);
    BITMAPHANDLE kept {};
    ASSERT_EQ(two->DrawPreview(m_dc, nullptr, m_rect, &kept, nullptr), 0);
    // The same handle is passed again; a width of 3 shows it now holds the second picture.
    ASSERT_EQ(three->DrawPreview(m_dc, nullptr, m_rect, &kept, nullptr), 0);
    EXPECT_EQ(kept.width, 3);
    ImagingKit().FreeBitmap(&kept);
}

TEST_F(Preview, DocumentsGoToTheViewerWhichKeepsShowingThem)
{
    MakeFile("Docs\\notes.txt", "some notes");
    CFileElement* element = Element("C:\\Docs\\notes.txt");
    ASSERT_NE(element, nullptr);
    int showing = 0;
    ASSERT_EQ(element->DrawPreview(m_dc, nullptr, m_rect, nullptr, &showing), 0);
    EXPECT_EQ(showing, 1);
    EXPECT_TRUE(m_host.Called("SetPreviewActive 1"));
    EXPECT_EQ(ViewerHost().Viewer().Path(), "C:\\Docs\\notes.txt");
    m_host.calls.clear();
    EXPECT_EQ(element->DrawPreview(m_dc, nullptr, m_rect, nullptr, &showing), 0);
    EXPECT_TRUE(m_host.calls.empty()); // already on show: only shown again
    EXPECT_EQ(showing, 1);
    // Without a context the viewer lets go.
    EXPECT_EQ(element->DrawPreview(nullptr, nullptr, m_rect, nullptr, nullptr), 0);
    EXPECT_FALSE(ViewerHost().Viewer().HasDocument());
}

TEST_F(Preview, WhatNeitherTheKitNorTheViewerShowsIsRefused)
{
    MakeFile("Docs\\notes.txt", "some notes");
    MakeFile("Odd\\tool.EXE", "MZ");
    MakeFile("Odd\\bad.ppm", "P3\n1 1\n255\n1 2 3");
    MakeFile("Odd\\broken.jpg", "not a photo");
    // A document is shown first, so the loop can see each refusal leave the viewer without one.
    ASSERT_EQ(Element("C:\\Docs\\notes.txt")->DrawPreview(m_dc, nullptr, m_rect, nullptr, nullptr), 0);
    for (const char* path : { "C:\\Odd\\tool.EXE", "C:\\Odd\\broken.jpg" }) {
        CFileElement* element = Element(path);
        ASSERT_NE(element, nullptr) << path;
        int showing = 0;
        EXPECT_EQ(element->DrawPreview(m_dc, nullptr, m_rect, nullptr, &showing), 1) << path;
        EXPECT_EQ(showing, 0) << path;
        EXPECT_FALSE(ViewerHost().Viewer().HasDocument()) << path;
    }
    // A P3 header, unlike the P6 ones above, is refused as well.
    EXPECT_EQ(Element("C:\\Odd\\bad.ppm")->DrawPreview(m_dc, nullptr, m_rect, nullptr, nullptr), 1);
}

} // namespace
} // namespace fslib::test

// Name boards lettered with the real font, and preview frames by the preview table: shortcuts,
// no kit, no picture, a picture rendered once and then taken from the thumbnail store.

#include "fslib/PlatformTypes.h"

#include "zolt/world/testing/SceneKitFixture.h"

#include "zolt/world/DatabaseManager.h"
#include "zolt/world/NameBoard.h"
#include "zolt/world/Prop.h"
#include "zolt/world/PropGroup.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/Sign.h"
#include "suite/thumbs/ThumbDatabase.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/preview/PreviewBindings.h"
#include "fslib/testing/HeldDriveRoots.h"
#include "fslib/tree/DriveRootFacts.h"
#include "fslib/tree/FileElement.h"
#include "rtzy/rtzyTexture.h"

#include "platform/gdi/Text.h"
#include "platform/ui/Resources.h"

#include "platform/shell/testing/LinkBuilder.h"
#include "testkit/Bitmap.h"
#include "testkit/Png.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using zolt::test::SceneKitFixture;

// A ".lnk" file whose link information names a local path.
std::vector<std::uint8_t> LinkTo(std::string_view target)
{
    shell::test::LinkBuilder link;
    link.unicode = false;
    link.linkInfo = shell::test::LocalLinkInfo(target);
    return link.Build();
}

constexpr const char* kBoardGroup = R"(model board
mesh board
v 0 0 0
vt 0 1
v 0 64 0
vt 0 0
v 256 64 0
vt 1 0
v 256 0 0
vt 1 1
quad 0 1 2 3
)";

class Signs : public SceneKitFixture {
protected:
    void SetUp() override
    {
        SceneKitFixture::SetUp();
        UseDrives("D");
        WriteArtwork({ { "nopreview1.bmp", { 0x808080, 0x404040 } }, { "prevpack_quib.bmp", { 0xff0000, 0x800000 } } });
        for (const char* group : { "name_board", "1j4_sign6", "1j4_sign7" }) {
            std::string text = kBoardGroup;
            text.replace(text.find("board"), 5, group);
            WriteModel(std::string(group) + ".model", text);
            auto loaded = std::make_unique<zoltPropGroup>();
            ASSERT_TRUE(loaded->Load(std::string(group) + ".model"));
            TheResourcer().groups.AddTail(loaded.release());
        }
        ui::AddBitmap(zolt::kNameBoardBitmap, testkit::Bmp24File(256, 64, [](int, int) { return 0x303030u; }));
        ui::AddBitmap(zolt::kNameBoardBitmapStyle1, testkit::Bmp24File(256, 64, [](int, int) { return 0x606060u; }));
        m_font = CreateFont(32, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
            DEFAULT_QUALITY, VARIABLE_PITCH, "Arial");
        TheResourcer().largeFont = m_font;
        TheResourcer().travellingPreviewRes = 64;
        TheDatabaseManager().Init();
        ASSERT_EQ(TheThumbDatabase().Open(zoltThumbDatabase::kStorePath), 1);
    }

    void TearDown() override
    {
        TheThumbDatabase().Close();
        TheDatabaseManager().Close();
        TheResourcer().largeFont = nullptr;
        DeleteObject(m_font);
        ImagingKit().available = 1;
        ui::ClearResources();
        SceneKitFixture::TearDown();
    }

    // A file on D:; the drive is read when first looked into, so every file is made first.
    void MakeFile(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(Host("D:\\" + name), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    LONG FileKey(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        MakeFile(name, bytes);
        return KeyOf(name);
    }

    LONG KeyOf(const std::string& name)
    {
        CFileElement* element = nullptr;
        EXPECT_EQ(TheDatabaseManager().GetRoot()->FindPath(CString(("D:\\" + name).c_str()), element), 0);
        return element ? element->GetKey() : -1;
    }

    std::vector<std::uint8_t> Picture(int width, int height)
    {
        std::vector<std::uint8_t> rgba;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                rgba.insert(rgba.end(), { std::uint8_t(x), std::uint8_t(y), 200, 255 });
        const std::filesystem::path file = m_temp / "picture.png";
        EXPECT_TRUE(testkit::WritePng(file, rgba, width, height));
        std::ifstream in(file, std::ios::binary);
        return { std::istreambuf_iterator<char>(in), {} };
    }

    // The pixels of a texture's image.
    static std::vector<std::uint8_t> Pixels(const rtzyTexture* texture)
    {
        const D3DRMIMAGE* image = texture ? texture->GetImage() : nullptr;
        if (!image || !image->buffer1)
            return {};
        const auto* bytes = static_cast<const std::uint8_t*>(image->buffer1);
        return { bytes, bytes + std::size_t(image->bytes_per_line) * std::size_t(image->height) };
    }

    static int Width(const rtzyTexture* texture)
    {
        return texture && texture->GetImage() ? texture->GetImage()->width : 0;
    }

    HFONT m_font = nullptr;
};

// Names of exactly the width asked, made of the font's own widths (found by search, since they
// depend on the installed face).
std::string NameOfWidth(HDC dc, int width, std::size_t minimumLength)
{
    const std::string narrow = "il.";
    const std::string wide = "eamWo";
    for (char fill : narrow) {
        for (char lead : wide) {
            for (int leads = 0; leads < 20; ++leads) {
                std::string name(std::size_t(leads), lead);
                SIZE size {};
                while (true) {
                    GetTextExtentPoint32A(dc, name.data(), int(name.size()), &size);
                    if (size.cx >= width)
                        break;
                    name += fill;
                }
                if (size.cx == width && name.size() >= minimumLength)
                    return name;
            }
        }
    }
    return {};
}

TEST_F(Signs, NameBoardIsCentredUpTo240PixelsAndCutBeyond)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, m_font);
    const std::string exact = NameOfWidth(dc, zolt::kNameBoardTextWidth, 17);
    const std::string over = NameOfWidth(dc, zolt::kNameBoardTextWidth + 1, 17);
    const std::string under = NameOfWidth(dc, zolt::kNameBoardTextWidth - 1, 17);
    ASSERT_FALSE(exact.empty());
    ASSERT_FALSE(over.empty());
    ASSERT_FALSE(under.empty());

    SIZE size {};
    GetTextExtentPoint32A(dc, "Ag", 2, &size);
    const int top = zolt::kNameBoardCentreY - size.cy / 2;

    zolt::NameBoardText laid = zolt::LayOutNameBoard(dc, exact);
    EXPECT_EQ(laid.text, exact);
    EXPECT_EQ(laid.x, 128 - 120);
    EXPECT_EQ(laid.y, top);
    laid = zolt::LayOutNameBoard(dc, under);
    EXPECT_EQ(laid.text, under);
    EXPECT_EQ(laid.x, 128 - 239 / 2);
    laid = zolt::LayOutNameBoard(dc, over);
    EXPECT_EQ(laid.text, over.substr(0, 16) + "...");
    EXPECT_EQ(laid.x, zolt::kNameBoardCutX);
    EXPECT_EQ(laid.y, top);
    // A short name sits in the middle.
    laid = zolt::LayOutNameBoard(dc, "a");
    GetTextExtentPoint32A(dc, "a", 1, &size);
    EXPECT_EQ(laid.x, 128 - size.cx / 2);
    // Characters are cut whole, never inside a UTF-8 sequence.
    const std::string accented = "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"
                                 "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9";
    laid = zolt::LayOutNameBoard(dc, accented);
    EXPECT_EQ(laid.text, accented.substr(0, 32) + "...");
    DeleteDC(dc);
}

TEST_F(Signs, NameSignLettersTheElementsNameOrInternalError)
{
    const LONG key = FileKey("Holiday letter.txt", { 'x' });
    int keyVariable = key;
    zoltNameSign sign;
    ASSERT_TRUE(sign.Create(&keyVariable, "name_board", RGB(255, 255, 0), 0));
    EXPECT_TRUE(sign.created);
    ASSERT_EQ(sign.props.GetCount(), 1);
    auto* prop = static_cast<zoltProp*>(sign.props.GetHead());
    EXPECT_EQ(prop->kind, zoltNameSign::kKind);
    EXPECT_EQ(prop->pickCode, 4);
    EXPECT_EQ(prop->owner, &sign);

    ASSERT_TRUE(sign.Show());
    ASSERT_NE(sign.texture, nullptr);
    EXPECT_TRUE(sign.shown);
    EXPECT_TRUE(sign.ownsTexture);
    EXPECT_EQ(prop->GetTexture(), sign.texture);
    EXPECT_EQ(Width(sign.texture), 256);

    // The same board lettered by hand.
    auto expected = [&](const char* text, int style) {
        HBITMAP board = zolt::DrawNameBoard(nullptr, style, text, RGB(255, 255, 0), m_font);
        rtzyTexture texture;
        EXPECT_TRUE(texture.CreateFromDIB(board));
        DeleteObject(board);
        return Pixels(&texture);
    };
    EXPECT_EQ(Pixels(sign.texture), expected("Holiday letter.txt", 0));
    EXPECT_NE(Pixels(sign.texture), expected("INTERNAL ERROR", 0));

    // An unknown key, and the second board style.
    keyVariable = 99999;
    sign.style = 1;
    ASSERT_TRUE(sign.Refresh());
    EXPECT_EQ(Pixels(sign.texture), expected("INTERNAL ERROR", 1));

    // Hidden: the texture is gone and no prop keeps it.
    ASSERT_TRUE(sign.Hide());
    EXPECT_FALSE(sign.shown);
    EXPECT_EQ(sign.texture, nullptr);
    EXPECT_EQ(prop->GetTexture(), nullptr);
    // Refreshing a hidden sign leaves it hidden.
    EXPECT_TRUE(sign.Refresh());
    EXPECT_FALSE(sign.shown);
}

TEST_F(Signs, PreviewTable)
{
    zoltResourcer& resources = TheResourcer();
    MakeFile("photo.png", Picture(300, 200));
    MakeFile("notes.txt", { 'n' });
    MakeFile("photo.lnk", LinkTo("D:\\photo.png"));
    MakeFile("gone.lnk", LinkTo("D:\\nowhere.png"));
    const LONG photo = KeyOf("photo.png");
    const LONG notes = KeyOf("notes.txt");
    const LONG link = KeyOf("photo.lnk");
    const LONG dangling = KeyOf("gone.lnk");

    struct Row {
        const char* what;
        LONG key;
        bool kit;
        const char* shared; // the shared texture expected, or none for a picture of the sign's own
        LONG keyAfter;
        int width; // of the sign's own picture
    };
    const Row rows[] = {
        { "a picture, rendered and stored", photo, true, nullptr, photo, 128 },
        { "a document without a thumbnail", notes, true, "nopreview1.bmp", notes, 0 },
        { "a picture without the kit", photo, false, "prevpack_quib.bmp", photo, 0 },
        { "a shortcut shows its target", link, true, nullptr, photo, 128 },
        { "a shortcut to nothing shows its icon", dangling, true, nullptr, dangling, 64 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ImagingKit().available = row.kit ? 1 : 0;
        int keyVariable = row.key;
        zoltPreviewSign sign;
        ASSERT_TRUE(sign.Create(0, &keyVariable));
        ASSERT_EQ(sign.props.GetCount(), 1);
        EXPECT_EQ(static_cast<zoltProp*>(sign.props.GetHead())->kind, zoltPreviewSign::kKind);
        ASSERT_TRUE(sign.Show());
        EXPECT_TRUE(sign.shown);
        EXPECT_EQ(keyVariable, row.keyAfter);
        if (row.shared) {
            EXPECT_FALSE(sign.ownsTexture);
            EXPECT_EQ(sign.texture, resources.textures.Find(row.shared, false));
        } else {
            EXPECT_TRUE(sign.ownsTexture);
            EXPECT_EQ(Width(sign.texture), row.width);
        }
        EXPECT_EQ(static_cast<zoltProp*>(sign.props.GetHead())->GetTexture(), sign.texture);
    }
    // The shortcut's picture came from the store: the picture was rendered once.
    const std::string log = LogText();
    const std::string rendered = "\r\n---->Rendering Preview for D:\\photo.png";
    ASSERT_NE(log.find(rendered), std::string::npos);
    EXPECT_EQ(log.find(rendered, log.find(rendered) + 1), std::string::npos);
    EXPECT_NE(log.find("\r\n---->Got Preview for D:\\photo.png"), std::string::npos);
    EXPECT_NE(log.find("\r\nFound Element: D:\\photo.png"), std::string::npos);
}

// The preview of a file whose drive has stopped answering: the sign shows the file's icon after at
// most the bounded wait for the drive, and the file itself is not read.
TEST_F(Signs, AFileOnADriveThatHangsShowsItsIconAndIsNotRead)
{
    const LONG photo = FileKey("photo.png", Picture(300, 200));
    fslib::testing::HeldDriveRootsOnAMovingClock heldD("D");
    int keyVariable = photo;
    zoltPreviewSign sign;
    ASSERT_TRUE(sign.Create(0, &keyVariable));
    ASSERT_TRUE(sign.Show());
    EXPECT_LT(heldD.Now(), 2 * kDriveRootPatience);
    EXPECT_TRUE(sign.ownsTexture);
    EXPECT_EQ(Width(sign.texture), 64);
    EXPECT_EQ(LogText().find("Preview for D:\\photo.png"), std::string::npos);
}

TEST_F(Signs, SecondVisitIsServedFromTheThumbnailStore)
{
    const LONG photo = FileKey("photo.png", Picture(400, 300));
    int keyVariable = photo;
    zoltPreviewSign sign;
    ASSERT_TRUE(sign.Create(2, &keyVariable));
    ASSERT_TRUE(sign.Show());
    const std::vector<std::uint8_t> first = Pixels(sign.texture);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(sign.Hide());

    // The file is now no picture at all, its time kept (as a file whose time says it is the one
    // the preview was made of): only the store can answer.
    const auto time = std::filesystem::last_write_time(Host("D:\\photo.png"));
    std::ofstream(Host("D:\\photo.png"), std::ios::binary | std::ios::trunc) << "not a picture";
    std::filesystem::last_write_time(Host("D:\\photo.png"), time);
    ASSERT_TRUE(sign.Show());
    EXPECT_TRUE(sign.ownsTexture);
    EXPECT_EQ(Width(sign.texture), 128);
    EXPECT_FALSE(Pixels(sign.texture).empty());

    // Enlarged, the stored thumbnail keeps its own size (fitted within 256 by 256).
    sign.fullSize = true;
    ASSERT_TRUE(sign.Refresh());
    EXPECT_EQ(Width(sign.texture), 256);
    EXPECT_EQ(sign.texture->GetImage()->height, 192);
    sign.fullSize = false;
    ASSERT_TRUE(sign.Refresh());
    EXPECT_EQ(Width(sign.texture), 128);
    // A hidden sign does not refresh.
    ASSERT_TRUE(sign.Hide());
    EXPECT_FALSE(sign.Refresh());
}

// A door shows a preview only of its file as it is now, although the tree keeps the times the
// folder was first read with. When the file was written again (to the 100 ns the store keeps) or
// moved away and another written under its name, a document's stored preview is not shown (the
// preview generator makes it again) and a picture is rendered again from the file, then served
// from the store.
TEST_F(Signs, ADoorShowsNoPreviewMadeBeforeItsFileWasWrittenAgain)
{
    enum class Change { None,
        WrittenAgain,
        Replaced };
    struct Row {
        const char* what;
        const char* name;
        Change change;
    };
    const Row rows[] = {
        { "a document left as it was", "note3a.txt", Change::None },
        { "a document written again, 100 ns later", "note3b.txt", Change::WrittenAgain },
        { "a document moved away, another written under its name", "note3c.txt", Change::Replaced },
        { "a picture left as it was", "photoa.png", Change::None },
        { "a picture written again, 100 ns later", "photob.png", Change::WrittenAgain },
        { "a picture moved away, another written under its name", "photoc.png", Change::Replaced },
    };
    const auto isPicture = [](const Row& row) { return std::string_view(row.name).ends_with(".png"); };
    // Every file is made before the drive is first read, a day ago.
    std::map<std::string, std::filesystem::file_time_type> made;
    for (const Row& row : rows) {
        MakeFile(row.name, isPicture(row) ? Picture(300, 200) : std::vector<std::uint8_t> { 'o', 'l', 'd' });
        const std::filesystem::path host = Host(std::string("D:\\") + row.name);
        made[row.name] = std::filesystem::last_write_time(host) - std::chrono::hours(24);
        std::filesystem::last_write_time(host, made[row.name]);
    }
    // The old file's page, stored as the preview generator stores it.
    BITMAPHANDLE page {};
    ASSERT_EQ(L_CreateBitmap(&page, 0, 16, 12, 24, ORDER_BGR, nullptr, 0), IMG_SUCCESS);
    const auto rendered = [this](const Row& row) {
        const std::string log = LogText();
        const std::string line = std::string("\r\n---->Rendering Preview for D:\\") + row.name;
        int count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CFileElement* element = nullptr;
        ASSERT_EQ(TheDatabaseManager().GetRoot()->FindPath(CString((std::string("D:\\") + row.name).c_str()), element), 0);
        int keyVariable = element->GetKey();
        zoltPreviewSign sign;
        ASSERT_TRUE(sign.Create(0, &keyVariable));
        if (isPicture(row)) {
            ASSERT_TRUE(sign.Show());
            ASSERT_EQ(rendered(row), 1);
            ASSERT_TRUE(sign.Hide());
        } else {
            ASSERT_EQ(TheThumbDatabase().PutThumbnail(nullptr, &page, element, nullptr, 0), 0);
        }

        const std::filesystem::path host = Host(std::string("D:\\") + row.name);
        switch (row.change) {
        case Change::None:
            break;
        case Change::WrittenAgain:
            MakeFile(row.name, isPicture(row) ? Picture(200, 300) : std::vector<std::uint8_t> { 'n', 'e', 'w' });
            std::filesystem::last_write_time(host, made[row.name] + std::chrono::nanoseconds(100));
            break;
        case Change::Replaced:
            std::filesystem::rename(host, host.string() + ".moved");
            MakeFile(row.name, isPicture(row) ? Picture(200, 300) : std::vector<std::uint8_t> { 's', 'h', 'o', 'r', 't' });
            break;
        }

        ASSERT_TRUE(sign.Show());
        const bool same = row.change == Change::None;
        if (isPicture(row)) {
            EXPECT_TRUE(sign.ownsTexture);
            EXPECT_EQ(rendered(row), same ? 1 : 2) << "rendered again only when the file changed";
            // Made again, the new preview is the file's own from now on.
            ASSERT_TRUE(sign.Hide());
            ASSERT_TRUE(sign.Show());
            EXPECT_EQ(rendered(row), same ? 1 : 2);
        } else if (same) {
            EXPECT_TRUE(sign.ownsTexture);
            EXPECT_EQ(Width(sign.texture), 128);
        } else {
            EXPECT_FALSE(sign.ownsTexture);
            EXPECT_EQ(sign.texture, TheResourcer().textures.Find("nopreview1.bmp", false));
        }
    }
    L_FreeBitmap(&page);
}

} // namespace

// The library's questions as the explorer answers them: the confirmations' texts, lines and end
// codes, and the protected-folder warning's cases.
#include "DialogFixture.h"

#include "korrel/dialogs/ConfirmFileDialog.h"
#include "korrel/dialogs/ConfirmationText.h"
#include "korrel/dialogs/GuardianDialog.h"
#include "korrel/library/ExplorerLibraryHost.h"
#include "korrel/library/ScrapyardUse.h"

#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/Windows.h"

#include <utime.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using korrel::test::ScriptedSteps;
using win32::test::TempDrive;

class ConfirmationDialogsTest : public korrel::test::DialogFixture {
protected:
    // Asks the host and keeps what the dialog showed in these controls.
    int Ask(int type, const char* first, const char* second, int button, std::initializer_list<int> controls = {},
        INT_PTR firstElement = 0, INT_PTR secondElement = 0)
    {
        m_shown.clear();
        m_caption.clear();
        ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
            m_caption = request.caption;
            for (int id : controls) {
                char text[600] = {};
                GetDlgItemTextA(request.window, id, text, sizeof text);
                m_shown[id] = text;
                m_drawnAsItIs[id] = (GetWindowLongA(GetDlgItem(request.window, id), GWL_STYLE) & SS_NOPREFIX) != 0;
            }
            return button;
        } });
        const int answer = m_host.ConfirmFileOperation(m_answers, type, first, second, firstElement, secondElement);
        m_asked = steps.Taken();
        return answer;
    }

    korrel::ExplorerLibraryHost m_host;
    CConfirmAnswers m_answers;
    std::map<int, std::string> m_shown;
    std::map<int, bool> m_drawnAsItIs; // an "&" in the text is shown, not taken as a mnemonic
    std::string m_caption;
    std::size_t m_asked { 0 };
};

TEST(ConfirmationText, NamesAreCapitalisedWordByWord)
{
    EXPECT_EQ(korrel::CapitaliseWords("c:\\my files\\a.txt"), "C:\\My Files\\A.Txt");
    EXPECT_EQ(korrel::CapitaliseWords("X-RAY.bmp"), "X-Ray.Bmp");
    EXPECT_EQ(korrel::CapitaliseWords("2nd draft_v3"), "2nd Draft_V3");
    EXPECT_EQ(korrel::CapitaliseWords(""), "");
}

// Words are made of characters, not bytes: a letter of any script is a letter, lowered and raised
// as a whole, and the letter after it goes on its word.
TEST(ConfirmationText, LettersOfEveryScriptAreCapitalisedAsCharacters)
{
    const std::pair<const char*, const char*> cases[] = {
        { "notes \u00e9t\u00e9.txt", "Notes \u00c9t\u00e9.Txt" }, // accented at a word's start and in it
        { "CAF\u00c9 cr\u00e8me", "Caf\u00e9 Cr\u00e8me" }, // an accented capital lowered
        { "\u00fcber \u00e4rger", "\u00dcber \u00c4rger" },
        { "\u03b1\u03b2\u03b3 \u0436\u0443\u043a", "\u0391\u03b2\u03b3 \u0416\u0443\u043a" }, // Greek, Cyrillic
        { "\u65e5\u672c\u8a9e file.txt", "\u65e5\u672c\u8a9e File.Txt" }, // CJK: letters without case
        { "\u65e5x", "\u65e5x" }, // so a letter after one is not a word's first
        { "\U0001f600smile.txt", "\U0001f600Smile.Txt" }, // an emoji is no letter: a word begins after it
        { "stra\u00dfe", "Stra\u00dfe" }, // a letter with no one-letter capital stays
        { "a & b&&c&", "A & B&&C&" },
        { "bad\xFF"
          "byte",
            "Bad\xFF"
            "Byte" }, // a byte that is no character is kept, and ends a word
    };
    for (auto [name, shown] : cases)
        EXPECT_EQ(korrel::CapitaliseWords(name), shown) << name;
}

TEST_F(ConfirmationDialogsTest, TheQuestionNamesTheItemsAsTheLibraryGaveThem)
{
    struct Case {
        int type;
        const char* first;
        const char* second;
        const char* caption;
        const char* question;
    };
    const Case cases[] = {
        { 2, "C:\\DOCS\\my LETTER.txt", nullptr, "Confirm File Delete",
            "Are you sure you want to send 'My Letter.Txt' to the Scrapyard ?" },
        { 3, "c:\\data\\old reports", nullptr, "Confirm Folder Delete",
            "Are you sure you want to send the folder 'Old Reports' and all its subfolders to the scrapyard? " },
        { 5, "d:\\in\\x-ray.BMP", "c:\\pics\\x-ray.bmp", "Confirm File Replace",
            "Folder 'C:\\Pics' already contains a file named 'X-Ray.Bmp'." },
        { 5, "d:\\in\\x-ray.BMP", "c:\\x.bmp", "Confirm File Replace", "Folder 'C:' already contains a file named 'X-Ray.Bmp'." },
        { 6, "C:\\Src\\F", "C:\\Dest\\f", "Confirm Folder Replace",
            "Folder 'C:\\Dest' already contains a folder named 'F'.\n\nIf the files in the existing folder have the same name as "
            "files in the other folder, they will be replaced.  Do you want to continue ?" },
        { 2, "C:\\50%2 off.txt", nullptr, "Confirm File Delete", "Are you sure you want to send '50%2 Off.Txt' to the Scrapyard ?" },
    };
    for (const auto& c : cases) {
        Ask(c.type, c.first, c.second, korrel::kConfirmNo, { korrel::kConfirmQuestion });
        EXPECT_EQ(m_caption, c.caption) << c.first;
        EXPECT_EQ(m_shown[korrel::kConfirmQuestion], c.question) << c.first;
    }
}

// A question names an item whole: every "&" in its name is shown as it is, never taken for a mnemonic.
TEST_F(ConfirmationDialogsTest, ANameWithAnAmpersandIsShownWholeInEveryQuestion)
{
    struct Case {
        int type;
        const char* first;
        const char* second;
        const char* named;
    };
    const Case cases[] = {
        { 2, "C:\\Docs\\a file with spaces & 'quotes'.txt", nullptr, "'A File With Spaces & 'Quotes'.Txt'" },
        { 3, "C:\\R&&D", nullptr, "'R&&D'" },
        { 5, "D:\\In\\ends&", "C:\\Q&A\\ends&", "Folder 'C:\\Q&A' already contains a file named 'Ends&'." },
        { 6, "D:\\&first", "C:\\B\\&first", "a folder named '&First'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        Ask(c.type, c.first, c.second, korrel::kConfirmNo, { korrel::kConfirmQuestion });
        EXPECT_NE(m_shown[korrel::kConfirmQuestion].find(c.named), std::string::npos) << m_shown[korrel::kConfirmQuestion];
        EXPECT_TRUE(m_drawnAsItIs[korrel::kConfirmQuestion]);
    }
}

TEST_F(ConfirmationDialogsTest, EachButtonAnswersItsCodeAndYesToAllIsNotAskedAgain)
{
    struct Case {
        int button;
        int answer;
    };
    const Case buttons[] = {
        { korrel::kConfirmYes, fslib::AnswerYes },
        { korrel::kConfirmYesToAll, fslib::AnswerYesToAll },
        { korrel::kConfirmNo, fslib::AnswerNo },
        { IDCANCEL, fslib::AnswerCancel },
    };
    for (int type : { 2, 3, 5, 6 }) {
        for (const auto& b : buttons) {
            m_answers = CConfirmAnswers();
            EXPECT_EQ(Ask(type, "C:\\a.txt", type >= 5 ? "C:\\B\\a.txt" : nullptr, b.button), b.answer)
                << "type " << type << " button " << b.button;
        }
        // The last answers object holds nothing; a yes to all is kept for its type only.
        EXPECT_EQ(Ask(type, "C:\\a.txt", nullptr, korrel::kConfirmYesToAll), fslib::AnswerYesToAll);
        EXPECT_EQ(Ask(type, "C:\\b.txt", nullptr, korrel::kConfirmNo), fslib::AnswerYesToAll);
        EXPECT_EQ(m_asked, 0u) << "type " << type;
    }
    for (int type : { 0, 11, -1 }) {
        EXPECT_EQ(Ask(type, "C:\\a.txt", nullptr, IDOK), fslib::AnswerNothingAsked) << type;
        EXPECT_EQ(m_asked, 0u) << type;
    }
}

TEST_F(ConfirmationDialogsTest, AReplacedFileShowsTheDateAndSizeOfEachFileFound)
{
    std::filesystem::create_directories(HostC("In"));
    TempDrive::WriteHostFile(HostC("In/x.bmp"), std::string(1234, 'x'));
    // 3 February 2001, 04:05 UTC: shown as stored, not in local time.
    const struct utimbuf times {
        981173100, 981173100
    };
    ASSERT_EQ(utime(HostC("In/x.bmp").c_str(), &times), 0);
    Ask(5, "C:\\In\\x.bmp", "C:\\Pics\\x.bmp", korrel::kConfirmNo, { korrel::kIncomingLine, korrel::kReplacedLine });
    EXPECT_EQ(m_shown[korrel::kIncomingLine], "03/02/2001  4:05, size 1.2kb");
    EXPECT_EQ(m_shown[korrel::kReplacedLine], "(unknown date and size)") << "no such file";

    // Elements given: their access date and size stand for the disk's.
    CFileElement* file = Find("C:\\In\\x.bmp");
    ASSERT_NE(file, nullptr);
    Ask(5, "C:\\In\\x.bmp", "C:\\In\\x.bmp", korrel::kConfirmNo, { korrel::kReplacedLine }, 0, reinterpret_cast<INT_PTR>(file));
    EXPECT_EQ(m_shown[korrel::kReplacedLine], (file->GetAccessDateText() + ", size 1.2kb").str());
}

// A file about to replace a folder of its name: the question names a folder, and says what the
// folder holds all the way down, not a file's date and size.
TEST_F(ConfirmationDialogsTest, AFolderInTheWayOfAFileIsNamedAsAFolderWithWhatItHolds)
{
    struct Case {
        const char* what;
        std::vector<const char*> files; // below B/Stuff.txt
        const char* line;
    };
    const Case cases[] = {
        { "files and a folder", { "a", "b", "c", "sub/d" }, "a folder holding 4 files in 2 folders" },
        { "one file", { "a" }, "a folder holding 1 file" },
        { "nothing", {}, "an empty folder" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(HostC("B"));
        std::filesystem::create_directories(HostC("B/Stuff.txt"));
        for (const char* file : c.files) {
            std::filesystem::create_directories(std::filesystem::path(HostC(std::string("B/Stuff.txt/") + file)).parent_path());
            TempDrive::WriteHostFile(HostC(std::string("B/Stuff.txt/") + file), "x");
        }
        Ask(5, "C:\\In\\Stuff.txt", "C:\\B\\Stuff.txt", korrel::kConfirmNo, { korrel::kConfirmQuestion, korrel::kReplacedLine });
        EXPECT_EQ(m_shown[korrel::kConfirmQuestion], "Folder 'C:\\B' already contains a folder named 'Stuff.Txt'.");
        EXPECT_EQ(m_shown[korrel::kReplacedLine], c.line);
    }
}

// A folder about to replace a file of its name: the question names the file that stands there, and
// says what the folder coming holds.
TEST_F(ConfirmationDialogsTest, AFolderOntoAFileNamesTheFileAndWhatTheFolderHolds)
{
    std::filesystem::create_directories(HostC("In/Sub"));
    TempDrive::WriteHostFile(HostC("In/Sub/a"), "x");
    TempDrive::WriteHostFile(HostC("B/Sub"), "plain");
    Ask(5, "C:\\In\\Sub", "C:\\B\\Sub", korrel::kConfirmNo, { korrel::kConfirmQuestion, korrel::kIncomingLine });
    EXPECT_EQ(m_shown[korrel::kConfirmQuestion], "Folder 'C:\\B' already contains a file named 'Sub'.");
    EXPECT_EQ(m_shown[korrel::kIncomingLine], "a folder holding 1 file");
}

TEST_F(ConfirmationDialogsTest, WhileTheLibraryWaitsForAnAnswerTheScrapyardsAreInUse)
{
    std::vector<bool> inUse;
    std::vector<std::string> texts;
    const ScriptedSteps::Step answer = [&](const ui::ModalRequest& request) -> std::optional<int> {
        inUse.push_back(korrel::ScrapyardInUse::Active());
        texts.push_back(request.text);
        return request.kind == ui::ModalRequest::Kind::MessageBox ? IDRETRY : IDCANCEL;
    };
    ScriptedSteps steps(std::vector<ScriptedSteps::Step>(3, answer));
    EXPECT_EQ(m_host.ConfirmFileOperation(m_answers, 2, "C:\\a.txt", nullptr, 0, 0), fslib::AnswerCancel);
    EXPECT_EQ(m_host.ProtectedFolderDoModal("Windows", 1, 0), korrel::kGuardianRefused);
    EXPECT_EQ(m_host.LibraryMessageBox("The disk is full.", MB_RETRYCANCEL | MB_ICONERROR, 0), IDRETRY);
    EXPECT_EQ(inUse, (std::vector<bool> { true, true, true }));
    EXPECT_EQ(texts.back(), "The disk is full.");
    EXPECT_FALSE(korrel::ScrapyardInUse::Active());
}

TEST_F(ConfirmationDialogsTest, TheGuardianLetsABeginnerGoOnOnlyOutsideTheSystemsFolders)
{
    struct Case {
        int beginner;
        int kind;
        bool tick;
        int button;
        int answer;
        const char* label; // "" when the box is not offered
    };
    const char* const session = "Don't ask about this folder again this session";
    const char* const ever = "Don't ask about this folder again, EVER!";
    const Case cases[] = {
        { 0, 1, false, IDOK, 5, session },
        { 0, 1, true, IDOK, 3, session },
        { 0, 0, false, IDOK, 5, ever },
        { 0, 0, true, IDOK, 3, ever },
        { 1, 1, false, IDOK, 6, "" },
        { 1, 1, true, IDOK, 6, "" },
        { 1, 0, false, IDOK, 5, session },
        { 1, 0, true, IDOK, 3, session },
        { 0, 1, true, IDCANCEL, 6, session },
        { 0, 0, false, IDCANCEL, 6, ever },
        { 1, 0, true, IDCANCEL, 6, session },
    };
    for (const auto& c : cases) {
        bool boxShown = false, cancelShown = false;
        std::string label, warning, closing;
        ScriptedSteps steps({ [&](const ui::ModalRequest& request) -> std::optional<int> {
            HWND box = GetDlgItem(request.window, korrel::kGuardianDontAsk);
            boxShown = IsWindowVisible(box);
            cancelShown = IsWindowVisible(GetDlgItem(request.window, IDCANCEL));
            char text[600] = {};
            GetWindowTextA(box, text, sizeof text);
            label = text;
            GetDlgItemTextA(request.window, korrel::kGuardianWarning, text, sizeof text);
            warning = text;
            GetDlgItemTextA(request.window, korrel::kGuardianClosing, text, sizeof text);
            closing = text;
            if (c.tick)
                SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
            return c.button;
        } });
        const int answer = m_host.ProtectedFolderDoModal("System32", c.kind, c.beginner);
        const std::string which = std::to_string(c.beginner) + "/" + std::to_string(c.kind) + (c.tick ? " ticked " : " ")
            + std::to_string(c.button);
        EXPECT_EQ(answer, c.answer) << which;
        const bool offered = *c.label != '\0';
        EXPECT_EQ(boxShown, offered) << which;
        EXPECT_EQ(cancelShown, offered) << which;
        if (offered) {
            EXPECT_EQ(label, c.label) << which;
        }
        EXPECT_TRUE(warning.starts_with("The 'System32' folder and its content,")) << which;
        EXPECT_EQ(closing.starts_with("If you still wish to go ahead"), !offered) << which;
    }
}

} // namespace

// The rich-edit control as the programs use it, hidden: text appended in runs of format, then
// streamed out as RTF or plain text through a callback in pieces.

#include "UiFixture.h"

#include "platform/ui/afx/AfxRich.h"

#include <cstring>
#include <string>

namespace ui::test {
namespace {

// Appends each piece to the std::string the cookie points at and reports every byte as taken;
// returning 0 lets the stream go on.
DWORD CollectStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written)
{
    reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    *written = size;
    return 0;
}

// Takes five bytes, then stops the stream.
DWORD StopAfterFive(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* written)
{
    // The first call takes at most five bytes; any later call finds the string no longer empty and
    // returns 1, which stops the stream.
    auto* out = reinterpret_cast<std::string*>(cookie);
    if (!out->empty())
        return 1;
    *written = std::min<LONG>(5, size);
    out->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(*written));
    return 0;
}

using RichEditTest = UiTest;

TEST_F(RichEditTest, AHiddenControlBuildsFormattedTextAndStreamsItOut)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, "Recorder", "Feedback", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(ES_MULTILINE, RECT { 0, 0, 200, 100 }, &frame, 1));
    auto append = [&](const char* text, DWORD effects) {
        // Putting the caret at the end makes each run an append, and the format set on that empty
        // selection applies to the text then typed.
        edit.SetSel(-1, -1);
        CHARFORMAT format;
        format.cbSize = sizeof format;
        format.dwMask = CFM_BOLD | CFM_ITALIC;
        format.dwEffects = effects;
        edit.SetSelectionCharFormat(format);
        edit.ReplaceSel(text);
    };
    append("Name: ", CFE_BOLD);
    append("{Ann}\n", 0);
    append("Note", CFE_ITALIC);
    // The length is 6 for "Name: ", 6 for "{Ann}\n" (the newline counts as one) and 4 for "Note".
    EXPECT_EQ(edit.GetTextLength(), 16);
    long start = 0;
    long end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 16);
    std::string rtf;
    EDITSTREAM stream;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&rtf);
    stream.pfnCallback = &CollectStream;
    EXPECT_GT(edit.StreamOut(SF_RTF, stream), 0);
    // A search from position 0 that finds the text at 0 means the RTF begins with its header.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("\\b Name: }"), std::string::npos) << rtf;
    // Braces in the text come out escaped, and the newline comes out as a paragraph mark.
    EXPECT_NE(rtf.find("\\{Ann\\}\\par"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\i Note}"), std::string::npos) << rtf;
    std::string plain;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&plain);
    edit.StreamOut(SF_TEXT, stream);
    EXPECT_EQ(plain, "Name: {Ann}\nNote");
    // A callback that stops ends the stream with its error.
    std::string cut;
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&cut);
    stream.pfnCallback = &StopAfterFive;
    // Only five bytes get written, "Name:", and the stream keeps the callback's 1 as its error.
    EXPECT_EQ(edit.StreamOut(SF_TEXT, stream), 5);
    EXPECT_EQ(stream.dwError, 1u);
    EXPECT_EQ(cut, "Name:");
    frame.DestroyWindow();
}

} // namespace
} // namespace ui::test

// The glossary's wording, and its index built once from the terms.

#include "zolt/shell/HelpTexts.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>

namespace zolt {
namespace {

// One glossary row: the term shown in links and in the index, and its definition. Both views point
// into string literals, so they stay valid for the whole run.
struct GlossaryEntry {
    std::string_view term;
    std::string_view text;
};

// Row i is glossary id 500 + i, so the order must match the ids the texts link to: <529:File>
// depends on "File" being row 29. The array type fixes the count: extra initialisers would not
// compile, and missing ones would leave empty rows. Each definition ends with a blank so the
// layout places its last word.
constexpr std::array<GlossaryEntry, kGlossaryCount> kGlossary { {
    { "3D", "Three-dimensional: shown with height, width and depth, so that you can walk around in it. " },
    { "3D Engine", "The part of a program that draws a <500:3D> scene many times a second as you move. " },
    { "Alphanumeric", "Made of letters and digits. " },
    { "Background (Windows)", "A window that is open but not the one you are working in. See <532:Foreground (Windows)>. " },
    { "Bandwidth", "How much <519:Data> a connection can carry in a second. " },
    { "Beta", "A test version of a program, given out before the finished one. " },
    { "Bit", "The smallest piece of computer <519:Data> , a 0 or a 1. Eight bits make a <508:Byte>. " },
    { "Button", "A picture on the screen that does something when you <510:Click> it. " },
    { "Byte", "Eight <506:Bit>s, enough to hold one letter. " },
    { "CD-ROM", "A disc that a computer can read but not write. " },
    { "Click", "Pressing and releasing a <548:Mouse> button once. " },
    { "Clipboard", "A place that holds what you <515:Copy> or <518:Cut> until you <554:Paste> it. " },
    { "Close", "To end a window or a program. " },
    { "Compatibility", "Whether a program or device works with your computer. " },
    { "Compression (or 'Zipping')", "Storing a <529:File> in less space. See <524:Decompression (or 'UnZipping')>. " },
    { "Copy", "To make a second, identical version of something. " },
    { "CPU", "The central processor: the chip that carries out a program's instructions. " },
    { "Crash", "When a program stops working suddenly. " },
    { "Cut", "To take something away so that it can be put somewhere else with <554:Paste>. " },
    { "Data", "Information kept by a computer: text, pictures, sounds and numbers. " },
    { "Database", "An organised store of <519:Data> that can be searched quickly. " },
    { "Date Created", "The day a <529:File> was first made. " },
    { "Date Last Accessed", "The day a <529:File> was last opened. " },
    { "Date Modified", "The day a <529:File> was last changed. " },
    { "Decompression (or 'UnZipping')", "Turning a compressed <529:File> back into its normal form. " },
    { "Digital", "Kept as numbers, as everything in a computer is. " },
    { "Directory", "Another word for a <531:Folder>. " },
    { "Drive", "A device that stores files, such as a hard disk or a <509:CD-ROM>. In Quib Zolt each drive is a floor. " },
    { "E-mail", "Messages sent from one computer to another over a network. " },
    { "File", "One document, picture, sound or program, stored under a name. In Quib Zolt each file is a room. " },
    { "Filetypes", "The kinds of <529:File> , told apart by the ending of their names, such as .txt or .bmp. " },
    { "Folder", "A named place that holds files and other folders. In Quib Zolt each folder is a corridor. " },
    { "Foreground (Windows)", "The window you are working in now. " },
    { "Gigabyte (GB)", "About a thousand <541:Megabyte (Mb)>s. " },
    { "Graphic Card", "The part of a computer that draws the picture on the <547:Monitor>. " },
    { "Hardware", "The parts of a computer you can touch. See <563:Software>. " },
    { "Icon", "A small picture that stands for a <529:File> or a program. " },
    { "ISDN", "A digital telephone line that carries <519:Data> faster than a <546:Modem>. " },
    { "ISP", "An internet service provider: a company that connects you to the internet. " },
    { "Kilobyte (KB)", "About a thousand <508:Byte>s. " },
    { "Maximize", "To make a window fill the screen. " },
    { "Megabyte (Mb)", "About a thousand <539:Kilobyte (KB)>s. " },
    { "Memory", "Where a computer keeps what it is working on. See <557:RAM>. " },
    { "Menu Bar", "The row of menu names along the top of a window. " },
    { "Minimize", "To shrink a window out of the way without closing it. " },
    { "MMX", "Extra instructions in some processors that speed up pictures and sound. " },
    { "Modem", "A device that connects a computer to others over a telephone line. " },
    { "Monitor", "The screen of a computer. " },
    { "Mouse", "The device you move on the desk to move the pointer. " },
    { "Multi-Tasking", "Running several programs at once. " },
    { "Multimedia", "Text, pictures, sound and video together. " },
    { "Networking", "Connecting computers so that they can share files and devices. " },
    { "On-line", "Connected to a network or to the internet. " },
    { "Operating System (OS)", "The program that runs the computer and starts every other program. " },
    { "Paste", "To put what you have copied or cut into a new place. " },
    { "Peripheral", "A device attached to a computer, such as a printer. " },
    { "Pixel", "One dot of the picture on the screen. " },
    { "RAM", "The computer's working <542:Memory>. It is emptied when the computer is switched off. " },
    { "Real-time", "Happening as you watch, without waiting. " },
    { "Registry", "Where the <553:Operating System (OS)> keeps its settings. " },
    { "Screen Resolution", "How many <556:Pixel>s the screen shows across and down. " },
    { "Server", "A computer that provides files or services to other computers. " },
    { "Shortcut", "A small <529:File> that opens another file, folder or program. " },
    { "Software", "Programs: the instructions a computer follows. See <535:Hardware>. " },
    { "Sound Card", "The part of a computer that plays and records sound. " },
    { "Spreadsheet", "A program that keeps numbers in rows and columns and works out totals. " },
    { "Start Menu", "The menu of the desktop from which you start programs. " },
    { "Thumbnails", "Small versions of pictures, used as previews. " },
    { "Toolbars", "Rows of buttons in a window for commands used often. " },
    { "Virus", "A harmful program that copies itself onto other computers. " },
    { "Word Processing", "Writing and changing text documents on a computer. " },
} };

// Produces "<500:3D>/0<501:3D Engine>/0…": each term becomes a link with a three-digit id, and the
// links are joined by the "/0" line break.
std::string BuildIndex()
{
    std::string index;
    for (int i = 0; i < kGlossaryCount; ++i) {
        char id[16];
        // The link readers take exactly three digits before ':'. Ids 500 to 570 always print as
        // three digits.
        std::snprintf(id, sizeof id, "%03d", kGlossaryFirst + i);
        // The break goes before every link but the first, so the index ends with '>' and the
        // layout does not drop its last link.
        if (i > 0)
            index += "/0";
        index += '<';
        index += id;
        index += ':';
        index += kGlossary[std::size_t(i)].term;
        index += '>';
    }
    return index;
}

}

// Ids outside 500 to 570 give an empty view. Otherwise the row is id − 500: 529 gives row 29, the
// definition of "File".
std::string_view GlossaryText(int id)
{
    if (id < kGlossaryFirst || id >= kGlossaryFirst + kGlossaryCount)
        return {};
    return kGlossary[std::size_t(id - kGlossaryFirst)].text;
}

// Bounds and indexing are the same as in GlossaryText; 500 gives "3D".
std::string_view GlossaryTerm(int id)
{
    if (id < kGlossaryFirst || id >= kGlossaryFirst + kGlossaryCount)
        return {};
    return kGlossary[std::size_t(id - kGlossaryFirst)].term;
}

// Built on the first call and kept until exit, so the returned view stays valid.
std::string_view GlossaryIndex()
{
    static const std::string index = BuildIndex();
    return index;
}

// Tips 0 to 85 and glossary entries 500 to 570. Ids 86 to 499 and any id above 570 name nothing.
bool IsHelpId(int id)
{
    return (id >= 0 && id < kHelpTipCount) || (id >= kGlossaryFirst && id < kGlossaryFirst + kGlossaryCount);
}

std::vector<zoltHelpLink> HelpLinks(std::string_view text)
{
    std::vector<zoltHelpLink> links;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        // A '/' and the character after it are skipped together, as the layout reads them as a
        // line break, so "/0" never starts a word here.
        if (c == '/') {
            at += 2;
            continue;
        }
        if (c == '<') {
            const std::size_t end = text.find('>', at);
            if (end == std::string_view::npos)
                break;
            int id = -1;
            // The id is read only when ':' sits four places after '<' and '>' is not before it.
            // "<529:File>" gives 529, while "<52:File>" is still a link but keeps id -1.
            if (end >= at + 5 && text[at + 4] == ':') {
                const char* first = text.data() + at + 1;
                // All three characters must be consumed: "<5a9:X>" stops after the 5, so the id
                // falls back to -1.
                const auto [last, error] = std::from_chars(first, first + 3, id);
                if (error != std::errc() || last != first + 3)
                    id = -1;
            }
            // The title starts after "<NNN:" but is clamped at '>', so a short link such as "<>"
            // gives an empty title instead of a range past the end.
            const std::size_t title = std::min(at + 5, end);
            links.push_back({ id, text.substr(title, end - title) });
            at = end + 1;
            continue;
        }
        // A plain word is skipped up to the next blank, so a '<' inside a word starts no link. A
        // word with no blank after it ends the scan, as it does in the layout.
        const std::size_t blank = text.find(' ', at);
        if (blank == std::string_view::npos)
            break;
        at = blank + 1;
    }
    return links;
}

}

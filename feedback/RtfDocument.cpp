#include "feedback/RtfDocument.h"

#include "feedback/RtfText.h"
#include "platform/win32/Files.h"

#include <algorithm>
#include <cstring>

CRtfDocument theRtfDocument;

CHARFORMAT CRtfDocument::EditorDefaultFormat()
{
    CHARFORMAT format;
    format.cbSize = sizeof(CHARFORMAT);
    format.dwMask = CFM_SIZE | CFM_COLOR | CFM_FACE | CFM_OFFSET | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE
        | CFM_STRIKEOUT | CFM_PROTECTED;
    format.dwEffects = CFE_AUTOCOLOR;
    format.yHeight = 200;
    format.yOffset = 0;
    format.crTextColor = 255;
    format.bCharSet = 0;
    format.bPitchAndFamily = 0x31;
    std::strcpy(format.szFaceName, "Arial");
    return format;
}

void CRtfDocument::Append(const CString& text, const CHARFORMAT& format)
{
    const LONG start = m_length;
    // The offsets are 32-bit; a document past that keeps its runs and stops counting.
    m_length = static_cast<LONG>(std::min<long long>(0x7FFFFFFF, static_cast<long long>(m_length) + text.GetLength()));
    m_runs.push_back(RtfRun { format, start, m_length, text });
}

void CRtfDocument::Clear()
{
    m_runs.clear();
    m_length = 0;
}

std::string CRtfDocument::Document() const
{
    std::size_t textBytes = 0;
    for (const auto& run : m_runs)
        textBytes += static_cast<std::size_t>(run.text.GetLength());
    std::string out;
    out.reserve(textBytes + textBytes / 8 + m_runs.size() * 128);
    for (const auto& run : m_runs)
        feedback::AppendRtfRun(out, run.text.view(), run.format);
    out.append(m_runs.size(), '}');
    return out;
}

bool CRtfDocument::Write(LPCSTR path) const
{
    const std::string bytes = Document();
    // The report is a file of its own: a link planted under its name is replaced, never written
    // through, and a failed write leaves an earlier report as it was.
    return win32::ReplaceFileAtName(path, bytes.data(), bytes.size()) != FALSE;
}

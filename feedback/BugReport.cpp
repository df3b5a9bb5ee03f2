/*
 * Builds a bug report from the user's answers and from probes of the PC. Fixed tables give each
 * test's printed row, the order the probes run in, the country list and the answers that must be
 * filled in. BugTestResults::RunTests fills one value for each switched-on test through a
 * BugProbes, and does so only once; SystemBugProbes answers each test from the PC probe functions.
 * BugDocumentRuns then joins the header runs and the body runs into one list of styled text runs,
 * and the body's first separator takes the header's last style.
 */
#include "feedback/BugReport.h"

#include "feedback/PcProbes.h"

#include <string>
#include <utility>

namespace feedback {

namespace {

// The body prints rows in this array order, while switches and results are indexed by each row's
// test value rather than by its place here.
const BugTestRow kBugTestRows[kBugTestCount] = {
    { BugTest::Processor, 1147, "CPU Type", 1106, 1106, "\nCPU Type : " },
    { BugTest::Memory, 1148, "RAM (MB)", 1131, 1131, "\nRAM (MB) : " },
    { BugTest::VideoDrivers, 1149, "Video Driver(s)", 1156, 1156, "\nVideo Driver(s) : " },
    { BugTest::Windows, 1043, "Windows", 1193, 1193, "\nWindows : " },
    { BugTest::Drives, 1045, "Drives", 1218, 1218, "\nDrives : " },
    { BugTest::DatabaseSizes, 1046, "ZYDB Size", 1242, 1235, "\nZYDB Size : " },
    { BugTest::FreeDiskSpace, 1047, "Free Disk Space", 1267, 1267, "\nFree Disk Space : " },
    { BugTest::ExeDates, 1048, "EXE date", 1292, 1292, "\nEXE date : " },
    { BugTest::InstallFolder, 1049, "Install Dir", 1329, 1329, "\nInstall Dir : " },
    { BugTest::DirectX, 1050, "DirectX", 1355, 1355, "\nDirectX : " },
};

// Probes run in this order, which differs from the print order; the shown callback hears about the
// tests in this order too.
const BugTest kBugTestRunOrder[kBugTestCount] = {
    BugTest::Processor,
    BugTest::Drives,
    BugTest::DirectX,
    BugTest::ExeDates,
    BugTest::FreeDiskSpace,
    BugTest::InstallFolder,
    BugTest::Memory,
    BugTest::VideoDrivers,
    BugTest::DatabaseSizes,
    BugTest::Windows,
};

const char* const kCountries[] = {
    "Afghanistan", "Albania", "Algeria", "American Samoa", "Andorra", "Angola", "Antigua and Barbuda", "Argentina",
    "Armenia", "Aruba", "Australia", "Austria", "Azerbaijan", "Bahamas", "Bahrain", "Bangladesh", "Barbados",
    "Belarus", "Belgium", "Belize", "Benin", "Bermuda", "Bhutan", "Bolivia", "Bosnia and Herzegovina", "Botswana",
    "Brazil", "Brunei", "Bulgaria", "Burkina Faso", "Burundi", "Cambodia", "Cameroon", "Canada", "Cape Verde",
    "Cayman Islands", "Central African Republic", "Chad", "Chile", "China", "Colombia", "Comoros", "Congo",
    "Costa Rica", "Cote d'Ivoire", "Croatia", "Cuba", "Cyprus", "Czech Republic",
    "Democratic People's Republic of Korea", "Denmark", "Djibouti", "Dominica", "Dominican Republic", "Ecuador",
    "Egypt", "El Salvador", "Equatorial Guinea", "Eritrea", "Estonia", "Ethiopia", "Falkland Islands",
    "Faroe Islands", "Fiji", "Finland", "France", "French Guiana", "French Polynesia",
    "French Southern and Antarctic Lands", "Gabon", "Gambia", "Georgia", "Germany", "Ghana", "Gibraltar", "Greece",
    "Greenland", "Grenada", "Guadeloupe", "Guam", "Guatemala", "Guinea", "Guinea-Bissau", "Guyana", "Haiti",
    "Heard Island and McDonald Islands", "Honduras", "Hong Kong", "Hungary", "Iceland", "India", "Indonesia", "Iran",
    "Iraq", "Ireland", "Israel", "Italy", "Jamaica", "Jan Mayen", "Japan", "Jordan", "Kazakhstan", "Kenya",
    "Kiribati", "Kuwait", "Kyrgyzstan", "Laos", "Latvia", "Lebanon", "Lesotho", "Liberia", "Libya", "Liechtenstein",
    "Lithuania", "Luxembourg", "Macau", "Macedonia", "Madagascar", "Malawi", "Malaysia", "Maldives", "Mali", "Malta",
    "Marshall Islands", "Martinique", "Mauritania", "Mauritius", "Mexico", "Micronesia", "Moldova", "Monaco",
    "Mongolia", "Montserrat", "Morocco", "Mozambique", "Myanmar", "Namibia", "Nauru", "Nepal", "Netherlands",
    "Netherlands Antilles", "New Caledonia", "New Zealand", "Nicaragua", "Niger", "Nigeria", "Niue",
    "Norfolk Island", "Northern Mariana Island", "Norway", "Oman", "Pakistan", "Palau", "Panama", "Papua New Guinea",
    "Paraguay", "Peru", "Philippines", "Pitcairn Islands", "Poland", "Portugal", "Puerto Rico", "Qatar",
    "Republic of Korea", "Reunion", "Romania", "Russia", "Rwanda", "Saint Helena", "Saint Pierre and Miquelon",
    "San Marino", "Sao Tome and Principe", "Saudi Arabia", "Senegal", "Seychelles", "Sierra Leone", "Singapore",
    "Slovakia", "Slovenia", "Solomon Islands", "Somalia", "South Africa", "Spain", "Sri Lanka",
    "St. Kitts and Nevis", "St. Lucia", "St.Vincent and the Grenadines", "Sudan", "Suriname", "Svalbard",
    "Swaziland", "Sweden", "Switzerland", "Syria", "Taiwan", "Tajikistan", "Tanzania", "Thailand", "Togo", "Tokelau",
    "Tonga", "Trinidad and Tobago", "Tunisia", "Turkey", "Turkmenistan", "Turks and Caicos Islands", "Tuvalu",
    "Uganda", "Ukraine", "United Arab Emirates", "United Kingdom", "United States", "Uruguay", "Uzbekistan",
    "Vanuatu", "Vatican City", "Venezuela", "Vietnam", "Virgin Islands", "Virgin Islands, British",
    "Wallis and Futuna", "Western Sahara", "Yemen", "Yugoslavia", "Zaire", "Zambia", "Zimbabwe"
};

// Pairs a pointer to a BugAnswers member with what to report when that member is unanswered.
struct RequiredBugAnswer {
    CString BugAnswers::*answer;
    MissingAnswer missing;
};

// Checked top to bottom and the first gap wins: with both city and email empty, City is reported.
// street2 is absent here, so it is optional.
const RequiredBugAnswer kBugRequired[] = {
    { &BugAnswers::firstName, { "First Name", 1129 } },
    { &BugAnswers::lastName, { "Last Name", 1130 } },
    { &BugAnswers::street1, { "Street Address 1", 1131 } },
    { &BugAnswers::city, { "City", 1133 } },
    { &BugAnswers::zip, { "Zip or Post Code", 1134 } },
    { &BugAnswers::phone, { "Phone", 1135 } },
    { &BugAnswers::state, { "State", 1137 } },
    { &BugAnswers::country, { "Country", 1106 } },
    { &BugAnswers::email, { "Email", 1138 } },
};

constexpr std::size_t kSeparatorLength = 71;

// A newline, 71 underscores and a newline, 73 characters in all.
CString Separator()
{
    return CString("\n" + std::string(kSeparatorLength, '_') + "\n");
}

// Each value follows its text even when the value is empty, so an empty last name after { " ",
// &lastName } leaves a trailing space. Every pointer is dereferenced, so none may be null.
CString Joined(std::initializer_list<std::pair<const char*, const CString*>> parts)
{
    CString text;
    for (const auto& [before, value] : parts) {
        text += before;
        text += *value;
    }
    return text;
}

// The contact block both the postal header and "About Me" carry, from the street on, after `lead`.
void AppendContact(DocumentRuns& runs, const BugAnswers& a, const CString& lead)
{
    // One italic run holds lead, street1, street2, city and state; an empty street2 still adds its
    // newline, which leaves a blank line.
    CString address = lead;
    address += Joined({ { "\n", &a.street1 }, { "\n", &a.street2 }, { "\n", &a.city }, { ", ", &a.state } });
    runs.push_back({ RunStyle::Italic, address });
    runs.push_back({ RunStyle::BoldItalic, Joined({ { "\n", &a.zip }, { "\n", &a.country } }) });
    runs.push_back({ RunStyle::Bold, "\n\nPhone : " });
    runs.push_back({ RunStyle::Italic, a.phone });
    runs.push_back({ RunStyle::Bold, "\nEmail : " });
    runs.push_back({ RunStyle::Italic, a.email });
}

// The sign is appended whatever the text, so an empty answer prints as "%".
CString Percent(const CString& value)
{
    CString text = value;
    text += "%";
    return text;
}

// "C:\Zolt" gives "C:"; a path whose second character is not a colon, or one shorter than 2, gives
// an empty string.
CString DrivePart(const CString& folder)
{
    const std::string_view path = folder.view();
    if (path.size() >= 2 && path[1] == ':')
        return CString(path.substr(0, 2));
    return CString();
}

} // namespace

// The spans cover the static tables, so they stay valid for the whole run.
std::span<const BugTestRow, kBugTestCount> BugTestRows()
{
    return kBugTestRows;
}

std::span<const BugTest, kBugTestCount> BugTestRunOrder()
{
    return kBugTestRunOrder;
}

std::span<const char* const> Countries()
{
    return kCountries;
}

// The install folder feeds two probes: its own text, and its drive for the free-space test.
SystemBugProbes::SystemBugProbes(CString installFolder)
    : m_installFolder(std::move(installFolder))
{
}

// Each test writes its text into value; a test outside these cases leaves value unchanged.
void SystemBugProbes::Probe(BugTest test, CString& value)
{
    switch (test) {
    case BugTest::Processor:
        GetCpuType(value);
        return;
    case BugTest::Memory:
        GetRamSize(value);
        return;
    case BugTest::VideoDrivers:
        GetVideoDrivers(value);
        return;
    case BugTest::Windows:
        GetWindowsVersion(value);
        return;
    case BugTest::Drives:
        GetDriveList(value);
        return;
    case BugTest::DatabaseSizes:
        GetDatabaseSizes(value);
        return;
    // The drive comes from the install folder's first two characters, and is empty when the folder
    // has no drive letter.
    case BugTest::FreeDiskSpace:
        // A drive that cannot be asked says so rather than showing a plausible "0 MB".
        value = FreeDiskSpaceText(GetFreeDiskSpace(DrivePart(m_installFolder)));
        return;
    case BugTest::ExeDates:
        GetExeDates(value);
        return;
    case BugTest::InstallFolder:
        value = m_installFolder;
        return;
    case BugTest::DirectX:
        value = DirectXVersionText(GetDirectXVersion().version);
        return;
    }
}

bool BugTestResults::RunTests(const std::array<int, kBugTestCount>& switches, BugProbes& probes,
    const std::function<void(BugTest)>& shown)
{
    // A one-shot: m_pending is cleared before any probe, so every later call returns false without
    // probing again.
    if (!m_pending)
        return false;
    m_pending = false;
    for (const BugTest test : kBugTestRunOrder) {
        const auto row = static_cast<std::size_t>(test);
        // A switched-off test keeps whatever its result slot already held.
        if (switches[row] == 0)
            continue;
        probes.Probe(test, m_values[row]);
        // The video-driver test is never reported to shown, and an empty shown is skipped.
        if (test != BugTest::VideoDrivers && shown)
            shown(test);
    }
    return true;
}

// Covers optional fields and free text as well as the required ones; the test switches are not
// looked at.
bool AnythingAnswered(const BugAnswers& answers)
{
    for (const CString* field : { &answers.firstName, &answers.lastName, &answers.street1, &answers.street2,
             &answers.city, &answers.state, &answers.zip, &answers.country, &answers.phone, &answers.email,
             &answers.description, &answers.otherPrograms, &answers.systemResources, &answers.userResources,
             &answers.gdiResources })
        if (!Unanswered(*field))
            return true;
    return false;
}

// Empty when every required answer is filled in.
std::optional<MissingAnswer> FirstMissingBugAnswer(const BugAnswers& answers)
{
    for (const auto& required : kBugRequired)
        if (Unanswered(answers.*required.answer))
            return required.missing;
    return std::nullopt;
}

// Every kind gets the maker's header with the date; only the postal kind adds the From line and
// the contact block, while the others get just a title.
DocumentRuns BugHeaderRuns(SendKind kind, const BugAnswers& answers, const CString& date)
{
    DocumentRuns runs;
    AppendMakerHeader(runs, kind, kBugReportAddress, date);
    if (kind != SendKind::Post) {
        runs.push_back({ RunStyle::BoldItalicUnderlined, "\nBug Report" });
        return runs;
    }
    runs.push_back({ RunStyle::BoldItalicUnderlined, "\n\nFrom : " });
    runs.push_back({ RunStyle::BoldItalicUnderlined, Joined({ { "", &answers.firstName }, { " ", &answers.lastName } }) });
    AppendContact(runs, answers, CString());
    return runs;
}

DocumentRuns BugBodyRuns(const BugAnswers& answers, const BugTestResults& results, RunStyle headerEnd)
{
    DocumentRuns runs;
    // headerEnd carries on the header's last style into the first separator.
    runs.push_back({ headerEnd, Separator() });
    runs.push_back({ RunStyle::BoldItalicUnderlined, "About the Bug\n" });
    runs.push_back({ RunStyle::Italic, answers.description });

    runs.push_back({ RunStyle::BoldItalicUnderlined, "\n\nAbout Me" });
    AppendContact(runs, answers, Joined({ { "\n", &answers.firstName }, { " ", &answers.lastName } }));

    runs.push_back({ RunStyle::Italic, Separator() });
    runs.push_back({ RunStyle::BoldItalicUnderlined, "About my PC\n" });
    for (const auto& row : kBugTestRows) {
        runs.push_back({ RunStyle::Bold, row.label });
        const bool on = answers.switches[static_cast<std::size_t>(row.test)] != 0;
        // A switched-off test prints "Test Disabled" instead of any value left in its slot.
        runs.push_back({ RunStyle::Italic, on ? results.Value(row.test) : CString("Test Disabled") });
    }

    runs.push_back({ RunStyle::Italic, Separator() });
    runs.push_back({ RunStyle::BoldItalicUnderlined, "Concurrent Processes\n" });
    runs.push_back({ RunStyle::Italic, answers.otherPrograms });
    runs.push_back({ RunStyle::Bold, "\nSystem Resources : " });
    runs.push_back({ RunStyle::Italic, Percent(answers.systemResources) });
    runs.push_back({ RunStyle::Bold, "\nUser Resources : " });
    runs.push_back({ RunStyle::Italic, Percent(answers.userResources) });
    runs.push_back({ RunStyle::Bold, "\nGDI Resources : " });
    runs.push_back({ RunStyle::Italic, Percent(answers.gdiResources) });
    return runs;
}

DocumentRuns BugDocumentRuns(SendKind kind, const BugAnswers& answers, const BugTestResults& results, const CString& date)
{
    DocumentRuns runs = BugHeaderRuns(kind, answers, date);
    // Both branches of BugHeaderRuns push at least one run, so runs.back() always exists here.
    const DocumentRuns body = BugBodyRuns(answers, results, runs.back().style);
    runs.insert(runs.end(), body.begin(), body.end());
    return runs;
}

} // namespace feedback

/*
 * Builds the information screen's five texts once, from the display facts and the processor and
 * memory callbacks, then turns pages on a timer. Each turn draws the next page's background bitmap
 * and its text into a new 256 x 128 texture and puts that texture on the element. Create must run
 * before Tick, because Tick relies on the element, the texts and the due time that Create sets.
 */
#include "fslib/PlatformTypes.h"

#include "zolt/building/InfoScreen.h"

#include "zolt/building/DrawnTexture.h"
#include "zolt/building/Foyer.h"

#include "zolt/world/Dib.h"
#include "zolt/world/PropElement.h"
#include "zolt/world/Resourcer.h"
#include "zolt/world/TimeUtil.h"

#include "rtzy/rtzyTexture.h"

#include "platform/gdi/Images.h"
#include "platform/gdi/Text.h"
#include "platform/win32/Time.h"

#include <cstring>

// One instance for the whole process, allocated on first use and never freed. Callers can set cpu
// and memory before any screen exists, and the instance is still valid during static destruction.
zoltSystemTexts& SystemTexts()
{
    static auto* texts = new zoltSystemTexts;
    return *texts;
}

zoltInfoScreen::zoltInfoScreen() = default;

zoltInfoScreen::~zoltInfoScreen()
{
    // The element may still show the texture; it goes with the screen.
    if (element != nullptr && texture && element->GetTexture() == texture.get())
        element->SetTexture(nullptr);
}

// Width, height and depth come from the resourcer. The vertical dpi is read from a memory DC
// compatible with the screen; if no DC can be made, the default of 96 stays and the font page
// reads SMALL.
zoltScreenFacts zoltInfoScreen::DisplayFacts()
{
    const zoltResourcer& resources = TheResourcer();
    zoltScreenFacts facts;
    facts.width = resources.displayWidth;
    facts.height = resources.displayHeight;
    facts.bitsPerPixel = resources.displayBitDepth;
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        facts.logPixelsY = GetDeviceCaps(dc, LOGPIXELSY);
        DeleteDC(dc);
    }
    return facts;
}

bool zoltInfoScreen::Create(zoltFoyer* foyer, zoltPropElement* onElement)
{
    return Create(foyer, onElement, DisplayFacts());
}

bool zoltInfoScreen::Create(zoltFoyer* foyer, zoltPropElement* onElement, const zoltScreenFacts& facts)
{
    owner = foyer;
    element = onElement;
    const zoltSystemTexts& system = SystemTexts();
    // An unset callback leaves that page's text empty, so the page shows only its background.
    texts[0] = system.cpu ? system.cpu() : CString();
    texts[1] = system.memory ? system.memory() : CString();
    texts[2].Format("%u x %u", unsigned(facts.width), unsigned(facts.height));
    // 2 to the power of the depth; 32 bits would not fit the 32-bit count.
    const int bits = facts.bitsPerPixel < 0 ? 0 : (facts.bitsPerPixel > 31 ? 31 : facts.bitsPerPixel);
    // For example, a depth of 16 gives 1 << 16 = 65536 and a depth of 24 gives 16777216; negative
    // depths are clamped to 0 and give 1.
    texts[3].Format("%u", 1u << bits);
    // Only exactly 96 dpi counts as small fonts; any other value, such as 120, reads LARGE.
    texts[4] = facts.logPixelsY == 96 ? "SMALL" : "LARGE";
    page = 0;
    // Because the page is due now, the first Tick moves page from 0 to 1, so the memory text is
    // drawn first and index 0 comes fifth.
    nextPageTime = timeGetTime();
    return true;
}

void zoltInfoScreen::Tick()
{
    const DWORD now = timeGetTime();
    // Until the due time nothing happens, so the texture is redrawn only on page turns, not on
    // every tick.
    if (!zolt::TimeReached(now, nextPageTime))
        return;
    // The pages cycle 1, 2, 3, 4, 0 and then repeat.
    page = (page + 1) % kPages;
    // The old texture is taken off the element before the assignment below frees it, so the
    // element never points at a freed texture. A texture that someone else set on the element is
    // left alone.
    if (element != nullptr && texture && element->GetTexture() == texture.get())
        element->SetTexture(nullptr);
    texture = DrawPage(page);
    // If drawing failed, the element stays without a texture until the next turn.
    if (texture && element != nullptr)
        element->SetTexture(texture.get());
    // The next turn is counted from this tick's time rather than from the due time, so a late tick
    // pushes all later turns back instead of bunching them together.
    nextPageTime = now + kPageTime;
}

void zoltInfoScreen::Restart()
{
    nextPageTime = timeGetTime() + kPageTime;
}

std::unique_ptr<rtzyTexture> zoltInfoScreen::DrawPage(int number) const
{
    // number must be 0 to 4, because both the table and the texts are indexed without a check.
    const Page& layout = kPageTable[std::size_t(number)];
    zoltResourcer& resources = TheResourcer();
    return zoltDrawTexture(kWidth, kHeight, [&](HDC dc) {
        // A missing or empty bitmap leaves the surface as zoltDrawTexture made it. A present
        // bitmap is copied at its own size from the top-left corner and is not scaled.
        if (const zoltDIB* background = resources.dibs.Find(layout.background); background && !background->IsEmpty())
            SetDIBitsToDevice(dc, 0, 0, DWORD(background->GetWidth()), DWORD(background->GetHeight()), 0, 0, 0,
                UINT(background->GetHeight()), background->GetBits(), background->GetInfo(), DIB_RGB_COLORS);
        // The small font is used when there is no normal font. With neither font, the DC's default
        // font is used and there is no old font to restore.
        HFONT font = resources.fontNormal ? resources.fontNormal : resources.fontSmall;
        HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        const CString& text = texts[std::size_t(number)];
        RECT clip { 0, 0, kWidth, kHeight };
        // The text starts at the page's own position from the table and is clipped to the texture,
        // so a long processor name is cut off at the right edge.
        ExtTextOutA(dc, layout.x, layout.y, ETO_CLIPPED, &clip, text, UINT(text.GetLength()), nullptr);
        if (oldFont)
            SelectObject(dc, oldFont);
    });
}

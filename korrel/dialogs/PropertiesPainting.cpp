/*
 * Holds the element's large icon together with the path and folder flag needed to give it back, so
 * releasing it never reads the element again.
 */
#include "korrel/dialogs/PropertiesPainting.h"

#include "fslib/host/HostServices.h"
#include "fslib/tree/FileElement.h"
#include "fslib/types/FileAssociation.h"

#include "platform/gdi/Images.h"

namespace korrel {

namespace {

constexpr int kPropertiesIconPlace = 10;

} // namespace

HeldElementIcon::HeldElementIcon(CFileElement& element)
    : m_icon(element.GetLargeIcon())
    , m_path(element.GetPath())
    , m_folder(element.IsDirectory() != FALSE)
{
    const int kind = element.GetKind();
    // A categorised or virtual folder whose icon the association cache does not hold has an icon
    // of its own, which this object destroys itself; every other icon goes back to the cache by
    // path.
    m_programIcon = m_folder && (kind == kKindCategorised || kind == kKindVirtual)
        && !TheFileAssociation().Holds(m_icon);
}

HeldElementIcon::~HeldElementIcon()
{
    // A zero icon was never taken, so there is nothing to give back.
    if (m_icon == 0)
        return;
    if (m_programIcon)
        fslib::Host().DestroyHostIcon(m_icon);
    else
        TheFileAssociation().ReleaseIcon(m_path, m_folder);
}

void HeldElementIcon::Paint(CDC& dc) const
{
    if (m_icon != 0)
        dc.DrawIcon(kPropertiesIconPlace, kPropertiesIconPlace, reinterpret_cast<HICON>(m_icon));
}

} // namespace korrel

/*
 * Resolves explorer hints back to elements: a hint keeps the element's tree and key, and Element
 * looks the key up again each time it is read.
 */
#include "korrel/app/ExplorerHint.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/FileElement.h"

namespace korrel {

ExplorerHint::ExplorerHint(const CFileElement& element)
    : m_root(element.GetRoot())
    , m_key(element.GetKey())
{
}

ExplorerHint::ExplorerHint(KeepSelectionTag)
    : m_keepSelection(true)
{
}

CFileElement* ExplorerHint::Element() const
{
    // The marker never names an element; a key no longer in the tree also gives null.
    if (m_root == nullptr || m_keepSelection)
        return nullptr;
    CFileElement* element = nullptr;
    return m_root->Lookup(m_key, element) ? element : nullptr;
}

CFileElement* HintElement(CObject* object)
{
    if (auto* hint = dynamic_cast<ExplorerHint*>(object))
        return hint->Element();
    // A bare CFileElement passed as the hint object is returned as it is; any other object, or
    // null, gives null.
    return dynamic_cast<CFileElement*>(object);
}

} // namespace korrel

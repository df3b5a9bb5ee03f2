/*
 * Finds the element that a categorised or virtual entry refers to, by looking up its referred key
 * in the entry's root. The entry is dead when that lookup fails or the target's file cannot be
 * opened for reading. ClipboardPathOf applies this only to virtual entries.
 */
#include "korrel/panes/file/FileLinkTarget.h"

#include "fslib/database/FileSystemRoot.h"
#include "fslib/tree/CommandCodes.h"
#include "fslib/tree/FileElement.h"

#include "platform/core/CFile.h"

namespace korrel {

LinkTarget ResolveLinkTarget(CFileElement& element)
{
    const int kind = element.GetKind();
    if (kind != kKindCategorised && kind != kKindVirtual)
        return { &element, false };
    FileSystemRoot* root = element.GetRoot();
    const auto key = static_cast<LONG>(element.Command(fslib::Cmd::GetReferredKey, 0, 0));
    CFileElement* target = nullptr;
    if (root == nullptr || !root->Lookup(key, target) || target == nullptr)
        return { nullptr, true };
    // The target was found, but its file does not open for reading: the target is still returned,
    // marked dead.
    CFile file;
    if (!file.Open(target->GetPath().c_str(), CFile::modeRead))
        return { target, true };
    file.Close();
    return { target, false };
}

CString ClipboardPathOf(CFileElement& element)
{
    if (element.GetKind() != kKindVirtual)
        return element.GetPath();
    const LinkTarget link = ResolveLinkTarget(element);
    return link.target != nullptr ? link.target->GetPath() : CString();
}

} // namespace korrel

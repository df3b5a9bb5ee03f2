/*
 * Keeps the process-wide table of class records by name, which registrar objects made by the
 * IMPLEMENT_... macros fill during static initialization. It also answers CObject's run-time
 * questions from its record: kind by walking base links, storability from the schema, and creation
 * through the stored creator.
 */
#include "platform/core/CObject.h"

#include <map>
#include <string>

namespace {

std::map<std::string, const CRuntimeClass*, std::less<>>& Registry()
{
    // A function-local static exists before the first registrar in any file inserts into it.
    // std::less<> lets find take a string_view without building a string.
    static std::map<std::string, const CRuntimeClass*, std::less<>> registry;
    return registry;
}

} // namespace

// This record has no schema, no creator and no base, so it ends every base chain.
const CRuntimeClass CObject::classCObject = { "CObject", static_cast<int>(sizeof(CObject)), kNoSchema,
    nullptr, nullptr };

static const CRuntimeClassRegistrar tarvikRegistrarCObject(&CObject::classCObject);

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* record)
{
    // emplace keeps the first record registered under a name, and later duplicates are ignored.
    Registry().emplace(record->m_lpszClassName, record);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // Walks the chain through m_pBaseClass, so CMemFile's record matches CMemFile, CFile and
    // CObject, then stops at null.
    for (const CRuntimeClass* cls = this; cls; cls = cls->m_pBaseClass) {
        if (cls == base)
            return true;
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view className)
{
    auto& registry = Registry();
    auto it = registry.find(className);
    return it == registry.end() ? nullptr : it->second;
}

CObject* CRuntimeClass::CreateObject(std::string_view className)
{
    const CRuntimeClass* cls = FromName(className);
    return cls ? cls->CreateObject() : nullptr;
}

const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

void CObject::Serialize(CArchive&) { }

bool CObject::IsKindOf(const CRuntimeClass* cls) const
{
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

bool CObject::IsSerializable() const
{
    return GetRuntimeClass()->m_wSchema != kNoSchema;
}

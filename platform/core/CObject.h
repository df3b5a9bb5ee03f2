#pragma once
// The root of the class hierarchy that can be stored in an archive, and the run-time class
// records that name each class, give its base, its schema number and a way to create it by
// name.
//
// A class takes part through a pair of macros: DECLARE_DYNAMIC / DECLARE_DYNCREATE /
// DECLARE_SERIAL inside the class, and the matching IMPLEMENT_... in one source file:
//
//   class CFileConfigElement : public CObject {
//     DECLARE_SERIAL(CFileConfigElement)
//    public:
//     void Serialize(CArchive& ar) override;
//   };
//   IMPLEMENT_SERIAL(CFileConfigElement, CObject, 1)

#include "platform/core/Types.h"

#include <string_view>

#include "platform/core/Forward.h"

// The schema of classes that cannot be stored as objects.
inline constexpr UINT kNoSchema = 0xFFFF;
// Added to a schema number: objects of any stored schema load, and Serialize asks
// CArchive::GetObjectSchema which one it is reading.
inline constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // kNoSchema when the class cannot be stored
    CObject* (*m_pfnCreateObject)(); // null when the class cannot be created by name
    const CRuntimeClass* m_pBaseClass; // null for CObject

    // A new object of this class, or null when the class has no creator.
    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // Registered classes by name (exact, case-sensitive), for loading and dynamic creation.
    static const CRuntimeClass* FromName(std::string_view className);
    static CObject* CreateObject(std::string_view className);
};

// Registers a class record for lookup by name; IMPLEMENT_DYNAMIC and friends make one.
struct CRuntimeClassRegistrar {
    explicit CRuntimeClassRegistrar(const CRuntimeClass* record);
};

class CObject {
public:
    static const CRuntimeClass classCObject;

    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const { }

    bool IsKindOf(const CRuntimeClass* cls) const;
    bool IsSerializable() const;

protected:
    CObject() = default;
    // Objects have identity; copying goes through the classes' own copy operations.
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)               \
public:                                           \
    static const CRuntimeClass class##class_name; \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& operator>>(CArchive& ar, class_name*& object);

#define TARVIK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, creator) \
    const CRuntimeClass class_name::class##class_name = {                           \
        #class_name, static_cast<int>(sizeof(class_name)), (schema), (creator),     \
        RUNTIME_CLASS(base_class_name)                                              \
    };                                                                              \
    const CRuntimeClass* class_name::GetRuntimeClass() const                        \
    {                                                                               \
        return RUNTIME_CLASS(class_name);                                           \
    }                                                                               \
    static const CRuntimeClassRegistrar tarvikRegistrar##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    TARVIK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNoSchema, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject()                  \
    {                                                    \
        return new class_name;                           \
    }                                                    \
    TARVIK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, kNoSchema, class_name::CreateObject)

// Reading `ar >> pObject` gives the object, null for a stored null, and null with the archive
// failed (badClass) when the stored object is of another class.
#define IMPLEMENT_SERIAL(class_name, base_class_name, schema)                                    \
    CObject* class_name::CreateObject()                                                          \
    {                                                                                            \
        return new class_name;                                                                   \
    }                                                                                            \
    TARVIK_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, schema, class_name::CreateObject) \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& object)                     \
    {                                                                                            \
        object = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));             \
        return ar;                                                                               \
    }

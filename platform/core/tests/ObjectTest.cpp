/*
 * Checks the runtime class system: IsKindOf follows the base chain, a class records its name, base
 * and schema, serializability depends on the declaration, CreateObject builds by exact name, and
 * FromName finds registered classes that cannot be created.
 */
#include "platform/core/CFile.h"
#include "platform/core/Collections.h"

#include "ArchiveTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

TEST(RuntimeClasses, KindsAndBases)
{
    TestNodeChild child;
    EXPECT_TRUE(child.IsKindOf(RUNTIME_CLASS(TestNodeChild)));
    EXPECT_TRUE(child.IsKindOf(RUNTIME_CLASS(TestNode)));
    EXPECT_TRUE(child.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(child.IsKindOf(RUNTIME_CLASS(TestLeaf)));
    EXPECT_EQ(child.GetRuntimeClass(), RUNTIME_CLASS(TestNodeChild));
    EXPECT_EQ(child.GetRuntimeClass()->m_pBaseClass, RUNTIME_CLASS(TestNode));
    EXPECT_STREQ(child.GetRuntimeClass()->m_lpszClassName, "TestNodeChild");
    EXPECT_TRUE(child.IsSerializable());

    CMemFile file;
    EXPECT_TRUE(file.IsKindOf(RUNTIME_CLASS(CFile)));
    EXPECT_FALSE(file.IsSerializable());
    CObList list;
    // A class with schema 0 reads back 0, and TestVersioned keeps the VERSIONABLE_SCHEMA bit
    // together with 3.
    EXPECT_EQ(list.GetRuntimeClass()->m_wSchema, 0u);
    EXPECT_EQ(RUNTIME_CLASS(TestVersioned)->m_wSchema, VERSIONABLE_SCHEMA | 3);
}

TEST(RuntimeClasses, CreationByName)
{
    struct NameCase {
        const char* name;
        bool creatable;
    };
    const NameCase cases[] = {
        { "TestNodeChild", true },
        { "TestDynamic", true },
        { "CStringList", true },
        { "CFile", false }, // known, but has no creator
        { "testleaf", false }, // names are case-sensitive
        { "NoSuchClass", false },
        { "", false },
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Null comes back for unknown, wrongly cased or empty names and for classes with no
        // creator, and an object that is made must report the requested name.
        std::unique_ptr<CObject> object(CRuntimeClass::CreateObject(c.name));
        EXPECT_EQ(object != nullptr, c.creatable);
        if (object) {
            EXPECT_STREQ(object->GetRuntimeClass()->m_lpszClassName, c.name);
        }
    }
    // FromName finds CFile even though CreateObject refuses it.
    EXPECT_EQ(CRuntimeClass::FromName("CFile"), RUNTIME_CLASS(CFile));
    EXPECT_EQ(CRuntimeClass::FromName("CObject"), RUNTIME_CLASS(CObject));
    EXPECT_EQ(CRuntimeClass::FromName("Missing"), nullptr);
}

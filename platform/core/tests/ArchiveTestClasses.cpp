/*
 * Registers the test classes with the runtime class system and gives each serializable one a
 * Serialize that writes its fields in a fixed order when storing and reads them in that same order
 * when loading, so the two branches must change together.
 */
#include "ArchiveTestClasses.h"

IMPLEMENT_SERIAL(TestNode, CObject, 1)
IMPLEMENT_SERIAL(TestLeaf, CObject, 2)
IMPLEMENT_SERIAL(TestVersioned, CObject, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_DYNCREATE(TestDynamic, CObject)

void TestNode::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name << value;
        ar.WriteObject(link);
    } else {
        ar >> name >> value;
        link = ar.ReadObject(nullptr);
    }
}

void TestLeaf::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << word;
    } else {
        ar >> word;
    }
}

void TestVersioned::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << extra;
    } else {
        // GetObjectSchema gives the schema stored with the record, so a schema 2 record skips
        // extra and leaves it 0.
        loadedSchema = ar.GetObjectSchema();
        if (loadedSchema >= 3)
            ar >> extra; // schema 2 records had no extra word
    }
}

IMPLEMENT_SERIAL(TestBlock, CObject, 1)

void TestBlock::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << name << version << static_cast<DWORD>(data.size()) << DWORD { hasData ? 1u : 0u };
        if (hasData)
            ar.Write(data.data(), static_cast<UINT>(data.size()));
        return;
    }
    DWORD size = 0;
    DWORD flag = 0;
    ar >> name >> version >> size >> flag;
    // Any flag value other than 1 means no data, so nothing more is read.
    hasData = flag == 1;
    // The size comes from the file: check it against the input before allocating.
    if (hasData && ar.EnsureAvailable(size)) {
        data.resize(size);
        ar.ReadExact(data.data(), size);
    }
}

IMPLEMENT_SERIAL(TestNodeChild, TestNode, 1)

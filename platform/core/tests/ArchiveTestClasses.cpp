#include "ArchiveTestClasses.h"

IMPLEMENT_SERIAL(TestNode, CObject, 1)
IMPLEMENT_SERIAL(TestLeaf, CObject, 2)
IMPLEMENT_SERIAL(TestVersioned, CObject, VERSIONABLE_SCHEMA | 3)
IMPLEMENT_DYNCREATE(TestDynamic, CObject)

void TestNode::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << name << value;
    ar.WriteObject(link);
  } else {
    ar >> name >> value;
    link = ar.ReadObject(nullptr);
  }
}

void TestLeaf::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << word;
  } else {
    ar >> word;
  }
}

void TestVersioned::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << extra;
  } else {
    loadedSchema = ar.GetObjectSchema();
    if (loadedSchema >= 3) ar >> extra;  // schema 2 records had no extra word
  }
}

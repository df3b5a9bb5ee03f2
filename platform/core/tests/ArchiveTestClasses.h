#pragma once
// Small storable classes for the archive tests: a node with a name, a value and a link to another
// object, a leaf with one word, and a node class whose schema is versionable.

#include "platform/core/CArchive.h"

#include <vector>

class TestNode : public CObject {
    DECLARE_SERIAL(TestNode)

public:
    CString name;
    DWORD value = 0;
    CObject* link = nullptr; // not owned
    void Serialize(CArchive& ar) override;
};

class TestLeaf : public CObject {
    DECLARE_SERIAL(TestLeaf)

public:
    WORD word = 0;
    void Serialize(CArchive& ar) override;
};

class TestVersioned : public CObject {
    DECLARE_SERIAL(TestVersioned)

public:
    UINT loadedSchema = 0;
    DWORD extra = 0;
    void Serialize(CArchive& ar) override;
};

// A class with a creator but no schema: it must never load from a stream.
class TestDynamic : public CObject {
    DECLARE_DYNCREATE(TestDynamic)
};

// A named block of bytes: name, version, size, a data flag, then the bytes when the flag is 1.
class TestBlock : public CObject {
    DECLARE_SERIAL(TestBlock)

public:
    CString name;
    DWORD version = 0;
    std::vector<BYTE> data;
    bool hasData = false;
    void Serialize(CArchive& ar) override;
};

// A class two levels below CObject.
class TestNodeChild : public TestNode {
    DECLARE_SERIAL(TestNodeChild)
};

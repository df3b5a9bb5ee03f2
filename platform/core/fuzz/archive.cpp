// Fuzz entry for the archive reader: the input is both a script of what to read (one byte per
// step) and the stream it is read from: texts, counts, integers, objects with class tags and back
// references, and the storable collections. Whatever the bytes, reading must end, fail cleanly
// or succeed, and leave nothing allocated.

#include "platform/core/CArchive.h"
#include "platform/core/Collections.h"

#include <cstddef>
#include <cstdint>

namespace {

// A storable object with a text, a word, a list of objects and a link: enough to build any graph.
// It owns nothing; the archive's list of loaded objects tells what to delete.
class FuzzNode : public CObject {
    DECLARE_SERIAL(FuzzNode)

public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            return;
        ar >> m_name >> m_value;
        m_children.Serialize(ar);
        m_link = ar.ReadObject(nullptr);
    }

private:
    CString m_name;
    DWORD m_value = 0;
    CObList m_children;
    CObject* m_link = nullptr;
};

IMPLEMENT_SERIAL(FuzzNode, CObject, 1)

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CMemFile file(std::span<const BYTE>(data, size));
    CArchive ar(&file, CArchive::load);
    CObList lists; // collections made here, deleted at the end
    while (!ar.Failed() && ar.Remaining() > 0) {
        BYTE step = 0;
        ar >> step;
        switch (step % 10) {
        case 0: {
            CString text;
            ar >> text;
            break;
        }
        case 1:
            ar.ReadCount();
            break;
        case 2: {
            DWORD d = 0;
            WORD w = 0;
            ar >> d >> w;
            break;
        }
        case 3:
            ar.ReadObject(nullptr);
            break;
        case 4:
            ar.ReadObject(RUNTIME_CLASS(FuzzNode));
            break;
        case 5: {
            CObList list;
            list.Serialize(ar);
            break;
        }
        case 6: {
            CStringArray array;
            array.Serialize(ar);
            break;
        }
        case 7: {
            CDWordArray array;
            array.Serialize(ar);
            break;
        }
        case 8: {
            CMapStringToOb map;
            map.Serialize(ar);
            break;
        }
        case 9: {
            CString line;
            ar.ReadString(line);
            break;
        }
        }
    }
    // No loaded class owns another object, so each loaded object is deleted exactly once.
    for (CObject* object : ar.GetLoadedObjects())
        delete object;
    return 0;
}

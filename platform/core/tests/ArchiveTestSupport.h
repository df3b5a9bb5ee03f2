#pragma once
// Helpers to write values into bytes and to read bytes back through an archive.

#include "platform/core/CArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

inline std::vector<std::uint8_t> Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        EXPECT_TRUE(ar.Close());
    }
    auto data = file.Data();
    return { data.begin(), data.end() };
}

// Deletes every object an archive made, for tests whose objects do not own one another.
struct LoadedObjects {
    std::vector<CObject*> objects;
    ~LoadedObjects()
    {
        for (CObject* o : objects)
            delete o;
    }
};

#include "suite/thumbs/ThumbIndex.h"

#include "platform/win32/WholeFile.h"
#include "rtzy/store/ZyHostPath.h"

std::string zoltThumbIndex::Lower(std::string_view path)
{
    std::string lower(path);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return lower;
}

int zoltThumbIndex::LoadFromBytes(std::span<const std::uint8_t> bytes)
{
    ZyNameIndex read;
    if (!read.LoadFromBytes(bytes) || read.GetCount() == 0)
        return 1;
    return m_index.LoadFromBytes(bytes) ? 0 : 1;
}

int zoltThumbIndex::Load(std::string_view basePath)
{
    auto bytes = win32::ReadWholeHostFile(ZyHostPath(basePath, ".idx"));
    if (!bytes)
        return 0;
    return LoadFromBytes(*bytes);
}

int zoltThumbIndex::Save(std::string_view basePath) const
{
    return m_index.Save(basePath);
}

int zoltThumbIndex::Lookup(std::string_view path, std::uint32_t& id) const
{
    return m_index.Lookup(Lower(path), id);
}

int zoltThumbIndex::Add(std::string_view path, std::uint32_t id)
{
    m_index.SetAt(Lower(path), id);
    return 0;
}

int zoltThumbIndex::Remove(std::string_view path)
{
    return m_index.RemoveKey(Lower(path)) ? 0 : 1;
}

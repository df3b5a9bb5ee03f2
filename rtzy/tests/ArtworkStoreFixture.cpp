#include "ArtworkStoreFixture.h"

#include "tools/zystore/ZyStoreBuilder.h"

#include <filesystem>

ArtworkStore::ArtworkStore(std::map<std::string, std::vector<std::uint8_t>> const& files)
{
    std::string const input = m_folder / "art";
    std::filesystem::create_directory(input);
    for (auto const& [name, bytes] : files)
        WriteFileBytes(input + "/" + name, bytes);
    m_base = m_folder / "Artwork";
    ZyStoreBuildResult const result = BuildZyStore(input, m_base);
    m_error = result.error;
    m_built = result.ok && m_store.Open(m_base, true) == 1;
}

ArtworkStore::~ArtworkStore()
{
    if (m_store.IsOpen())
        m_store.Close();
}

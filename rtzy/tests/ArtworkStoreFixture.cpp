/*
 * Writes each given file into an "art" subfolder of a temporary folder and builds an "Artwork"
 * store from it with BuildZyStore. It then opens the store read-only and keeps any build error.
 * Built() is true only when the build succeeded and Open returned 1.
 */
#include "ArtworkStoreFixture.h"

#include "rtzy/ZyStoreBuilder.h"

#include <filesystem>

ArtworkStore::ArtworkStore(const std::map<std::string, std::vector<std::uint8_t>>& files)
{
    const std::string input = m_folder / "art";
    std::filesystem::create_directory(input);
    for (const auto& [name, bytes] : files)
        WriteFileBytes(input + "/" + name, bytes);
    m_base = m_folder / "Artwork";
    const ZyStoreBuildResult result = BuildZyStore(input, m_base);
    m_error = result.error;
    m_built = result.ok && m_store.Open(m_base, true) == 1;
}

ArtworkStore::~ArtworkStore()
{
    // The store is closed only if the open succeeded.
    if (m_store.IsOpen())
        m_store.Close();
}

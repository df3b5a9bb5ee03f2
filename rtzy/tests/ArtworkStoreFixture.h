#pragma once

// An artwork store built by the store builder from files written into a temporary folder, the
// way the programs' stores are made.

#include "TempFolder.h"

#include "rtzy/ZyDataStore.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ArtworkStore {
public:
    // File name -> file bytes (".bmp", ".png", ".wav").
    explicit ArtworkStore(const std::map<std::string, std::vector<std::uint8_t>>& files);
    ~ArtworkStore();

    bool Built() const { return m_built; }
    const std::string& Error() const { return m_error; }
    // Open read-only.
    ZyDataStore& Store() { return m_store; }
    const std::string& Base() const { return m_base; }

private:
    TempFolder m_folder;
    std::string m_base;
    ZyDataStore m_store;
    bool m_built { false };
    std::string m_error;
};

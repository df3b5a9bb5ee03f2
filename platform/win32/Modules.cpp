/*
 * Stands in for dynamic libraries with a table of offered modules, each with a name key, an export
 * list and a load count, all under one mutex. LoadLibrary and GetModuleHandle find the currently
 * offered entry by its normalized name. GetProcAddress searches a loaded entry's exports, and
 * FreeLibrary counts loads down. OfferModule and WithdrawModule mark old entries as no longer
 * offered instead of deleting them, so loaded handles keep working until their loads reach zero
 * and DropUnused erases them. KERNEL32 is built in with one permanent load.
 */
#include "platform/win32/Modules.h"

#include "platform/win32/Drives.h"
#include "platform/win32/Errors.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

struct OfferedModule {
    std::string key; // upper case, without ".DLL"
    win32::ModuleExports exports;
    int loads { 0 };
    bool offered { true };
    bool permanent { false }; // the kernel itself: always loaded
};

// The handle is the entry's address; unique_ptr keeps it stable while the vector grows or erases.
HMODULE ModuleHandleOf(OfferedModule* module)
{
    return reinterpret_cast<HMODULE>(module);
}

std::string ModuleKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    // "user32.dll" becomes "USER32" and "kernel32" becomes "KERNEL32"; ".dll" alone, at size 4,
    // keeps its suffix. Only ASCII letters change case.
    if (key.size() > 4 && key.ends_with(".DLL"))
        key.resize(key.size() - 4);
    return key;
}

struct ModuleTable {
    std::mutex mutex;
    std::vector<std::unique_ptr<OfferedModule>> modules;

    ModuleTable()
    {
        auto kernel = std::make_unique<OfferedModule>();
        kernel->key = "KERNEL32";
        kernel->exports = { { "GetDiskFreeSpaceExA", win32::ExportOf(&GetDiskFreeSpaceEx) } };
        // A load of 1 lets GetModuleHandle find the kernel without LoadLibrary.
        kernel->loads = 1;
        kernel->permanent = true;
        modules.push_back(std::move(kernel));
    }

    // OfferModule unoffers the old entry first, so at most one entry per key is offered when it
    // does the offering.
    OfferedModule* Offered(const std::string& key)
    {
        for (auto& module : modules)
            if (module->offered && module->key == key)
                return module.get();
        return nullptr;
    }

    OfferedModule* ByHandle(HMODULE handle)
    {
        for (auto& module : modules)
            if (ModuleHandleOf(module.get()) == handle)
                return module.get();
        return nullptr;
    }

    // A module nobody offers or holds any more goes.
    void DropUnused()
    {
        std::erase_if(modules, [](const auto& module) { return !module->offered && module->loads == 0; });
    }
};

ModuleTable& Modules()
{
    // Built on first use and never destroyed.
    static auto* table = new ModuleTable;
    return *table;
}

} // namespace

namespace {

// The offered library of that name, counted as one more load when `load`; NULL with the last
// error set when it is not offered, or (without `load`) not loaded.
HMODULE FindModule(LPCSTR name, bool load)
{
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    OfferedModule* module = table.Offered(ModuleKey(name));
    // GetModuleHandle finds only loaded entries and adds no load.
    if (module == nullptr || (!load && module->loads == 0)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (load)
        ++module->loads;
    return ModuleHandleOf(module);
}

} // namespace

HMODULE LoadLibrary(LPCSTR name)
{
    return FindModule(name, true);
}

HMODULE GetModuleHandle(LPCSTR name)
{
    return FindModule(name, false);
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR name)
{
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    OfferedModule* module = table.ByHandle(handle);
    // A withdrawn entry still answers through its handle while its loads are above zero.
    if (module == nullptr || module->loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (name != nullptr)
        for (const auto& [exportName, address] : module->exports)
            if (exportName == name && address != nullptr)
                return address;
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL FreeLibrary(HMODULE handle)
{
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    OfferedModule* module = table.ByHandle(handle);
    if (module == nullptr || module->loads == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The kernel's count never drops, so freeing it always succeeds.
    if (!module->permanent)
        --module->loads;
    // After the last free of a replaced or withdrawn entry it is erased, and its handle becomes
    // unknown.
    table.DropUnused();
    return TRUE;
}

namespace win32 {

void OfferModule(const std::string& name, ModuleExports exports)
{
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    const std::string key = ModuleKey(name);
    // The old entry keeps its loads, so its handles stay valid until freed.
    if (OfferedModule* old = table.Offered(key))
        old->offered = false;
    auto module = std::make_unique<OfferedModule>();
    module->key = key;
    module->exports = std::move(exports);
    // The new entry starts with no loads, so it must be loaded before GetProcAddress accepts it.
    table.modules.push_back(std::move(module));
    table.DropUnused();
}

void WithdrawModule(const std::string& name)
{
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    // The permanent kernel entry stays offered.
    if (OfferedModule* old = table.Offered(ModuleKey(name)); old != nullptr && !old->permanent)
        old->offered = false;
    table.DropUnused();
}

int ModuleLoadCount(const std::string& name)
{
    auto& table = Modules();
    std::lock_guard lock(table.mutex);
    const std::string key = ModuleKey(name);
    int loads = 0;
    // Sums every entry with the key, old and new, leaving out the permanent kernel.
    for (const auto& module : table.modules)
        if (module->key == key && !module->permanent)
            loads += module->loads;
    return loads;
}

}

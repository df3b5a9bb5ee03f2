/*
 * Keeps a process-wide list of injected file-operation failures and a list of host folders whose
 * listings fail, both guarded by one mutex. InjectFileFault arms a fault that lets some matching
 * calls through first. TakeFileFault is called by the operation it counts: it counts those calls
 * down and fires the first fault that is due, removing it. ListingFault only looks up a folder and
 * consumes nothing, and ClearFileFaults drops both lists. A due fault whose errno is
 * kFaultKillsProcess raises SIGKILL instead of returning.
 */
#include "platform/win32/FileFaults.h"

#include <csignal>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace win32 {

namespace {

struct Fault {
    FileOperation operation;
    unsigned remaining; // calls to let through before failing
    int hostErrno;
};

std::mutex g_faultMutex;
std::vector<Fault> g_faults;
std::vector<std::pair<std::string, int>> g_listingFaults;

}

void InjectFileFault(FileOperation operation, unsigned nthCall, int hostErrno)
{
    std::lock_guard lock(g_faultMutex);
    // nthCall 0 and 1 both store remaining 0, so the next matching call fails; nthCall 3 stores 2,
    // letting two calls through and failing the third.
    g_faults.push_back(Fault { operation, nthCall == 0 ? 0 : nthCall - 1, hostErrno });
}

void InjectListingFault(const std::string& hostFolder, int hostErrno)
{
    std::lock_guard lock(g_faultMutex);
    g_listingFaults.emplace_back(hostFolder, hostErrno);
}

void ClearFileFaults()
{
    std::lock_guard lock(g_faultMutex);
    g_faults.clear();
    g_listingFaults.clear();
}

bool ListingFault(const std::string& hostFolder, int& hostErrno)
{
    std::lock_guard lock(g_faultMutex);
    // Exact string comparison; the first entry for a folder wins, so a later duplicate for the
    // same folder is never reported.
    for (const auto& [folder, error] : g_listingFaults) {
        if (folder == hostFolder) {
            hostErrno = error;
            return true;
        }
    }
    return false;
}

std::size_t PendingFileFaults(FileOperation operation)
{
    std::lock_guard lock(g_faultMutex);
    std::size_t count = 0;
    // Only faults armed for exactly this operation are counted; faults armed for
    // FileOperation::Any are not.
    for (const Fault& fault : g_faults)
        count += fault.operation == operation;
    return count;
}

bool TakeFileFault(FileOperation operation, int& hostErrno)
{
    std::lock_guard lock(g_faultMutex);
    for (auto it = g_faults.begin(); it != g_faults.end(); ++it) {
        // A fault armed for Any matches every operation. One call decrements each matching fault
        // still counting down ahead of the due one, and the walk stops at the fault that fires, so
        // faults behind it are not counted on that call.
        if (it->operation != FileOperation::Any && it->operation != operation)
            continue;
        if (it->remaining > 0) {
            --it->remaining;
            continue;
        }
        if (it->hostErrno == kFaultKillsProcess)
            ::raise(SIGKILL);
        hostErrno = it->hostErrno;
        g_faults.erase(it);
        return true;
    }
    return false;
}

}

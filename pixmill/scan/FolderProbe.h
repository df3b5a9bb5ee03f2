#pragma once

// Whether a folder answers a listing, asked on a thread of its own: a folder on a mount that hangs
// holds the thread that lists it for as long as it hangs, and the scan's thread must stay free to
// answer Abort and its window. A listing given up on is left to its thread, which ends whenever
// the folder answers and touches nothing of the scan's; the next folder gets a new thread.

#include <functional>
#include <memory>
#include <string>

class FolderProbe {
public:
    // Lists a folder (a Windows path ending in "\"); how it fares does not matter, only that it
    // ends. Runs on the probe's thread: it may hold nothing the scan owns.
    using Lister = std::function<void(const std::string& folder)>;

    explicit FolderProbe(Lister lister = ListFolder);
    ~FolderProbe();
    FolderProbe(const FolderProbe&) = delete;
    FolderProbe& operator=(const FolderProbe&) = delete;

    // Starts listing the folder; the listing before must have ended or been given up.
    void Start(const std::string& folder);
    // The folder started last.
    const std::string& Folder() const { return m_folder; }
    // The listing started last has ended.
    bool Answered() const;
    // Waits until it has, at most `milliseconds`; whether it has.
    bool WaitForAnswer(unsigned milliseconds);
    // The listing started last is no longer waited for.
    void GiveUp();

    // Opens the folder and reads its names, no entry's details.
    static void ListFolder(const std::string& folder);

private:
    struct Worker;
    Lister m_lister;
    std::shared_ptr<Worker> m_worker;
    std::string m_folder;
};

#pragma once

// What the start-up splash offers to the loaders below the shell: a status line and one progress
// step at a time. The shell's splash implements it; tests count the steps.

class zoltLoadProgress {
public:
    virtual ~zoltLoadProgress() = default;
    virtual void SetStatusText(const char* text) = 0;
    virtual void Increment() = 0;
};

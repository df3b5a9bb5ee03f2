#pragma once

// What came of starting a document or a program, as the launcher tells its caller.

namespace suite {

enum class LaunchOutcome {
    Started, // the program, or the program that shows the document, started
    LinkNotFound, // a shortcut whose target is not there: nothing started
    NotStarted, // nothing could be started
    NoViewer, // a document no program on this desktop shows
};

// An outcome that reads as "started" in a condition.
struct LaunchResult {
    LaunchOutcome outcome = LaunchOutcome::NotStarted;

    explicit operator bool() const { return outcome == LaunchOutcome::Started; }
    friend bool operator==(const LaunchResult&, const LaunchResult&) = default;
};

} // namespace suite

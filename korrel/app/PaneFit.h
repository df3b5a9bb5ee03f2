#pragma once

// How the explorer's panes share a window smaller than the one their sizes were saved in (the
// sizes of a larger screen, or of a maximised window): every pane stays in view.

#include <optional>
#include <span>
#include <vector>

namespace korrel {

// A pane's length along one direction of its splitter: what it was made with, and the least
// that still shows it usefully.
struct PaneLength {
    int wanted;
    int least;
};

// The lengths of panes side by side in `room` pixels (the bars between them left out), as a
// splitter lays them out: the last pane takes what the others leave. Nothing when that is at
// least min(its wanted, its least): the panes stand as they were made. Otherwise each pane gets
// its least and what remains is shared in proportion to what each wanted beyond it (a room too
// small even for that is shared in proportion to the least lengths).
std::optional<std::vector<int>> FitPaneLengths(std::span<const PaneLength> panes, int room);

} // namespace korrel

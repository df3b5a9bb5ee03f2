/*
 * Works out pane lengths for a splitter too small for them. FitPaneLengths first checks whether
 * the last pane still gets enough of the room. If it does not, the room goes to Share, shared by
 * the least lengths when even those do not fit. Otherwise each pane gets its least plus a share of
 * the rest, weighted by how much it wanted beyond its least.
 */
#include "korrel/app/PaneFit.h"

#include <algorithm>
#include <cstdint>

namespace korrel {

namespace {

// Shares `room` by the weights, each part cut toward zero; the last part takes the rest.
std::vector<int> Share(const std::vector<std::int64_t>& weights, int room)
{
    // The weights are 64-bit, so weights[i] * room cannot overflow int. Example: weights {1,1,1}
    // and room 10 give parts 3 and 3, and the last part takes 4.
    std::int64_t total = 0;
    for (const std::int64_t weight : weights)
        total += weight;
    std::vector<int> parts(weights.size(), 0);
    int given = 0;
    for (std::size_t i = 0; i + 1 < weights.size(); ++i) {
        parts[i] = total > 0 ? static_cast<int>(weights[i] * room / total) : 0;
        given += parts[i];
    }
    if (!parts.empty())
        parts.back() = room - given;
    return parts;
}

} // namespace

std::optional<std::vector<int>> FitPaneLengths(std::span<const PaneLength> panes, int room)
{
    if (panes.empty())
        return std::nullopt;
    // A negative room counts as zero, so no length comes out below zero.
    room = std::max(0, room);
    int leading = 0;
    for (std::size_t i = 0; i + 1 < panes.size(); ++i)
        leading += std::max(0, panes[i].wanted);
    const PaneLength& last = panes.back();
    // Example: panes {300, least 50} and {200, least 80} in room 450 leave 150 ≥ 80, so nothing
    // changes. In room 350 they leave 50 < 80, so they are fitted: each gets its least (130 in
    // all) and the other 220 is shared by weights 250 and 120, giving 198 and 152.
    if (room - leading >= std::min(last.wanted, last.least))
        return std::nullopt;

    int leastTotal = 0;
    for (const PaneLength& pane : panes)
        leastTotal += std::max(0, pane.least);
    std::vector<std::int64_t> weights;
    if (room <= leastTotal) {
        for (const PaneLength& pane : panes)
            weights.push_back(std::max(0, pane.least));
        return Share(weights, room);
    }
    for (const PaneLength& pane : panes)
        weights.push_back(std::max(0, pane.wanted - std::max(0, pane.least)));
    if (std::all_of(weights.begin(), weights.end(), [](std::int64_t weight) { return weight == 0; }))
        weights.back() = 1; // nobody wanted more than the least: the last takes the rest, as always
    std::vector<int> lengths = Share(weights, room - leastTotal);
    for (std::size_t i = 0; i < panes.size(); ++i)
        lengths[i] += std::max(0, panes[i].least);
    return lengths;
}

} // namespace korrel

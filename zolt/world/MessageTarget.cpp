/*
 * Keeps the program-wide list of target watchers, and tells each of them when a watched message
 * target is destroyed.
 */
#include "zolt/world/MessageTarget.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<zoltTargetWatcher*>& Watchers()
{
    // Allocated and never freed, so the list still exists for targets destroyed during static
    // teardown.
    static auto* watchers = new std::vector<zoltTargetWatcher*>;
    return *watchers;
}

} // namespace

void zoltTargetWatcher::Register(zoltTargetWatcher* watcher)
{
    Watchers().push_back(watcher);
}

void zoltTargetWatcher::Unregister(zoltTargetWatcher* watcher)
{
    auto& watchers = Watchers();
    watchers.erase(std::remove(watchers.begin(), watchers.end(), watcher), watchers.end());
}

zoltMessageTarget::~zoltMessageTarget()
{
    if (!m_watched)
        return;
    // A watcher may unregister while it hears of this; walk a copy.
    const std::vector<zoltTargetWatcher*> watchers = Watchers();
    for (zoltTargetWatcher* watcher : watchers)
        watcher->TargetGone(this);
}

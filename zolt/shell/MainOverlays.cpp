// The overlays the main object opens, made by the shell's own classes. A maker that fails deletes
// what it made and answers null.

#include "zolt/shell/Main.h"

#include "zolt/shell/NameLabel.h"
#include "zolt/shell/SponsorPicture.h"
#include "zolt/shell/ToolTip.h"
#include "zolt/shell/TutorialDialog.h"
#include "zolt/shell/WalkThrough.h"

#include <memory>

zoltMainOverlays zoltMainOverlays::Shell()
{
    zoltMainOverlays overlays;
    overlays.toolTip = [](zoltMessageTarget& owner) -> zoltControl* {
        auto made = std::make_unique<zoltToolTip>();
        return made->Create(&owner) ? made.release() : nullptr;
    };
    overlays.showTip = [](zoltControl& toolTip, int tip) { static_cast<zoltToolTip&>(toolTip).ShowTip(tip); };
    overlays.walkThrough = [](zoltMessageTarget& owner) -> zoltControl* {
        auto made = std::make_unique<zoltWalkThrough>();
        return made->Create(&owner) ? made.release() : nullptr;
    };
    overlays.walkThroughRunning = [](zoltControl& walkThrough) {
        return static_cast<zoltWalkThrough&>(walkThrough).TakingTips();
    };
    overlays.setWalkThroughTip = [](zoltControl& walkThrough, int tip) {
        static_cast<zoltWalkThrough&>(walkThrough).SetTip(tip);
    };
    overlays.startWalkThrough = [](zoltControl& walkThrough, int tip) {
        static_cast<zoltWalkThrough&>(walkThrough).Start(tip);
    };
    // A tutorial that could not be built is handed over all the same: it closes itself when its turn
    // comes.
    overlays.tutorial = [](zoltMessageTarget& owner, int page, int mode) -> zoltControl* {
        auto made = std::make_unique<zoltTutorialDialog>();
        made->Create(&owner, page, mode);
        return made.release();
    };
    overlays.tutorialVisible = [](zoltControl& tutorial) {
        return static_cast<zoltTutorialDialog&>(tutorial).OnScreen();
    };
    overlays.sponsorPicture = [](zoltMessageTarget& owner, int picture) -> zoltControl* {
        auto made = std::make_unique<zoltSponsorPicture>();
        return made->Create(&owner, picture) ? made.release() : nullptr;
    };
    overlays.nameLabel = [](zoltMessageTarget& owner, LONG key, int x, int y) -> zoltControl* {
        auto made = std::make_unique<zoltNameLabel>();
        return made->Create(&owner, key, x, y) ? made.release() : nullptr;
    };
    return overlays;
}

/*
 * Fills the main object's two overlay makers with lambdas. One builds a name label, the other a
 * sponsor picture, and each returns the made control as a raw pointer to the caller.
 */
#include "zolt/shell/OverlayMakers.h"

#include "zolt/shell/NameLabel.h"
#include "zolt/shell/SponsorPicture.h"

#include <memory>

namespace zolt {

void AddShellOverlayMakers(zoltMainOverlays& overlays)
{
    overlays.nameLabel = [](zoltMessageTarget& owner, LONG key, int x, int y) -> zoltControl* {
        auto* label = new zoltNameLabel;
        // Create's result is ignored, so the label is returned even without its pictures.
        label->Create(&owner, key, x, y);
        return label;
    };
    overlays.sponsorPicture = [](zoltMessageTarget& owner, int picture) -> zoltControl* {
        auto sponsor = std::make_unique<zoltSponsorPicture>();
        // When Create fails the unique_ptr deletes the picture and null is returned; only on
        // success is ownership handed to the caller.
        return sponsor->Create(&owner, picture) ? sponsor.release() : nullptr;
    };
}

}

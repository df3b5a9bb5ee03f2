/*
 * Enters the world's, the map views' and the app's resources from one host folder, in that order.
 */
#include "zolt/app/ProgramResources.h"

#include "zolt/app/BackDialog.h"
#include "zolt/building/MapResources.h"
#include "zolt/world/WorldResources.h"

void zoltAddProgramResources(const std::string& hostFolder)
{
    zoltAddWorldResources(hostFolder);
    zoltAddMapResources(hostFolder);
    zoltAddAppResources(hostFolder.c_str());
}

#pragma once

// The building's model files and prop groups, each built from the mesh kit at the coordinates
// the places put them.

#include "rtzy/rtzyModel.h"

#include <memory>
#include <vector>

namespace artgen {

using ModelList = std::vector<std::unique_ptr<rtzyModel>>;

// Plain, file, branch, batch-door, divider, start and end segments, file doors and their plugs,
// the segments' sign groups.
void MakeCorridorModels(ModelList& out);
// The door leaf groups of the five door styles and the foyer's exit door model.
void MakeDoorModels(ModelList& out);
// Anterooms and the lobby with its gallery.
void MakeHallModels(ModelList& out);
// The lift car, its doors and selector, the lift lobby and the shaft plugs.
void MakeLiftModels(ModelList& out);
// The foyer.
void MakeFoyerModels(ModelList& out);

// Every model file of the building, in a fixed order.
ModelList MakeBuildingModels();

}

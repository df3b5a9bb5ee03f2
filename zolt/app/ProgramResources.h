#pragma once

// Everything the program enters into the resource tables before it starts, from the folder it
// runs in: the world's artwork, the map views' pictures and its own dialog's. The program and its
// headless runs (tests, benchmarks) enter them through this one call, so a run never draws
// without a resource the program has.

#include <string>

void zoltAddProgramResources(const std::string& hostFolder);

#pragma once

// The benchmark library's calls, in the order a host makes them: InitialisePivmark, one of the two
// Start, Idle on every idle pass until it answers true, GetConfiguration, CleanUp.

#include "pivmark/Forward.h"

// Makes the benchmark's window object (and finds the tests); null when its window cannot be made.
// A second call replaces the first object, giving its display back.
CBenchmarkWnd* InitialisePivmark();
// Every test in turn; nothing runs when there is no test or the first cannot be set up.
void Start();
// One configuration until a key is pressed.
void Start(int dd, int d3d, int width, int height, int bpp, bool bilinear);
// One frame of the running test; true once no test runs.
bool Idle();
// The chosen configuration; false (outputs untouched) when there is none.
bool GetConfiguration(int& dd, int& d3d, int& width, int& height, int& bpp, bool& bilinear, bool& hardware,
    double& fps);
void CleanUp();

/*
 * Declarations only, so headers such as Pivmark.h can name pointers and references without the
 * definitions.
 */
#pragma once

// The benchmark library's types by name.

class BenchmarkCamera;
class BenchmarkDevices;
class BenchmarkScene;
class BenchmarkTestScene;
class CBenchmarkWnd;
class Clock;
class FrameRateSampler;
class LibraryDevices;
struct BenchmarkConfig;
struct DirectDrawFacts;
struct FrameOverlays;
struct ScreenFacts;
struct TestSettings;

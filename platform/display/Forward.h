#pragma once

// The display's types by name, for headers that only pass them around.

namespace display {
class Backend;
class Display;
class HeadlessBackend;
struct Event;
struct Mode;
struct PngImage;
}

#pragma once

// The file viewer's types by name, for headers that only pass them around.

namespace viewer {
class FileViewer;
struct PageFont;
}

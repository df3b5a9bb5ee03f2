#pragma once

// The feedback library's types by name, for headers that only pass them around.

class CRtfDocument;
struct RtfRun;

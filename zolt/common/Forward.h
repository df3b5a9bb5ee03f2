#pragma once

// The 3D browser's shared types by name, for headers that only pass them around.

class MsgObject;

namespace zolt {
class DebugLogFile;
struct CmdMsgEntry;
}

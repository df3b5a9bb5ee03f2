#pragma once

// A prop group: the master props read from one mesh-list file, one prop per mesh. Places clone
// them (zoltScene::AddGroup). GroupList holds the loaded groups and deletes them when it goes.

#include "rtzy/rtzyProp.h"

#include "zolt/world/ObList.h"

#include "platform/core/CString.h"

#include <string_view>

class zoltPropGroup : public CObject {
public:
    zoltPropGroup() = default;

    // Reads the file (from the program's folder), makes one prop per mesh without textures,
    // takes the file's model name, scales every prop by 0.01 and boxes it again. True when loaded.
    bool Load(std::string_view fileName);

    rtzyPropList props; // owned
    CString name;
};

class GroupList : public zoltObList {
public:
    GroupList() = default;
    ~GroupList() override;
    GroupList(const GroupList&) = delete;
    GroupList& operator=(const GroupList&) = delete;

    // The group of exactly that name, else null with a log line.
    zoltPropGroup* Find(std::string_view groupName) const;
};

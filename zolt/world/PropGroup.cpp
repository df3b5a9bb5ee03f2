/*
 * Loads a prop group from a mesh-list file and finds loaded groups by name; GroupList deletes its
 * groups when it is destroyed.
 */
#include "zolt/world/PropGroup.h"

#include "zolt/common/DebugLog.h"

#include "rtzy/rtzyModel.h"

#include <string>

namespace {

constexpr float kGroupScale = 0.01f;

}

bool zoltPropGroup::Load(std::string_view fileName)
{
    const std::string path(fileName);
    rtzyModel file;
    // A failed file read or prop creation gives false and leaves the name unset.
    if (!file.Load(path.c_str()) || !props.CreateFromMeshList(file, nullptr, false))
        return false;
    name = file.m_name;
    for (POSITION position = props.GetHeadPosition(); position;) {
        auto* prop = static_cast<rtzyProp*>(props.GetNext(position));
        prop->Scale(kGroupScale, kGroupScale, kGroupScale);
        prop->SetDefaultCollisionBox();
    }
    return true;
}

GroupList::~GroupList()
{
    // Deleting here frees the groups, which a plain zoltObList leaves to its owner.
    DeleteAll();
}

zoltPropGroup* GroupList::Find(std::string_view groupName) const
{
    for (POSITION position = GetHeadPosition(); position;) {
        auto* group = static_cast<zoltPropGroup*>(GetNext(position));
        // Null entries are skipped, and the first group of that name wins.
        if (group != nullptr && group->name.view() == groupName)
            return group;
    }
    DebugLog("\r\nGroupList::Find error -- couldn't find group '%.*s'", int(groupName.size()), groupName.data());
    return nullptr;
}

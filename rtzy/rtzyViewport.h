#pragma once

// The viewport: renders the scene seen from the camera onto the retained-mode device, and turns
// a device pixel into the prop element under it.

#include "rtzy/rtzyDirect3DRMObject.h"

#include "rtzy/Forward.h"

class rtzyDirect3DRMViewport : public rtzyDirect3DRMObject {
public:
    // Takes the reference.
    explicit rtzyDirect3DRMViewport(IDirect3DRMViewport2* viewport);
    ~rtzyDirect3DRMViewport() override;

    bool Clear(std::uint32_t flags);
    // Draws the frame's tree (the scene).
    bool Render(rtzyDirect3DRMFrame3* frame);
    bool SetFront(float front);
    bool SetBack(float back);
    // Half the height of the front clipping rectangle, in units at the front distance.
    bool SetField(float field);
    float GetFront();
    // The raw pick: every visual under the point, nearest first (the caller releases the array).
    bool Pick(int x, int y, IDirect3DRMPickedArray** picked);

    IDirect3DRMViewport2* GetViewport() const { return m_pViewport; }

private:
    IDirect3DRMViewport2* m_pViewport;
};

class rtzyViewport : public rtzyDirect3DRMViewport {
public:
    using rtzyDirect3DRMViewport::rtzyDirect3DRMViewport;

    // The prop element whose group is nearest under the point (device pixels), or null: over
    // the background, over a visual that is not part of a prop set, or over a group that no
    // element is bound to.
    rtzyPropElement* Pick(unsigned x, unsigned y);
    using rtzyDirect3DRMViewport::Pick;
};

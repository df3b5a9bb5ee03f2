#pragma once

// The three 2D maps of the map panel: the drive map (the hotel front), the folder map (a drive's
// folder tree) and the corridor map (a folder's files). Each owns its view, renders it into an
// off-screen surface of its own only when dirty, copies that to the screen every frame, carries
// its scroll arrows and turns clicks into messages to the map control: 200 with the element
// (a pick) and 201 with its key (a double click, the teleport).

#include "zolt/building/CorridorView.h"
#include "zolt/building/DriveView.h"
#include "zolt/building/FolderView.h"
#include "zolt/building/ScrollControl.h"

#include "zolt/world/MessageTarget.h"

#include "rtzy/rtzyDirectDrawSurface4.h"

#include "platform/win32/Types.h"

#include <memory>

class zoltMap2D : public zoltControl {
public:
    // The map's picture is drawn again at its next Draw.
    bool dirty = true;

    int MessagePump(int message, int data, MsgObject sender) override;
    // An arrow, or the map's own rectangle at the origin, edges included.
    bool HitTest(int x, int y, int originX, int originY) override;
    void Draw(rtzyDirectDrawSurface4* surface, int originX, int originY) override;
    // Polled while the button is held: a held arrow repeats.
    bool LButtonDown(int x, int y, int originX, int originY) override;

    zoltScrollControl& Arrows() { return scroll; }
    rtzyDirectDrawSurface4* Surface() const { return surface.get(); }
    int repeat = 0;

protected:
    // The map surface, the arrows below the map and the first animation time; false when the
    // surface cannot be made.
    bool CreateMap(zoltMessageTarget* owner, int x, int y, int width, int height, rtzyDirectDraw4* directDraw,
        int arrowX, int arrowY, bool sideArrows);
    bool InsideMap(int x, int y, int originX, int originY) const;

    // What a map does with its view.
    virtual zoltView& View() = 0;
    virtual void DrawView(HDC dc) = 0;
    virtual int& VerticalSlide() = 0;
    virtual int& HorizontalSlide() = 0;
    virtual int VerticalStep(DWORD dt) const = 0;
    virtual int HorizontalStep(DWORD dt) const = 0;
    // The scroll steps the arrows ask for (data 7 to 11); false for one the map does not make.
    virtual bool Step(int data) = 0;
    // How many rows one press of up or down scrolls in all; 0 for none repeated.
    virtual int RepeatCount() const = 0;

    zoltMessageTarget* owner = nullptr;
    std::unique_ptr<rtzyDirectDrawSurface4> surface;
    zoltScrollControl scroll;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    DWORD lastUpdate = 0;

private:
    void Animate();
    void Render();
};

class zoltDriveMap : public zoltMap2D {
public:
    // Builds the view on the element of the key (read once) and scrolls to its drive.
    bool Create(zoltMessageTarget* owner, const LONG* key, int x, int y, rtzyDirectDraw4* directDraw);
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override;
    void SetCurrent(CFileElement* element);

    zoltDriveView view;

protected:
    zoltView& View() override { return view; }
    void DrawView(HDC dc) override { view.Draw(dc, 0, 0); }
    int& VerticalSlide() override { return view.verticalSlide; }
    int& HorizontalSlide() override { return view.horizontalSlide; }
    int VerticalStep(DWORD dt) const override { return int(dt * 145 / 1000); }
    int HorizontalStep(DWORD dt) const override { return int(dt * 102.4 / 1000); }
    bool Step(int data) override;
    int RepeatCount() const override { return 5; }

private:
    CFileElement* DriveUnder(int y, int originY) const;
};

class zoltFolderMap : public zoltMap2D {
public:
    bool Create(zoltMessageTarget* owner, const LONG* key, int x, int y, rtzyDirectDraw4* directDraw);
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override;
    void SetCurrent(CFileElement* element, bool reset);

    zoltFolderView view;
    // The folder of the last click (-1: none).
    LONG chosenKey = -1;

protected:
    zoltView& View() override { return view; }
    void DrawView(HDC dc) override { view.Draw(dc); }
    int& VerticalSlide() override { return view.verticalSlide; }
    int& HorizontalSlide() override { return view.horizontalSlide; }
    int VerticalStep(DWORD dt) const override { return int(dt * 198 / 300); }
    int HorizontalStep(DWORD dt) const override { return int(dt * 204.8 / 1000); }
    bool Step(int data) override;
    int RepeatCount() const override { return 11; }
};

class zoltCorridorMap : public zoltMap2D {
public:
    bool Create(zoltMessageTarget* owner, const LONG* key, int x, int y, rtzyDirectDraw4* directDraw);
    bool OnLButtonDown(int pointerMode, int x, int y, int originX, int originY) override;
    bool OnLButtonDblClk(int pointerMode, int x, int y, int originX, int originY) override;
    void SetElement(CFileElement* element);

    zoltCorridorView view;

protected:
    zoltView& View() override { return view; }
    void DrawView(HDC dc) override { view.Draw(dc, 0, 0); }
    int& VerticalSlide() override { return view.verticalSlide; }
    int& HorizontalSlide() override { return view.horizontalSlide; }
    int VerticalStep(DWORD dt) const override { return int(dt * 86 / 300); }
    int HorizontalStep(DWORD) const override { return 4; }
    bool Step(int data) override;
    int RepeatCount() const override { return 0; }
};

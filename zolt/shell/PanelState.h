#pragma once

// The control panel's state machine: one state per step of a spin, a flip, a short wait or a file
// operation. The panel steps it once per tick and every multi-frame command starts it at one of
// these; a step that waits on an animation stays in its state until the animation has played.

enum class PanelState : int {
    Idle = -1,
    Unlight = 0, // the pressing button goes dark, then idle
    WaitThenUnlight = 1,

    // A spin of the carousel to the next face or to the requested one.
    SpinStart = 2,
    SpinOpenCover = 3,
    SpinTurnCarousel = 4,
    SpinCarouselTurning = 5,
    SpinCloseCover = 6,
    SpinCoverClosing = 7,

    // A flip up to the face's flip page.
    FlipUpStart = 8,
    FlipUpOpenCover = 9,
    FlipUpLiftLid = 10,
    FlipUpLidLifting = 11,
    FlipUpCloseCover = 12,
    FlipUpCoverClosing = 13,
    FlipUpShowLcd = 14,

    // A flip down to the front page; FlipDownThenSpin queues a spin behind it.
    FlipDownThenSpin = 15,
    FlipDownStart = 16,
    FlipDownHideLcd = 17,
    FlipDownOpenCover = 18,
    FlipDownLowerLid = 19,
    FlipDownLidLowering = 20,
    FlipDownCloseCover = 21,
    FlipDownCoverClosing = 22,

    GoStartNextTick = 23,
    GoStart = 24,
    WaitForPosterPick = 25,
    WaitForFilm = 26,

    // Deleting the picked item: the camera zooms off, the mascot walks in and aims, the item is
    // blasted and the workman covers the hole.
    DeleteStart = 27,
    DeleteZoomOff = 28,
    DeleteWalkIn = 29,
    DeleteAim = 30,
    DeleteWaitForItem = 31,
    DeleteAnswer = 32,
    DeleteCancelled = 33,
    DeleteShoot = 34,
    DeleteBlastGoes = 35,
    DeleteWorkmanComes = 36,
    DeleteTarpDown = 37,
    DeleteTarpIsDown = 38,
    DeleteDrill = 39,
    DeleteTarpIsUp = 40,
    DeleteWorkmanGoes = 41,

    // Renaming a floor, corridor or room.
    RenameFloor = 42,
    RenameCorridor = 43,
    RenameRoom = 44,
    RenameApply = 45,
    RenameFloorApply = 46,
    RenameOnlyVirtual = 47,
    RenameOnlyFolders = 48,

    PickForProperties = 49,
    PropertiesOpen = 50,
    Categorise = 51,
};

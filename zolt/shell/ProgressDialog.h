#pragma once

// The 3D progress overlay: shown while a long job (counting folders, categorising a drive,
// opening a corridor) blocks the main loop. The job drives it directly; each drawing is composed
// off screen and copied straight onto the visible surface, since no frame of the loop comes in
// between. The worker walks one pixel per drawing towards the percentage, so the number of
// drawings an update makes is the number of pixels walked.

#include "zolt/world/ProgressOverlay.h"

#include "platform/win32/Types.h"

#include <memory>
#include <string>

class rtzyDirectDrawSurface4;
class rtzySprite;

class zoltProgressDialog : public zoltProgressOverlay {
public:
    // The pictures of the film frame.
    static constexpr int kPictureLoadingArtwork = 1;
    static constexpr int kPictureCorridor = 2;
    static constexpr int kPictureCounting = 3;
    static constexpr int kPictureCategorising = 4;
    // An update within this many milliseconds of the last drawing draws nothing.
    static constexpr DWORD kRedrawInterval = 40;

    zoltProgressDialog();
    ~zoltProgressDialog() override;

    // False when "DialogProgressBack.bmp", "DialogProgressFilm.bmp" or "Wrk_2.bmp" is missing,
    // or the work surface cannot be made; such an overlay may still be fed and draws nothing.
    bool Create() override;
    void SetText(const CString& caption) override;
    void SetPicture(int frame) override;
    // Capped at 100, not raised to 0: a lower value sends the worker back.
    void SetPercent(int percent) override;
    void Update() override;
    // Draws now, walking the worker to its target one pixel per drawing.
    void Draw();

    int X() const { return m_x; }
    int Y() const { return m_y; }
    int Percent() const { return m_percent; }
    int WorkerX() const { return m_workerX; }
    int TargetX() const { return m_targetX; }
    // Pictures copied onto the screen since creation.
    int DrawCount() const { return m_drawCount; }

private:
    void DrawOnce();

    std::unique_ptr<rtzyDirectDrawSurface4> m_surface;
    rtzySprite* m_background = nullptr;
    rtzySprite* m_film = nullptr;
    rtzySprite* m_worker = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_workerX = 0;
    int m_targetX = 0;
    std::string m_caption;
    int m_filmFrame = 0;
    DWORD m_lastDraw = 0;
    int m_percent = 0;
    int m_drawCount = 0;
};

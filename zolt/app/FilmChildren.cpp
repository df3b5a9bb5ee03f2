/*
 * Fills the panel's film and camera factories so that both share one FilmPair. Whichever of the
 * two is made second joins the camera to the film. The open and close hooks cast the control the
 * panel passes back to its kind and forward the call, doing nothing for null.
 */
#include "zolt/app/FilmChildren.h"

#include "zolt/building/ClipCamera.h"
#include "zolt/building/FilmControl.h"

#include <memory>

namespace {

// The camera is made before the strip it fills; whichever comes second joins them.
struct FilmPair {
    zoltClipCamera* camera = nullptr;
    zoltFilmControl* film = nullptr;
};

} // namespace

void AddFilmChildren(zoltControlPanelChildren& children, std::function<zoltCursor*()> pointer)
{
    // Shared by both factories, so the pair lives as long as either of them.
    auto pair = std::make_shared<FilmPair>();
    children.clipCamera = [pair, pointer](zoltMessageTarget& panel) -> zoltControl* {
        auto camera = std::make_unique<zoltClipCamera>();
        // A Create answering 0 frees the camera through the unique_ptr and gives the panel
        // nullptr.
        if (camera->Create(&panel, pointer ? pointer() : nullptr) == 0)
            return nullptr;
        // The film is still nullptr when the camera comes first; the film factory then completes
        // the join.
        camera->SetFilm(pair->film);
        pair->camera = camera.get();
        // Ownership passes to the panel.
        return camera.release();
    };
    children.filmControl = [pair, pointer](zoltMessageTarget& panel) -> zoltControl* {
        auto film = std::make_unique<zoltFilmControl>();
        if (!film->Create(&panel, pointer ? pointer() : nullptr))
            return nullptr;
        pair->film = film.get();
        if (pair->camera != nullptr)
            pair->camera->SetFilm(pair->film);
        return film.release();
    };
    children.openFilm = [](zoltControl* film, int mode) {
        if (film != nullptr)
            static_cast<zoltFilmControl*>(film)->Open(mode);
    };
    children.closeFilm = [](zoltControl* film) {
        if (film != nullptr)
            static_cast<zoltFilmControl*>(film)->Close();
    };
    children.openCamera = [](zoltControl* camera, int cut) {
        if (camera != nullptr)
            static_cast<zoltClipCamera*>(camera)->Open(cut);
    };
    children.closeCamera = [](zoltControl* camera) {
        if (camera != nullptr)
            static_cast<zoltClipCamera*>(camera)->Close();
    };
}

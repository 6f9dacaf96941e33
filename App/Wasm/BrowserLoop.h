#pragma once

#include "App/GameRunner.h"

#include <memory>

namespace velkora::app {

// Hands a started game to the browser, which then calls its frames from the page's own loop
// (requestAnimationFrame: once per display refresh, never while the page is hidden). Headless
// runs (benchmarks) take as many frames as fit in about 12 ms of each callback. Returns 0 at once;
// main returns, and the page keeps the game. When the run ends (the game quits, --quit-after) the
// game finishes as on the desktop and the page is told through Module.velkoraExited(status).
int handToBrowser(std::unique_ptr<GameSession> session);

// The browser's own services: downloads through its fetch (every run, as the desktop's libcurl),
// and for a run on the page the address opener (a new tab) and the clipboard for sharing.
void installBrowserWeb(engine::Runtime& runtime);
void installBrowserServices(engine::Runtime& runtime);

} // namespace velkora::app

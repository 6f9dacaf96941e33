#pragma once

// The window the game's frames draw into: the desktop's GLFW window, or the browser page's canvas
// (the same members, so the frame loop uses either).
#ifdef __EMSCRIPTEN__
#include "Engine/Platform/Wasm/WebWindow.h"

namespace engine {
using PlatformWindow = WebWindow;
// The browser calls every frame and shows it when the call returns: a frame never waits itself.
inline constexpr bool kHostPacesFrames = true;
} // namespace engine
#else
#include "Engine/Platform/Window.h"

namespace engine {
using PlatformWindow = Window;
inline constexpr bool kHostPacesFrames = false;
} // namespace engine
#endif

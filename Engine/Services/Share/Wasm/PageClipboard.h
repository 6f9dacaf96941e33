#pragma once

#include "Engine/Services/Share/ShareService.h"

namespace engine {

// The browser build's clipboard for ClipboardShareService: the page's clipboard
// (navigator.clipboard), which browsers let a page write shortly after a tap or key press.
ClipboardShareService::ClipboardWriter pageClipboard();

} // namespace engine

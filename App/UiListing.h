#pragma once

#include <string>
#include <vector>

namespace engine {
class Runtime;
}

namespace velkora::app {

// Every shown clickable UI object of the loaded scenes (the active one and the objects kept
// across loads), one line each, in hierarchy order: "PATH<TAB>interactable|disabled<TAB>LABEL".
// PATH is what a script's `click PATH` takes; LABEL is the first shown text below the object
// (empty when it has none).
std::vector<std::string> listClickableUi(engine::Runtime& runtime);

} // namespace velkora::app

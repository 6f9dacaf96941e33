#pragma once

#include "Content/Art/ArtLibrary.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Core/System.h"

namespace velkora::art {

// The runtime's art library: generated assets built on first use and shared by every
// template and scene of the run.
class ArtAssets : public engine::System {
public:
    ArtLibrary library;
    static ArtLibrary& of(engine::Runtime& runtime) { return runtime.system<ArtAssets>().library; }
};

} // namespace velkora::art

#pragma once

namespace engine {
class Runtime;
}

namespace velkora {

namespace art {
class ArtLibrary;
}

// Template names of the two on-screen controls layouts (the settings' accelerometerControls
// and buttonsControls name them).
inline constexpr const char* kAccelerometerControlsTemplate = "AccelerometerControls";
inline constexpr const char* kButtonsControlsTemplate = "ButtonsControls";

// Registers the tilt layout (gas, brake, horn, nitro) and the all-button layout (the same plus
// two steering buttons, each with a ClickableRegion child). Both are laid out for a
// 1280 x 720 canvas and stretch over the node they are placed under. With an art library the
// buttons show its sprites (it must outlive the runtime's templates); without one they are
// plain tinted shapes.
void registerControlsLayouts(engine::Runtime& runtime, art::ArtLibrary* art = nullptr);

} // namespace velkora

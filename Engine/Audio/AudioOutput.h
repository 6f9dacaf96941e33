#pragma once

namespace engine {

// Where the mixer's sound goes. The frame loop calls update() once per frame on the main thread;
// the output pulls as many mixed frames from its AudioMixer as it needs.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // frameSeconds is the frame's unscaled duration (virtual in headless runs). Outputs paced by a
    // real device ignore it; silent outputs mix exactly that much time.
    virtual void update(double frameSeconds) = 0;
    // True when the mix reaches no speaker.
    virtual bool isSilent() const = 0;
};

} // namespace engine

#pragma once

#include "Engine/Core/System.h"
#include "Engine/Services/Ads/AdvertService.h"
#include "Engine/Services/Ads/TestAdvertNetwork.h"

#include <memory>

namespace engine {

// Owns a runtime's advert network and runs it on the frame loop: every frame, before the
// components' update, the network advances by the real frame time and delivers its results.
class AdvertSystem final : public System {
public:
    explicit AdvertSystem(std::unique_ptr<AdvertService> service);

    AdvertService& service() { return *service_; }
    // Replaces the network; results the old one still owed are dropped with it. A null service
    // stands for a network without adverts (TestAdAnswer::Off).
    void setService(std::unique_ptr<AdvertService> service);

    void beginFrame(Runtime& runtime) override;

private:
    std::unique_ptr<AdvertService> service_;
};

// The advert network of the current runtime, for code that holds no reference to it.
class Adverts {
public:
    // Puts `service` on the runtime's frame loop (replacing one installed before). Call it at
    // start-up or between frames, not from inside a frame.
    static AdvertService& install(Runtime& runtime, std::unique_ptr<AdvertService> service);
    static TestAdvertNetwork& installTestNetwork(Runtime& runtime, TestAdAnswer answer,
                                                 float playSeconds = TestAdvertNetwork::kDefaultPlaySeconds);

    // The current runtime's network; nullptr when none is installed.
    static AdvertService* service();
    // What the renderer draws over the game this frame (nothing without a network).
    static AdvertDisplay display();
};

} // namespace engine

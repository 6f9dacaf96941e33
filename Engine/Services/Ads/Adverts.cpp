/*
 * Ties an advert network to a runtime: the system owns the network and feeds it unscaled frame
 * time, while the static functions install it or look it up through the current runtime.
 * Installing a second time swaps the network inside the existing system, so the system is added
 * just once. Lookups tolerate a missing runtime or system.
 */
#include "Engine/Services/Ads/Adverts.h"

#include "Engine/Core/Runtime.h"

#include <utility>

namespace engine {

AdvertSystem::AdvertSystem(std::unique_ptr<AdvertService> service) {
    setService(std::move(service));
}

void AdvertSystem::setService(std::unique_ptr<AdvertService> service) {
    // No network at all behaves as a network without adverts: requests still get their result.
    service_ = service ? std::move(service) : std::make_unique<TestAdvertNetwork>(TestAdAnswer::Off);
}

void AdvertSystem::beginFrame(Runtime& runtime) {
    service_->update(runtime.time().unscaledDeltaTime);
}

AdvertService& Adverts::install(Runtime& runtime, std::unique_ptr<AdvertService> service) {
    if (AdvertSystem* existing = runtime.findSystem<AdvertSystem>()) {
        existing->setService(std::move(service));
        return existing->service();
    }
    return runtime.addSystem<AdvertSystem>(std::move(service)).service();
}

TestAdvertNetwork& Adverts::installTestNetwork(Runtime& runtime, TestAdAnswer answer, float playSeconds) {
    auto network = std::make_unique<TestAdvertNetwork>(answer, playSeconds);
    // Taken before ownership moves into the system; the reference stays valid until that network
    // is replaced or its system is destroyed.
    TestAdvertNetwork& ref = *network;
    install(runtime, std::move(network));
    return ref;
}

AdvertService* Adverts::service() {
    if (!Runtime::hasCurrent()) {
        return nullptr;
    }
    AdvertSystem* system = Runtime::current().findSystem<AdvertSystem>();
    return system ? &system->service() : nullptr;
}

AdvertDisplay Adverts::display() {
    AdvertService* s = service();
    return s ? s->display() : AdvertDisplay{};
}

} // namespace engine

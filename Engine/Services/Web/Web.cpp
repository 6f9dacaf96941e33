#include "Engine/Services/Web/Web.h"

#include "Engine/Core/Runtime.h"

namespace engine {

void WebSystem::beginFrame(Runtime& runtime) {
    // Not in a run's first frame, the one a player waits for: what was asked for before it goes
    // out from the second (libcurl loads then, and a run that ends with that frame never does).
    if (runtime.time().frameCount <= 1) {
        return;
    }
    if (service_ && service_->activeCount() > 0) {
        service_->poll();
    }
}

WebService& Web::install(Runtime& runtime, std::unique_ptr<WebService> service) {
    WebService* raw = service.get();
    if (WebSystem* existing = runtime.findSystem<WebSystem>()) {
        existing->setService(std::move(service));
    } else {
        runtime.addSystem<WebSystem>(std::move(service));
    }
    return *raw;
}

WebRequestPtr Web::get(std::string address, WebLimits limits) {
    auto request = std::make_shared<WebRequest>(std::move(address), limits);
    if (std::string refused = checkWebAddress(request->address()); !refused.empty()) {
        request->finish(WebResponse::failure(WebError::BadAddress, refused));
        return request;
    }
    WebSystem* system = Runtime::hasCurrent() ? Runtime::current().findSystem<WebSystem>() : nullptr;
    if (!system || !system->service()) {
        request->finish(WebResponse::failure(WebError::Unavailable, "no web service"));
        return request;
    }
    system->service()->start(request);
    return request;
}

WaitAwaiter waitFor(WebRequestPtr request) {
    return waitUntil([request = std::move(request)] { return !request || request->isDone(); });
}

} // namespace engine

#pragma once

#include "Engine/Core/Routine.h"
#include "Engine/Core/System.h"
#include "Engine/Services/Web/WebService.h"

#include <memory>
#include <string>

namespace engine {

class Runtime;

// Runs a runtime's web service on the frame loop (before the components' update), from the
// runtime's second frame on.
class WebSystem final : public System {
public:
    explicit WebSystem(std::unique_ptr<WebService> service) : service_(std::move(service)) {}

    WebService* service() { return service_.get(); }
    void setService(std::unique_ptr<WebService> service) { service_ = std::move(service); }
    void beginFrame(Runtime& runtime) override;
    int order() const override { return -50; }

private:
    std::unique_ptr<WebService> service_;
};

// Downloads for code that holds no reference to the service.
class Web {
public:
    // Puts `service` on the runtime's frame loop (replacing one installed before).
    static WebService& install(Runtime& runtime, std::unique_ptr<WebService> service);
    static void installCurl(Runtime& runtime);

    // Starts a download on the current runtime's service. A refused address, or no service,
    // gives a request that is already done with its error.
    static WebRequestPtr get(std::string address, WebLimits limits = WebLimits::document());
};

// Awaits a download from a timed sequence: `co_await waitFor(request);`.
WaitAwaiter waitFor(WebRequestPtr request);

} // namespace engine

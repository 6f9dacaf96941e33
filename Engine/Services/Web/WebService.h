#pragma once

#include "Engine/Services/Web/WebRequest.h"

namespace engine {

// A transport for downloads (libcurl on the desktop). Requests reach it already checked by
// checkWebAddress; it must honour their limits and never block the calling thread.
class WebService {
public:
    virtual ~WebService() = default;
    virtual void start(const WebRequestPtr& request) = 0;
    // Moves the transfers on and finishes the ones that ended; called once per frame.
    virtual void poll() = 0;
    virtual std::size_t activeCount() const = 0;
};

} // namespace engine

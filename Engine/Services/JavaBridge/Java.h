#pragma once

#include "Engine/Core/System.h"
#include "Engine/Services/JavaBridge/JavaBridge.h"

#include <memory>
#include <string_view>

namespace engine {

class Runtime;

// What a component implements to take messages from the Java side sent to its object's name.
class IJavaMessageReceiver {
public:
    virtual ~IJavaMessageReceiver() = default;
    // True when it took the message.
    virtual bool receiveJavaMessage(std::string_view method, std::string_view argument) = 0;
};

// The process's Java bridge, for any caller.
class Java {
public:
    // Replaces the bridge; returns the previous one. Without one, bridge() installs the
    // unavailable desktop bridge.
    static std::unique_ptr<JavaBridge> install(std::unique_ptr<JavaBridge> bridge);
    static JavaBridge& bridge();
};

// Hands the Java side's messages to the scene objects they name, at the start of each frame:
// to the first active object of that name with an IJavaMessageReceiver that takes it. A message
// nobody takes is logged as a warning.
class JavaMessageSystem final : public System {
public:
    void beginFrame(Runtime& runtime) override;
};

} // namespace engine

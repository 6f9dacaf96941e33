#pragma once

#include "Engine/Core/Component.h"

#include <string>

namespace velkora {

// A pluggable sharing framework beside ShareGame; the game's own share button does not go
// through it.
class ISharingHandler {
public:
    virtual ~ISharingHandler() = default;
    virtual void Share(const std::string& title, const std::string& message) = 0;
};

class SharingMB : public engine::Component {
public:
    virtual ISharingHandler* Handler() = 0;
};

// Its one implementation only reports that it does nothing.
class NativeShareImpl : public SharingMB, public ISharingHandler {
public:
    ISharingHandler* Handler() override { return this; }
    void Share(const std::string& title, const std::string& message) override;
};

} // namespace velkora

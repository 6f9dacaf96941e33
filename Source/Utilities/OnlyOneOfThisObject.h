#pragma once

#include "Engine/Core/Component.h"

#include <map>
#include <string>

namespace velkora {

// Keeps one object per identifier for the whole run: once an identifier is known, every
// later object with it is destroyed, even after the first one is gone.
class OnlyOneOfThisObject : public engine::Component {
public:
    static std::map<std::string, OnlyOneOfThisObject*>& InstanceLookup();

    std::string objectIdentifier;
    bool dontDestroyOnLoad = false;

protected:
    void awake() override;
};

} // namespace velkora

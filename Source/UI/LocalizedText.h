#pragma once

#include "Engine/Core/Component.h"

#include <string>

namespace engine {
class Text;
}

namespace velkora {

// A label that shows the text of a localization term and follows language switches.
class LocalizedText : public engine::Component {
public:
    std::string term;

    // Writes the term's text in the current language (only when it differs).
    void refresh();

protected:
    void onEnable() override;
    void onDisable() override;

private:
    int subscription_ = 0;
};

} // namespace velkora

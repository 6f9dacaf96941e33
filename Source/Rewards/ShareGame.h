#pragma once

#include "Engine/Core/Component.h"

#include <string>

namespace velkora {

// The share button: hands the invitation (subject "Velkora", the text and the game's share
// link) to the platform's sharing service.
class ShareGame : public engine::Component {
public:
    static constexpr const char* kSubject = "Velkora";
    static constexpr const char* kInvitation = "I am playing Velkora!\nDownload Now!\n";

    // The invitation text with the share link.
    static std::string invitation();

    void DoShare();
    // An older entry point; it only reports that it does nothing.
    static void ShareText();
};

} // namespace velkora

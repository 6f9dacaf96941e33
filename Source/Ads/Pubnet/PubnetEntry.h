#pragma once

#include "Engine/Core/Component.h"
#include "Engine/Services/JavaBridge/Java.h"

#include <string>
#include <string_view>

namespace engine {
class Runtime;
class Text;
} // namespace engine

namespace velkora {

// The publisher SDK's scene entry: registers the object that takes the SDK's result messages
// ("Main Camera", which carries this component) and offers a test panel with one button per SDK
// operation. The panel is a developer tool: F10 shows and hides it; while it is shown, the back
// (Escape) or Home key destroys the bridge and quits.
class PubnetEntry : public engine::Component, public engine::IJavaMessageReceiver {
public:
    static constexpr const char* kHandleName = "Main Camera";

    std::string point = "point"; // the interstitial point typed into the panel
    std::string resultStr;       // the last video result shown in the panel
    std::string lastStatus;      // the answer to the panel's last call ("" when it went through)

    // Builds the persistent "Main Camera" object with the entry and its (hidden) panel.
    static PubnetEntry* create(engine::Runtime& runtime);

    void handleResult(std::string_view result);
    bool receiveJavaMessage(std::string_view method, std::string_view argument) override;

    bool panelShown() const;
    void setPanelShown(bool shown);

protected:
    void awake() override;
    void update() override;

private:
    void buildPanel();
    // Runs one SDK call from the panel and shows its answer.
    template <class Call> void run(Call&& call);
    void refreshTexts();

    engine::SceneObject* panel_ = nullptr;
    engine::Text* resultText_ = nullptr;
    engine::Text* statusText_ = nullptr;
    engine::Text* pointText_ = nullptr;
    bool editingPoint_ = false;
};

} // namespace velkora

/*
 * Polls the two best scores from the profile on every update and writes them into their labels,
 * and stores the chosen game type in the game container. Each choice is reported to analytics
 * before it is stored.
 */
#include "Source/UI/Menu/GameTypePanel.h"

#include "Engine/Core/Log.h"
#include "Engine/UI/Text.h"
#include "Source/Analytics/AnalyticsHelper.h"
#include "Source/Analytics/DesignEvents.h"
#include "Source/DataControl/GameDataContainer.h"
#include "Source/DataControl/ProfileDataContainer.h"

#include <string>

namespace velkora {

namespace {
void showScore(engine::Text* text, int score) {
    if (!text) {
        return;
    }
    const std::string shown = std::to_string(score);
    // The scores are polled every frame, so the label is written only when its text would differ.
    if (text->text() != shown) {
        text->setText(shown);
    }
}
} // namespace

void GameTypePanel::initializePanel() {
    // Only reports the missing label; showScore skips a null one, so the other still works.
    if (!highestScoreOneWayText || !highestScoreTwoWaysText) {
        engine::Log::error("Some text element is not initialized");
    }
}

void GameTypePanel::update() {
    if (const ProfileDataContainer* profile = ProfileDataContainer::instance) {
        showScore(highestScoreOneWayText, profile->highestScoreOneWay);
        showScore(highestScoreTwoWaysText, profile->highestScoreTwoWays);
    }
}

void GameTypePanel::selectGameTypeOneWay() {
    AnalyticsHelper::SendDesignEvent(DesignEvents::CHOOSE_GAME_TYPE_ONE_WAY);
    AnalyticsHelper::TrackGametypeSelect();
    // Without a game container the choice is still reported, but not stored.
    if (GameDataContainer* game = GameDataContainer::instance) {
        game->setGameType(GAME_TYPE::ONE_WAY);
    }
}

void GameTypePanel::selectGameTypeTwoWays() {
    AnalyticsHelper::SendDesignEvent(DesignEvents::CHOOSE_GAME_TYPE_TWO_WAY);
    AnalyticsHelper::TrackGametypeSelect();
    if (GameDataContainer* game = GameDataContainer::instance) {
        game->setGameType(GAME_TYPE::TWO_WAYS);
    }
}

} // namespace velkora

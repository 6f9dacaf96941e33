/*
 * Collects compile-time tuning numbers, plus two reward tables reached through functions. The
 * constants can be used in constant expressions, and changing one means rebuilding the code that
 * includes it. Two speed scales are in play, so bring both sides of a comparison to the same one:
 * with the multiplier 2.2, a raw 20 is shown as 44, and a shown 110 is a raw 50.
 */
#pragma once

#include <array>
#include <cstdint>

namespace velkora {

// Gameplay, economy and retention tuning. Fixed numbers; nothing here has behaviour.
// Speeds: raw = world units per second; shown = raw * rawToRealSpeedMultiplier.
struct GameData {
    // Version is a constant, so choosing RM_VERSION takes a rebuild and can't be done at run time.
    enum class GameVersion { RM_VERSION = 0, ZP_VERSION = 1 };
    static constexpr GameVersion Version = GameVersion::ZP_VERSION;

    // Speeds and driving.
    static constexpr float rawToRealSpeedMultiplier = 2.2f;
    static constexpr float playerMinSpeed = 15.0f;
    static constexpr float fatalCollisionSpeedDifference = 10.0f;
    static constexpr bool useCollisionToTriggerTileSpawn = false;

    // Race rules.
    static constexpr float doubleRewardTime = 5.0f;
    static constexpr float continueTime = 10.0f;
    static constexpr float videoInvulernerabilityTime = 3.5f;
    static constexpr float nitroDuration = 10.0f;
    static constexpr float nitroCooldown = 20.0f;

    // Traffic.
    static constexpr float enemyDrivingSpeed = 20.0f;
    // Low and high ends of one range; keep low at or below high when tuning. Taken as factors on a
    // speed of 20, they span 16 to 28.
    static constexpr float enemyDrivingSpeedRandLow = 0.8f;
    static constexpr float enemyDrivingSpeedRandHigh = 1.4f;
    static constexpr float enemySpeedStealPercent = 0.2f;
    static constexpr float frontBackRaysDistance = 14.0f;
    static constexpr float leftRightRaysDistance = 4.0f;
    static constexpr float carThickness = 0.3f;
    static constexpr float carLength = 2.0f;
    // These two also bound one range, so the minimum must not pass the maximum.
    static constexpr float changeLaneSecMin = 6.0f;
    static constexpr float changeLaneSecMax = 16.0f;
    static constexpr float changeLaneChance = 0.3f;
    static constexpr float changelanespeed = 0.8f;
    static constexpr float changeLaneStartDelay = 2.0f;

    // Garage.
    static constexpr uint16_t upgradePercentage = 5;
    // uint16_t holds at most 65535. Arithmetic on it is done in int, so keep a computed price in a
    // wider type: 70000 stored back into 16 bits becomes 4464.
    static constexpr uint16_t startUpgradePrice = 500;
    static constexpr uint16_t upgradePriceStepIncrement = 2;

    // Scoring.
    static constexpr int requiredSpeedForWarmup = 40;
    static constexpr int requiredSpeedForSpeeding = 65;
    static constexpr int requiredSpeedForSupersonic = 95;
    static constexpr int requiredSpeedForHypersonic = 135;
    static constexpr int requiredSpeedForUltrasonic = 170;
    static constexpr float multiplierScoreSpeedForWarmup = 0.0f;
    static constexpr float multiplierScoreSpeedForSpeeding = 0.2f;
    static constexpr float multiplierScoreSpeedForSupersonic = 0.5f;
    static constexpr float multiplierScoreSpeedForHypersonic = 1.0f;
    static constexpr float multiplierScoreSpeedForUltrasonic = 2.0f;
    static constexpr int highSpeedScoreIncrement = 10;
    static constexpr int bashScore = 50;
    static constexpr int cutOvertakeScore = 50;
    static constexpr float overtakeComboTimer = 5.0f;
    static constexpr int requiredSpeedOtherDirection = 0;
    static constexpr float distanceScoreScale = 0.4f;

    // Race reward.
    static constexpr float distanceCashRatio = 0.1f;
    static constexpr float overtakeCashRatio = 0.03f;
    static constexpr float keepAboveCashRatio = 1.0f;
    static constexpr float oppositeDirectionRatio = 5.0f;
    static constexpr float bonusRatio = 0.1f;

    // Free rewards.
    static constexpr float freeClickTimer = 600.0f;
    static constexpr int freeClickCash = 200;
    static constexpr int freeClickDiamonds = 1;
    static constexpr int videoCash = 350;
    // Zero is a valid amount: adding it leaves a balance as it was.
    static constexpr int videoDiamonds = 0;
    static constexpr int facebookCash = 500;
    static constexpr int facebookDiamonds = 2;
    static constexpr int twitterCash = 500;
    static constexpr int twitterDiamonds = 2;

    // Retention.
    static constexpr int64_t firstNotifyDelay = 86400;
    static constexpr int64_t afterNotifyDelay = 86400;
    // Daily reward of day 1 to day 7, indexed by the capped streak 0..6.
    static const std::array<int, 7>& rewardCashValues();
    // Read both tables with the same index, since a day may pay in just one currency: index 2
    // gives 0 cash and 5 diamonds. Indexing with [] is unchecked, so the streak must be capped at
    // 6 first. The returned references stay valid until the program ends.
    static const std::array<int, 7>& rewardDiamondValues();
};

} // namespace velkora

#pragma once

#include <cstdint>

namespace velkora {

// Physics layers and masks, tags, file names and query radii. A mask is 1 << layer.
struct Constants {
    static constexpr int LAYER_ROAD_MASK = 256;
    static constexpr int LAYER_WALL_MASK = 512;
    static constexpr int LAYER_PLAYER_NUM = 10;
    static constexpr int LAYER_PLAYER_MASK = 1024;
    static constexpr int LAYER_TILE_TRIGGER_NUM = 11;
    static constexpr int LAYER_TRAFFIC_NUM = 13;
    static constexpr int LAYER_TRAFFIC_MASK = 8192;
    static constexpr int LAYER_SPAWN_ZONE_NUM = 15;
    static constexpr int LAYER_OPP_DIR_NUM = 16;
    static constexpr int LAYER_OPP_DIR_MASK = 65536;
    static constexpr int LAYER_CHANGE_LANE_NUM = 17;
    static constexpr int LAYER_CHANGE_LANE_MASK = 131072;
    static constexpr int COLLISION_LAYER_MASK = 9216;
    // A traffic car's overtake trigger, which looks for the player's car alone.
    static constexpr int LAYER_OVERTAKE_NUM = 18;
    // Disable and enable triggers (they look for traffic cars) stay on the default layer.
    static constexpr int LAYER_DEFAULT_NUM = 0;
    static constexpr int LAYER_DEFAULT_MASK = 1;

    // Which layers meet in a race (contacts and trigger events): each row lists every layer a
    // layer meets; layers without a row meet every layer. Each volume meets only what its rules
    // look for, so dense traffic makes no pairs that nothing listens to: traffic cars do not
    // touch each other's boxes or triggers (contacts between traffic cars have no effect), the
    // opposite-lane trigger and the overtake trigger see the player's car, the tile trigger the
    // player's car (when tiles are recycled by collision), the change-lane sensor the cars
    // around it, and a traffic car's box the player's car, the sensors and the disable and
    // enable triggers. Queries (rays, spheres) use their own masks and are not affected.
    struct LayerRow {
        int layer;
        int meets; // mask
    };
    static constexpr std::uint32_t maskOf(int layer) { return std::uint32_t{1} << layer; }
    static constexpr LayerRow RACE_LAYER_ROWS[] = {
        {LAYER_TILE_TRIGGER_NUM, LAYER_PLAYER_MASK},
        {LAYER_TRAFFIC_NUM, LAYER_DEFAULT_MASK | LAYER_PLAYER_MASK | LAYER_CHANGE_LANE_MASK},
        {LAYER_OPP_DIR_NUM, LAYER_PLAYER_MASK},
        {LAYER_CHANGE_LANE_NUM, LAYER_PLAYER_MASK | LAYER_TRAFFIC_MASK},
        {LAYER_OVERTAKE_NUM, LAYER_PLAYER_MASK},
    };
    // Whether a and b meet by the rows above (both rows, where both layers have one).
    static constexpr bool raceLayersMeet(int a, int b) {
        for (const LayerRow& row : RACE_LAYER_ROWS) {
            if ((row.layer == a && !(std::uint32_t(row.meets) & maskOf(b))) ||
                (row.layer == b && !(std::uint32_t(row.meets) & maskOf(a)))) {
                return false;
            }
        }
        return true;
    }
    // The rows agree with each other: a row that meets a layer with a row of its own is met back.
    static constexpr bool raceLayerRowsAgree() {
        for (const LayerRow& a : RACE_LAYER_ROWS) {
            for (const LayerRow& b : RACE_LAYER_ROWS) {
                if (((std::uint32_t(a.meets) & maskOf(b.layer)) != 0) !=
                    ((std::uint32_t(b.meets) & maskOf(a.layer)) != 0)) {
                    return false;
                }
            }
        }
        return true;
    }

    static constexpr const char* TAG_PLAYER = "PlayerVehicleTag";
    static constexpr const char* TAG_TRAFFIC_CAR = "TrafficCarTag";
    static constexpr const char* TAG_WALL = "WallTag";

    static constexpr float OVERLAP_SPHERE_RADIUS_10 = 10.0f;
    static constexpr float OVERLAP_SPHERE_RADIUS_15 = 15.0f;

    static constexpr const char* PPATH_CARS_DATA = "CarsData.dat";
    static constexpr const char* PPATH_GAME_DATA = "GameData.dat";
    static constexpr const char* PPATH_PROFILE_DATA = "ProfileData.dat";

    static constexpr float DEFAULT_COLOR_RED_VAL = 1.0f;
    static constexpr float DEFAULT_COLOR_GREEN_VAL = 0.3f;
    static constexpr float DEFAULT_COLOR_BLUE_VAL = 0.0f;
    static constexpr float DEFAULT_COLOR_ALPHA_VAL = 1.0f;
};

static_assert(Constants::LAYER_PLAYER_MASK == 1 << Constants::LAYER_PLAYER_NUM);
static_assert(Constants::LAYER_TRAFFIC_MASK == 1 << Constants::LAYER_TRAFFIC_NUM);
static_assert(Constants::LAYER_OPP_DIR_MASK == 1 << Constants::LAYER_OPP_DIR_NUM);
static_assert(Constants::LAYER_CHANGE_LANE_MASK == 1 << Constants::LAYER_CHANGE_LANE_NUM);
static_assert(Constants::LAYER_DEFAULT_MASK == 1 << Constants::LAYER_DEFAULT_NUM);
static_assert(Constants::raceLayerRowsAgree());
static_assert(Constants::COLLISION_LAYER_MASK ==
              (Constants::LAYER_PLAYER_MASK | Constants::LAYER_TRAFFIC_MASK));

} // namespace velkora

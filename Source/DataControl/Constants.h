/*
 * Compile-time numbers and strings with no state behind them. The asserts after the struct tie
 * masks to the layer numbers they come from, so changing one without the other stops the build.
 */
#pragma once

namespace velkora {

// Physics layers and masks, tags, file names and query radii. A mask is 1 << layer.
struct Constants {
    // The road and wall masks stand without a layer number beside them: 256 is 1 << 8 and 512 is 1
    // << 9, so they select layers 8 and 9.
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
    // Player and traffic together: 1024 | 8192 = 9216. Adding a layer here also means extending
    // the last assert below.
    static constexpr int COLLISION_LAYER_MASK = 9216;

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

// Checked while compiling, at no run-time cost; for example 1 << 13 must give the 8192 of the
// traffic mask.
static_assert(Constants::LAYER_PLAYER_MASK == 1 << Constants::LAYER_PLAYER_NUM);
static_assert(Constants::LAYER_TRAFFIC_MASK == 1 << Constants::LAYER_TRAFFIC_NUM);
static_assert(Constants::LAYER_OPP_DIR_MASK == 1 << Constants::LAYER_OPP_DIR_NUM);
static_assert(Constants::COLLISION_LAYER_MASK == (Constants::LAYER_PLAYER_MASK | Constants::LAYER_TRAFFIC_MASK));

} // namespace velkora

/*
 * Turns asset names into shared, read-only objects. Car, mesh and texture lookups take the same
 * path: search the cache map, match the name against the generators' catalogues, build, store,
 * return. A name that matches nothing is logged and not stored, so asking again repeats the search
 * and the error. Sprites have no cache of their own and lean on the texture one, while the name
 * lists read the catalogues without building anything.
 */
#include "Content/Art/ArtLibrary.h"

#include "Content/Art/Effects.h"
#include "Content/Art/RoadTiles.h"
#include "Content/Art/Scenery.h"
#include "Content/Art/UiSprites.h"
#include "Content/Art/Wheels.h"
#include "Engine/Core/Log.h"

namespace velkora::art {

namespace {

void unknown(std::string_view kind, std::string_view name) {
    engine::Log::error("Unknown " + std::string(kind) + " '" + std::string(name) + "'");
}

} // namespace

std::shared_ptr<const CarModel> ArtLibrary::car(std::string_view name) {
    // The map's transparent comparator lets a string_view be looked up directly, so a cache hit
    // creates no temporary string.
    if (auto it = cars_.find(name); it != cars_.end()) {
        return it->second;
    }
    const auto design = findCarDesign(name);
    if (!design) {
        unknown("car model", name);
        return nullptr;
    }
    auto model = std::make_shared<const CarModel>(buildCar(std::string(name), design->shape));
    // The map and the caller each hold a reference, so a model handed out stays valid even after
    // the library is destroyed.
    cars_.emplace(std::string(name), model);
    return model;
}

std::shared_ptr<const engine::Mesh> ArtLibrary::mesh(std::string_view name) {
    if (auto it = meshes_.find(name); it != meshes_.end()) {
        return it->second;
    }
    std::optional<engine::Mesh> built;
    // The first match wins, so a wheel style takes precedence over a road or scenery piece of the
    // same name.
    if (const auto wheel = findWheelStyle(name)) {
        built = buildWheel(*wheel);
    } else if (name == roadMeshName(World::Grass)) {
        built = buildRoadMesh(World::Grass);
    } else if (name == roadMeshName(World::Desert)) {
        built = buildRoadMesh(World::Desert);
    } else if (name == centreLineMeshName(true) || name == centreLineMeshName(false)) {
        // Either centre-line name gets here; comparing again recovers the flag, so the name made
        // for false passes false.
        built = buildCentreLineMesh(name == centreLineMeshName(true));
    } else if (findScenery(name)) {
        built = buildScenery(name);
    }
    if (!built) {
        unknown("mesh", name);
        return nullptr;
    }
    auto shared = std::make_shared<const engine::Mesh>(std::move(*built));
    meshes_.emplace(std::string(name), shared);
    return shared;
}

std::shared_ptr<const engine::Texture> ArtLibrary::texture(std::string_view name) {
    if (auto it = textures_.find(name); it != textures_.end()) {
        return it->second;
    }
    std::shared_ptr<const engine::Texture> shared;
    // Effect names are tried before sprites, and their pixels are made right here rather than at
    // first draw.
    if (std::optional<engine::Bitmap> image = buildEffectImage(name)) {
        // Skid marks repeat along their length; everything else is a single picture.
        const engine::TextureWrap wrap =
            name == "FxSkidMark" ? engine::TextureWrap::Repeat : engine::TextureWrap::Clamp;
        shared =
            std::make_shared<const engine::Texture>(std::move(*image), engine::TextureFilter::Linear, wrap);
    } else if (const auto info = findSprite(name)) {
        // A scene holds far more sprites than its first frames show (hidden panels, the other
        // control layout) and a headless run shows none: each is painted when first drawn.
        shared = std::make_shared<const engine::Texture>(
            engine::Texture::painted(info->width, info->height, [sprite = info->name] {
                // Runs after this call has returned, so it captures its own copy of the catalogue
                // entry's name instead of referring to `info`. If no image comes back, an empty
                // bitmap takes its place.
                return buildSpriteImage(sprite).value_or(engine::Bitmap());
            }));
    } else {
        unknown("texture", name);
        return nullptr;
    }
    textures_.emplace(std::string(name), shared);
    return shared;
}

std::optional<engine::Sprite> ArtLibrary::sprite(std::string_view name) {
    const auto info = findSprite(name);
    if (!info) {
        unknown("sprite", name);
        return std::nullopt;
    }
    engine::Sprite sprite;
    sprite.name = std::string(name);
    // Going through the cache makes repeated requests for one sprite share a single texture; only
    // the small descriptor around it is new.
    sprite.texture = texture(name);
    sprite.border = info->border;
    return sprite;
}

std::vector<std::string> ArtLibrary::carNames() {
    std::vector<std::string> names;
    // Player designs come first, so their names precede the traffic names in the result.
    for (auto list : {playerCarDesigns(), trafficCarDesigns()}) {
        for (const CarDesign& d : list) {
            names.emplace_back(d.name);
        }
    }
    return names;
}

std::vector<std::string> ArtLibrary::meshNames() {
    std::vector<std::string> names;
    for (const WheelStyle& w : wheelStyles()) {
        names.emplace_back(w.name);
    }
    names.emplace_back(roadMeshName(World::Grass));
    names.emplace_back(roadMeshName(World::Desert));
    for (const SceneryInfo& s : sceneryCatalogue()) {
        names.emplace_back(s.name);
    }
    return names;
}

std::vector<std::string> ArtLibrary::textureNames() {
    std::vector<std::string> names;
    for (std::string_view n : effectTextureNames()) {
        names.emplace_back(n);
    }
    for (const SpriteInfo& s : spriteCatalogue()) {
        names.emplace_back(s.name);
    }
    return names;
}

} // namespace velkora::art

#pragma once

#include "Content/Art/CarBodies.h"
#include "Engine/Render/Mesh.h"
#include "Engine/Render/Texture.h"
#include "Engine/UI/Sprite.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::art {

// Every generated asset by name, built on first request and kept for the life of this object.
// Owned by whoever builds scenes and templates; the assets are shared read-only.
//   car():     player cars (Car*) and traffic kinds (Traffic*)
//   mesh():    wheel sets (Wheel*), road tiles (RoadGrass, RoadDesert) and scenery
//   texture(): particle textures (Fx*) and UI sprites (painted when first drawn or read)
//   sprite():  a UI sprite with its 9-slice border
// Unknown names log an error and give nullptr (or nothing).
class ArtLibrary {
public:
    std::shared_ptr<const CarModel> car(std::string_view name);
    std::shared_ptr<const engine::Mesh> mesh(std::string_view name);
    std::shared_ptr<const engine::Texture> texture(std::string_view name);
    std::optional<engine::Sprite> sprite(std::string_view name);

    static std::vector<std::string> carNames();
    static std::vector<std::string> meshNames();
    static std::vector<std::string> textureNames();

    std::size_t cachedCount() const { return cars_.size() + meshes_.size() + textures_.size(); }

private:
    std::map<std::string, std::shared_ptr<const CarModel>, std::less<>> cars_;
    std::map<std::string, std::shared_ptr<const engine::Mesh>, std::less<>> meshes_;
    std::map<std::string, std::shared_ptr<const engine::Texture>, std::less<>> textures_;
};

} // namespace velkora::art

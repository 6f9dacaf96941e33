#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which of the 32 layers interact (contacts and triggers). Symmetric; by default every
// layer interacts with every layer. Queries use their own layer masks instead.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    static constexpr bool isValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    static constexpr std::uint32_t maskOf(int layer) { return std::uint32_t{1} << layer; }

    LayerMatrix() { rows_.fill(~std::uint32_t{0}); }

    // Both layers must be valid; invalid layers are ignored.
    void setCollision(int a, int b, bool collide) {
        if (!isValidLayer(a) || !isValidLayer(b)) {
            return;
        }
        if (collide) {
            rows_[a] |= maskOf(b);
            rows_[b] |= maskOf(a);
        } else {
            rows_[a] &= ~maskOf(b);
            rows_[b] &= ~maskOf(a);
        }
    }
    bool collides(int a, int b) const {
        return isValidLayer(a) && isValidLayer(b) && (rows_[a] & maskOf(b)) != 0;
    }
    // The layers that `layer` interacts with, as a mask.
    std::uint32_t row(int layer) const { return isValidLayer(layer) ? rows_[layer] : 0; }

private:
    std::array<std::uint32_t, kLayerCount> rows_{};
};

} // namespace engine

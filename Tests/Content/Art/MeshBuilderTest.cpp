/*
 * Feeds every primitive of MeshBuilder through several transforms and judges the built meshes with
 * the shared checks for validity, closedness and volume. A second test makes sure that faces
 * without area never reach the mesh.
 */
#include "Content/Art/MeshBuilder.h"

#include "Tests/Content/Art/MeshChecks.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace velkora::art {
namespace {

// Each primitive, placed plainly and through a mirroring transform, must stay closed and
// face outward.
TEST(ArtMeshBuilderTest, PrimitivesStayClosedAndOutwardUnderAnyTransform) {
    const glm::vec4 c(1.0f);
    const glm::vec2 profile[] = {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {-0.5f, 1.0f}};
    const std::vector<std::vector<glm::vec3>> rings = {
        {{1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}},
        {{0.5f, -0.5f, 2}, {0.5f, 0.5f, 2}, {-0.5f, 0.5f, 2}, {-0.5f, -0.5f, 2}}};
    // The last transform mirrors x, which reverses the winding of every triangle. Unless the
    // builder turns them back, the faces point inward and the volume becomes negative.
    const glm::mat4 transforms[] = {glm::mat4(1.0f), glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(1, 2, 3)),
                                    glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 2.0f, 1.0f))};
    for (const glm::mat4& t : transforms) {
        MeshBuilder parts[6];
        for (MeshBuilder& b : parts) {
            // The transform is set before any shape is added, on builders that are new for each
            // transform.
            b.setTransform(t);
        }
        parts[0].box({0, 0, 0}, {1, 2, 3}, c);
        parts[1].beam({0, 0, 0}, {1, 2, -1}, 0.2f, 0.3f, c);
        parts[2].lathe(profile, 7, c);
        parts[3].cone({1, 0, 0}, 1.0f, 2.0f, 5, c);
        parts[4].cylinderY({0, 0, 0}, 0.5f, 1.0f, 6, c);
        parts[5].loft(rings, c);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const engine::Mesh m = parts[i].build();
            EXPECT_EQ(testing::meshProblem(m), "");
            EXPECT_EQ(testing::closedProblem(m), "");
            EXPECT_GT(testing::signedVolume(m), 0.0);
        }
    }
}

TEST(ArtMeshBuilderTest, DegenerateFacesAreDropped) {
    MeshBuilder b;
    // Three points on one line span no area, and neither do four equal corners. The vertices have
    // to be dropped with the faces, hence the count of 0.
    b.triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, glm::vec4(1.0f));
    b.quad({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, glm::vec4(1.0f));
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(b.vertexCount(), 0u);
}

} // namespace
} // namespace velkora::art

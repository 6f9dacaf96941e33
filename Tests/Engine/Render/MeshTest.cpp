/*
 * Checks the mesh builders, validation, merging, normals, bounds and copying on the CPU alone,
 * with no GL context. Facing is judged from the winding of the triangles, since that is what
 * decides which side is visible once back faces are culled. The tests build small boxes and quads,
 * change them through the setters or append, and compare with figures that can be worked out by
 * hand.
 */
#include "Engine/Render/Mesh.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Every triangle's (b - a) x (c - a) must point away from the mesh centre.
int inwardTriangles(const Mesh& mesh) {
    // The bounds centre is a fair reference only for convex shapes such as a box, where it lies
    // behind each face.
    const glm::vec3 centre = mesh.bounds().centre();
    int inward = 0;
    const auto& p = mesh.positions();
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 a = p[idx[i]], b = p[idx[i + 1]], c = p[idx[i + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        // A triangle without area has a zero cross product and is counted as inward too.
        if (glm::dot(face, (a + b + c) / 3.0f - centre) <= 0.0f) {
            ++inward;
        }
    }
    return inward;
}

TEST(MeshTest, BoxFacesOutwardWithMatchingNormals) {
    const Mesh box = Mesh::box({2.0f, 1.0f, 4.0f}, {1, 0, 0, 1});
    // Six faces with four vertices each: corners are not shared, because every face needs its own
    // normal. Two triangles a face give 12.
    EXPECT_EQ(box.vertexCount(), 24u);
    EXPECT_EQ(box.triangleCount(), 12u);
    EXPECT_EQ(inwardTriangles(box), 0);
    EXPECT_EQ(box.bounds().min, glm::vec3(-1.0f, -0.5f, -2.0f));
    EXPECT_EQ(box.bounds().max, glm::vec3(1.0f, 0.5f, 2.0f));
    const auto& idx = box.indices();
    for (std::size_t i = 0; i < idx.size(); i += 3) {
        const auto& p = box.positions();
        const glm::vec3 face =
            glm::normalize(glm::cross(p[idx[i + 1]] - p[idx[i]], p[idx[i + 2]] - p[idx[i]]));
        EXPECT_NEAR(glm::dot(face, box.normals()[idx[i]]), 1.0f, 1e-5f);
    }
    EXPECT_TRUE(box.validate().empty());
}

TEST(MeshTest, PlaneAndQuadFaceTheirStatedSide) {
    const Mesh plane = Mesh::plane({4.0f, 2.0f});
    const auto& p = plane.positions();
    const auto& i = plane.indices();
    // The y part of the cross product is positive when the winding faces up; for the quad below,
    // positive z means it faces +z.
    EXPECT_GT(glm::cross(p[i[1]] - p[i[0]], p[i[2]] - p[i[0]]).y, 0.0f);
    const Mesh quad = Mesh::quad({1.0f, 1.0f});
    const auto& q = quad.positions();
    EXPECT_GT(glm::cross(q[1] - q[0], q[2] - q[0]).z, 0.0f);
}

TEST(MeshTest, ValidateNamesWhatIsWrong) {
    struct Case {
        const char* name;
        Mesh mesh;
        const char* problem;
    };
    Mesh outOfRange = Mesh::quad({1, 1});
    outOfRange.setIndices({0, 1, 9});
    Mesh partial = Mesh::quad({1, 1});
    partial.setIndices({0, 1, 2, 0});
    Mesh normals = Mesh::quad({1, 1});
    normals.setNormals({{0, 0, 1}});
    Mesh colours = Mesh::quad({1, 1});
    colours.setColours({{1, 1, 1, 1}, {1, 1, 1, 1}});
    Mesh uvs = Mesh::quad({1, 1});
    uvs.setUvs({{0, 0}});
    // Attributes may be absent altogether, but once set they need one entry per position.
    Mesh noAttributes;
    noAttributes.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    noAttributes.setIndices({0, 1, 2});
    const Case cases[] = {
        {"empty", Mesh(), "mesh is empty"},
        {"index out of range", outOfRange, "index 9 out of range (4 vertices)"},
        {"partial triangle", partial, "4 indices do not make whole triangles"},
        {"normals", normals, "1 normals for 4 positions"},
        {"colours", colours, "2 colours for 4 positions"},
        {"uvs", uvs, "1 uvs for 4 positions"},
        {"only positions", noAttributes, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mesh.validate(), c.problem) << c.name;
    }
}

TEST(MeshTest, AppendTransformsAndKeepsFacingUnderAMirror) {
    Mesh merged = Mesh::box({1, 1, 1});
    merged.append(Mesh::box({1, 1, 1}), glm::translate(glm::mat4(1.0f), {5, 0, 0}));
    EXPECT_EQ(merged.vertexCount(), 48u);
    // The second box reaches from 4.5 to 5.5 after the shift by 5.
    EXPECT_EQ(merged.bounds().max.x, 5.5f);
    EXPECT_TRUE(merged.validate().empty());

    Mesh mirrored;
    // A scale of -1 on one axis reverses the winding, so append must swap the index order or all
    // 12 triangles would face inward.
    mirrored.append(Mesh::box({1, 2, 3}), glm::scale(glm::mat4(1.0f), {-1, 1, 1}));
    EXPECT_EQ(inwardTriangles(mirrored), 0);
    // The +x face's normal now points to -x, where that face went.
    EXPECT_EQ(mirrored.normals()[0], glm::vec3(-1, 0, 0));
    EXPECT_EQ(mirrored.positions()[0].x, -0.5f);

    Mesh self = Mesh::quad({1, 1});
    // Source and target are the same object, so append must not read from arrays that are growing
    // under it.
    self.append(self, glm::translate(glm::mat4(1.0f), {0, 0, 1}));
    EXPECT_EQ(self.vertexCount(), 8u);
    EXPECT_TRUE(self.validate().empty());
}

TEST(MeshTest, AppendFillsAttributesOnlyOneSideHad) {
    Mesh bare;
    bare.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    bare.setIndices({0, 1, 2});
    bare.append(Mesh::quad({1, 1}, {0, 1, 0, 1}));
    EXPECT_TRUE(bare.validate().empty()) << bare.validate();
    // Vertices without a colour become white, which leaves a material's colour unchanged. Index 3
    // is the first vertex of the appended quad.
    EXPECT_EQ(bare.colours()[0], glm::vec4(1.0f));
    EXPECT_EQ(bare.colours()[3], glm::vec4(0, 1, 0, 1));
}

TEST(MeshTest, ComputedNormalsFollowTheWinding) {
    Mesh mesh;
    // (1, 0, 0) x (0, 0, -1) is (0, 1, 0), so the normals must point up.
    mesh.setPositions({{0, 0, 0}, {1, 0, 0}, {0, 0, -1}});
    mesh.setIndices({0, 1, 2});
    mesh.computeNormals();
    for (const glm::vec3& n : mesh.normals()) {
        EXPECT_NEAR(n.y, 1.0f, 1e-6f);
    }
}

TEST(MeshTest, BoundsFollowEdits) {
    Mesh mesh = Mesh::quad({2, 2});
    const auto before = mesh.version();
    // Asking for the bounds before the edit matters: a box remembered from this call must not
    // survive the change.
    EXPECT_EQ(mesh.bounds().max.x, 1.0f);
    mesh.editPositions()[1].x = 7.0f;
    EXPECT_GT(mesh.version(), before);
    EXPECT_EQ(mesh.bounds().max.x, 7.0f);
}

TEST(MeshTest, CopiesDoNotShareGpuNames) {
    Mesh mesh = Mesh::box({1, 1, 1});
    mesh.gpu().vao = 42; // as if uploaded
    const Mesh copy = mesh;
    EXPECT_EQ(copy.gpu().vao, 0u);
    EXPECT_EQ(copy.positions(), mesh.positions());
    // GL never handed out 42, so the name is cleared before the mesh is destroyed.
    mesh.gpu().vao = 0;
}

} // namespace
} // namespace engine

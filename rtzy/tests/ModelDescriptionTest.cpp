/*
 * Checks the text model parser. A description string fills an rtzyModel with named meshes, their
 * vertices, texture coordinates, triangles, texture name and matrix. Each malformed input is
 * refused with an error that names its line.
 */
#include "rtzy/ZyModelDescription.h"
#include "rtzy/testing/BuilderInputs.h"

#include <gtest/gtest.h>

namespace {

using rtzy::test::kDoorDescription;

TEST(ModelDescription, DescribesMeshesAsTheModelFileHoldsThem)
{
    rtzyModel model;
    std::string error;
    ASSERT_TRUE(ParseModelDescription(kDoorDescription, model, error)) << error;
    EXPECT_EQ(model.m_name, "Door Model");
    ASSERT_EQ(model.m_meshes.size(), 2u);

    const auto& door = *model.m_meshes[0];
    EXPECT_EQ(door.m_name, "door leaf");
    EXPECT_EQ(door.m_textureName, "door.bmp");
    EXPECT_EQ(door.m_vertices.size(), 4u);
    EXPECT_EQ(door.m_texCoords.size(), 4u);
    EXPECT_EQ(door.m_triangles, (std::vector<rtzyModelTriangle> { { 0, 1, 2 }, { 0, 2, 3 } }));
    // The translation sits in matrix elements 12 to 14, and element 0 carries the x scale.
    EXPECT_EQ(door.m_matrix[12], 5.0f);
    EXPECT_EQ(door.m_matrix[14], -2.0f);
    EXPECT_EQ(door.m_matrix[0], 1.0f);
    EXPECT_EQ(door.m_trailingValue, 7u);

    const auto& board = *model.m_meshes[1];
    // A mesh with no texture statement keeps an empty texture name and no texture coordinates.
    EXPECT_TRUE(board.m_textureName.IsEmpty());
    EXPECT_TRUE(board.m_texCoords.empty());
    EXPECT_EQ(board.m_matrix[0], 2.0f);
    EXPECT_EQ(board.m_matrix[15], 1.0f);
}

TEST(ModelDescription, MistakesNameTheirLine)
{
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] {
        { "v 0 0 0", "line 1: 'v' before the first 'mesh'" },
        { "mesh a\nv 0 0", "line 2: expected three numbers" },
        { "mesh a\nv 0 0 zero", "line 2: expected three numbers" },
        { "mesh a\nf 0 1 -1", "line 2: expected three vertex indices" },
        { "mesh a\nv 0 0 0\nf 0 0 1", "line 3: mesh 'a': a triangle names a vertex it does not have" },
        { "mesh a\nvt 0 0\nmesh b", "line 3: mesh 'a': more texture coordinates than vertices" },
        { "mesh a\ncolour red", "line 2: unknown statement 'colour'" },
    };
    for (const auto& c : cases) {
        // A fresh model and error string for each case, so one case's partial result cannot leak
        // into the next.
        rtzyModel model;
        std::string error;
        EXPECT_FALSE(ParseModelDescription(c.text, model, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}

// CMaterial: its start values, the material record, and the textures it holds: one reference
// a stage, the same texture set again surviving, null emptying a stage, and stages other
// than 0 and 1 ignored.

#include "render3d/material.h"

#include <gtest/gtest.h>

#include "engine/render3d/render3d_fixture.h"

namespace {

using graphics_test::InChild;
using render3d_test::Started3D;
using texture_test::FormatTexture;

TEST(MaterialTest, ANewMaterialIsWhiteWithNothingSetAndDrawsNoFaces) {
    CMaterial material;
    EXPECT_EQ(material.GetFaceCount(), 0);
    EXPECT_EQ(material.GetStartIndex(), 0);
    EXPECT_EQ(material.GetTexture(0), nullptr);
    EXPECT_EQ(material.GetTexture(1), nullptr);
    for (std::int32_t value : material.RenderStates())
        ASSERT_EQ(value, kStateNotSet);
    for (std::int32_t value : material.StageStates())
        ASSERT_EQ(value, kStateNotSet);
    const D3DMATERIAL8* m = material.GetMaterial();
    const D3DCOLORVALUE white{1, 1, 1, 1};
    for (const D3DCOLORVALUE& c : {m->Diffuse, m->Ambient}) {
        EXPECT_EQ(c.r + c.g + c.b + c.a, white.r + white.g + white.b + white.a);
    }
    for (const D3DCOLORVALUE& c : {m->Specular, m->Emissive}) {
        EXPECT_EQ(c.r + c.g + c.b + c.a, 0.0f);
    }

    material.SetRange(30, 12);
    EXPECT_EQ(material.GetStartIndex(), 30);
    EXPECT_EQ(material.GetFaceCount(), 12);
    D3DMATERIAL8 record{};
    record.Diffuse = {0.5f, 0.25f, 0.125f, 1};
    record.Power = 8;
    material.SetMaterial(&record);
    material.SetMaterial(nullptr);
    D3DMATERIAL8 out{};
    material.CopyMaterial(&out);
    EXPECT_EQ(out.Diffuse.g, 0.25f);
    EXPECT_EQ(out.Power, 8.0f);
    EXPECT_EQ(material.GetMaterial()->Diffuse.b, 0.125f);
}

TEST(MaterialTest, TexturesAreHeldOnceAStageAndSurviveTheirCaller) {
    InChild([] {
        Started3D started;
        auto* first = new FormatTexture(D3DFMT_A8R8G8B8, 8, 8);
        auto* second = new FormatTexture(D3DFMT_A8R8G8B8, 8, 8);
        {
            CMaterial material;
            // The same texture twice on a stage: the material still holds exactly one
            // reference, and the texture lives on after its creator lets go.
            material.SetTexture(first, 0);
            material.SetTexture(first, 0);
            EXPECT_EQ(first->GetRefCount(), 2);
            first->Release();
            EXPECT_EQ(first->GetRefCount(), 1);
            material.SetTexture(first, 0);
            EXPECT_EQ(first->GetRefCount(), 1);
            EXPECT_EQ(material.GetTexture(0), first);

            // Another texture replaces it on the stage (the old one goes); null empties it.
            second->AddRef();
            material.SetTexture(second, 1);
            EXPECT_EQ(second->GetRefCount(), 3);
            material.SetTexture(nullptr, 1);
            EXPECT_EQ(material.GetTexture(1), nullptr);
            EXPECT_EQ(second->GetRefCount(), 2);
            material.SetTexture(second, 1);

            // Only stages 0 and 1 exist.
            for (int stage : {2, -1, 1000}) {
                material.SetTexture(second, stage);
                EXPECT_EQ(material.GetTexture(stage), nullptr) << stage;
            }
            EXPECT_EQ(second->GetRefCount(), 3);
            EXPECT_EQ(GetTextureList()->GetCount(), 2);
        }
        // The material's end released both: the first went with it, the second keeps ours.
        EXPECT_EQ(GetTextureList()->GetCount(), 1);
        EXPECT_EQ(second->GetRefCount(), 2);
        second->Release();
        second->Release();
        EXPECT_EQ(GetTextureList()->GetCount(), 0);
    });
}

} // namespace

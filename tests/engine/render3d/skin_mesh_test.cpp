// Skinned meshes: the vertices a draw poses by its bone palette (offset x frame matrix, from
// c26 three registers a bone) against hand-computed positions, unused palette entries, and
// bones whose frame the model does not have.

#include "render3d/skin_mesh.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/render3d/model_fixture.h"
#include "render3d/xfile_model.h"
#include "support/file_text.h"
#include "support/xfile_writer.h"

namespace {

using graphics_test::InChild;
using model_test::StartedModels;
using test_support::XForm;

// Body at z 5 holds Hip (1 up), which holds Knee. The first face follows Hip, the second
// Knee (offset 2 down), each with a material of its own; Ghost names no frame.
const std::string kLegs = std::string(model_test::kBodyHipKnee) + R"(  Mesh Legs {
    6;
    0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;,
    0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;;
    2;
    3; 0, 1, 2;,
    3; 3, 4, 5;;
    MeshMaterialList {
      2; 2; 0, 1;;
      Material { 1.0; 0.0; 0.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
      Material { 0.0; 1.0; 0.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
    }
    XSkinMeshHeader { 1; 1; 3; }
    SkinWeights {
      "Hip"; 3; 0, 1, 2; 1.0, 1.0, 1.0;
      1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0;;
    }
    SkinWeights {
      "Knee"; 3; 3, 4, 5; 1.0, 1.0, 1.0;
      1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, -2.0, 0.0, 1.0;;
    }
    SkinWeights {
      "Ghost"; 0;
      1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0;;
    }
  }
}
AnimationSet Walk {
  Animation {
    { Hip }
    AnimationKey { 2; 2; 0; 3; 1.0, 2.0, 3.0;;, 10; 3; 3.0, 2.0, 3.0;;; }
  }
}
)";

using Registers = std::map<DWORD, std::array<float, 4>>;

struct Draw {
    DWORD vertexStart, vertexCount, startIndex, faces;
    Registers constants; // as they stood at the draw
};

// The draws of a recording with the constants each one saw.
std::vector<Draw> Draws(const d3d8_testing::CallRecorder& recorder) {
    std::vector<Draw> draws;
    Registers current;
    for (const d3d8_testing::RecordedCall& call : recorder.Calls()) {
        if (call.name == "SetVertexShaderConstant") {
            for (std::uint64_t r = 0; r < call.args[2]; ++r) {
                std::array<float, 4> v{};
                std::memcpy(v.data(), call.data.data() + r * 16, 16);
                current[DWORD(call.args[0] + r)] = v;
            }
        } else if (call.name == "DrawIndexedPrimitive") {
            draws.push_back({DWORD(call.args[1]), DWORD(call.args[2]), DWORD(call.args[3]),
                             DWORD(call.args[4]), current});
        }
    }
    return draws;
}

// What the skinning shader computes for one device vertex (layout 2: position, normal,
// three weights, bone bytes): the weighted sum of the position through each palette entry's
// three rows.
D3DXVECTOR3 Posed(const std::uint8_t* v, const Registers& c) {
    float p[3], w[3];
    std::memcpy(p, v, 12);
    std::memcpy(w, v + 24, 12);
    D3DXVECTOR3 out(0, 0, 0);
    for (int k = 0; k < 3; ++k) {
        if (w[k] == 0.0f) continue;
        const DWORD base = 26 + 3 * DWORD(v[36 + k]);
        float q[3];
        for (int row = 0; row < 3; ++row) {
            const auto& r = c.at(base + DWORD(row));
            q[row] = p[0] * r[0] + p[1] * r[1] + p[2] * r[2] + r[3];
        }
        out.x += w[k] * q[0];
        out.y += w[k] * q[1];
        out.z += w[k] * q[2];
    }
    return out;
}

TEST(SkinMeshTest, DrawsPoseTheVerticesByTheirBones) {
    InChild([] {
        StartedModels started;
        ASSERT_TRUE(
            test_support::WriteFileBytes(started.started.started.fixture.Folder().File("legs.x"),
                                         test_support::WriteXFile(kLegs, XForm::Text)));
        CModel* model = CreateModelFromX("legs.x", nullptr);
        ASSERT_EQ(model->GetMeshCount(), 1);
        auto* legs = dynamic_cast<CSkinMesh*>(model->GetMeshAt(0));
        ASSERT_NE(legs, nullptr);
        EXPECT_EQ(legs->GetBoneCount(), 3);
        EXPECT_EQ(legs->GetBoneMatrix(2), nullptr); // Ghost
        EXPECT_NE(started.LogText().find("    [Ghost] [0x00000000]\n"), std::string::npos);
        legs->SetCulling(0);
        CCamera* camera = model_test::ApplyCamera(CVector3(0, 0, -10), CVector3(0, 0, 0));

        // Time 5: Hip's position key is halfway, (2, 2, 3) in place of its base (0, 1, 0),
        // under Body at z 5: Hip and Knee at (2, 2, 8).
        struct Case {
            float time;
            float hx, hy, hz;
        };
        for (const Case& t : {Case{0, 1, 2, 8}, Case{5, 2, 2, 8}, Case{10, 3, 2, 8}}) {
            model->Update(t.time);
            d3d8_testing::CallRecorder recorder;
            ASSERT_EQ(legs->Render(), 1);
            const std::vector<Draw> draws = Draws(recorder);
            ASSERT_EQ(draws.size(), 2u);
            const std::vector<std::uint8_t> vertices = model_test::DeviceVertices(legs);
            const std::vector<std::uint16_t> indices = model_test::DeviceIndices(legs);
            // Hip's face: (0,0,0), (0,1,0), (1,0,0) moved by Hip. Knee's: moved 2 down by its
            // offset, then by Knee.
            const float expected[2][3][3] = {
                {{t.hx, t.hy, t.hz}, {t.hx, t.hy + 1, t.hz}, {t.hx + 1, t.hy, t.hz}},
                {{t.hx, t.hy - 2, t.hz}, {t.hx, t.hy - 1, t.hz}, {t.hx + 1, t.hy - 2, t.hz}}};
            for (const Draw& d : draws) {
                // Which face this draw holds: by its material's colour (c11).
                const int face = d.constants.at(11)[1] > 0.5f ? 1 : 0;
                ASSERT_EQ(d.faces, 1u);
                for (int k = 0; k < 3; ++k) {
                    const std::uint16_t index = indices[d.startIndex + DWORD(k)];
                    const D3DXVECTOR3 p =
                        Posed(vertices.data() + std::size_t(index) * 52, d.constants);
                    model_test::ExpectNear(p, expected[face][k][0], expected[face][k][1],
                                           expected[face][k][2], 1e-4f);
                }
            }
            // Each combination needs one bone: the palette's other entries are unused and
            // write nothing.
            for (const d3d8_testing::RecordedCall& call :
                 recorder.CallsNamed("SetVertexShaderConstant")) {
                EXPECT_FALSE(call.args[0] >= 29 && call.args[0] < 26 + 3 * 3) << call.args[0];
            }
        }
        camera->Release();
        model->Release();
    });
}

} // namespace

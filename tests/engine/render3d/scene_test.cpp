// Scenes loaded from files the scene writer makes: their models, textures, camera and
// objects with the load's log; the channels animating the items up their parent chains into
// the global transforms and the culling; the draw calls; device loss and reset; and files
// that fail, are damaged or hold parent loops, refused without a crash.

#include "render3d/scene.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render3d/render3d_fixture.h"
#include "engine/render3d/scene_fixture.h"
#include "frame/message_loop.h"
#include "support/file_text.h"

namespace {

using graphics_test::InChild;
using render3d_test::Started3D;
using namespace scene_test;

// Formats the low 32 bits of the address as eight upper-case hexadecimal digits, zero-filled. It
// has to match the way the log prints a scene's ID, since the release line is searched for with
// this text.
std::string Hex(const void* p) {
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIX32,
                  std::uint32_t(reinterpret_cast<std::uintptr_t>(p)));
    return text;
}

// Counts overlapping matches as well, because the search resumes one character after the last hit:
// "aa" is found twice in "aaa". It returns 0 when the part is absent.
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The model list is flat, with one entry a layer rather than one a model. In the sample the box's
// lower and top layers are 0 and 1 and the floor is 2. The cast is unchecked, so n must lie within
// the list.
CSceneModel* Layer(CScene* scene, int n) {
    return static_cast<CSceneModel*>(scene->GetModels()->GetAt(n));
}

// Objects keep their order from the file, so n is also the number that parent links use. The
// camera is not in this list; it is reached through GetCamera.
CSceneModelData* ObjectAt(CScene* scene, int n) {
    return static_cast<CSceneModelData*>(scene->GetObjects()->GetAt(n));
}

// Writes the sample and its archive into the program folder and loads it.
CScene* LoadSample(Started3D& started, const SceneFile& file = SampleScene()) {
    // These checks are EXPECT and not ASSERT because a fatal assertion returns without a value,
    // which a function returning a pointer cannot do. A failed write is therefore reported and the
    // load still runs.
    std::string error;
    EXPECT_TRUE(velkan::scene::WriteSceneFile(started.started.fixture.Folder().File("sample.qen"),
                                              file, error))
        << error;
    // The archive has to be in place before LoadScene, which is handed its name along with the
    // scene's. A second call in the same test overwrites both files, while scenes loaded earlier
    // live on until the caller releases them.
    WriteSampleArchive(started.started.fixture.Folder().File("scene.qix"));
    return LoadScene("sample.qen", "scene.qix");
}

// Rows and columns count from 1 in CMatrix::Get. The tolerance of 1e-4 is absolute, and the text
// in what tells apart the several matrices one test compares.
void ExpectMatrixNear(const CMatrix& actual, const CMatrix& expected, const std::string& what) {
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c <= 4; ++c) {
            EXPECT_NEAR(actual.Get(r, c), expected.Get(r, c), 1e-4f)
                << what << " (" << r << "," << c << ")";
        }
    }
}

// pivot (identity) x S x RZ(bank) x RX(pitch) x RY(heading) x T(position).
CMatrix Local(float x, float y, float z, int heading, int pitch = 0, int bank = 0,
              float scale = 1) {
    // Each factor is multiplied on from the right, so with row vectors the scale acts first and
    // the translation last. The order matters: a turn after the translation would swing the
    // position about the origin. step is scratch that each call refills.
    CMatrix m, step;
    m.Scaling(scale, scale, scale);
    m *= step.RotationZ(bank);
    m *= step.RotationX(pitch);
    m *= step.RotationY(heading);
    m *= step.Translation(x, y, z);
    return m;
}

// Loads the sample once and follows it through the lists the loader fills: models by layer, shared
// textures, the scene record, then the camera and objects with their links. The log is checked
// last, from a copy taken before the release adds its own line.
TEST(SceneTest, LoadMakesModelsTexturesCameraAndObjects) {
    InChild([] {
        Started3D started;
        CScene* scene = LoadSample(started);
        ASSERT_EQ(GetSceneList()->GetCount(), 1);

        // One model a layer, in file order; a surface of no indices makes no material.
        ASSERT_EQ(scene->GetModels()->GetCount(), 3);
        // The top layer logs a surface of 0 indices besides its two drawn ones, and that surface
        // gets no material. Its count here is therefore 2.
        const int surfaceCounts[3] = {3, 2, 1};
        const char* names[3] = {"box", "box", "floor"};
        for (int i = 0; i < 3; ++i) {
            CSceneModel* layer = Layer(scene, i);
            EXPECT_STREQ(layer->modelName, names[i]);
            EXPECT_EQ(layer->surfaces.GetCount(), surfaceCounts[i]) << i;
            EXPECT_EQ(layer->stride, 24);
            EXPECT_NE(layer->vertexBuffer, nullptr) << i;
            EXPECT_NE(layer->indexBuffer, nullptr) << i;
        }
        CSceneModel* top = Layer(scene, 1);
        EXPECT_EQ(top->vertexCount, 24);
        EXPECT_EQ(top->indexCount, 36);
        // The bounds come from the layer's own vertices. The top box is centred at y = 1.4 with a
        // half size of 0.4, so it spans y from 1.0 to 1.8 and x up to 0.4.
        EXPECT_NEAR(top->boundsMin.y, 1.0f, 1e-6f);
        EXPECT_NEAR(top->boundsMax.x, 0.4f, 1e-6f);
        EXPECT_EQ(top->vertices[0].y, 1.4f + 0.4f);
        EXPECT_EQ(top->vertices[4].colour, 0xFFB0B0FFu);
        // The last of the 36 indices names the last of the 24 vertices, so this shows that the
        // index array was read to its end and at the right offset.
        EXPECT_EQ(top->indices[35], 23);
        auto* last = static_cast<CSceneMaterial*>(top->surfaces.GetAt(1));
        // This surface follows one of 24 indices, so it starts at 24 and its 12 indices end
        // exactly at the layer's 36.
        EXPECT_EQ(last->startIndex, 24);
        EXPECT_EQ(last->indexCount, 12);
        EXPECT_EQ(last->zEnable, 1);
        EXPECT_EQ(last->zWrite, 1);
        EXPECT_EQ(last->doubleSided, 0);

        // Two names, two textures: every surface naming one shares it, asked for once.
        ASSERT_EQ(scene->GetTextures()->GetCount(), 2);
        auto* stone = static_cast<CSceneTexture*>(scene->GetTextures()->GetAt(0));
        EXPECT_STREQ(stone->textureName, "stone");
        EXPECT_EQ(stone->texture->IsValid(), 1);
        // The lower layer's third surface and the top layer's last one both name "stone".
        // Comparing the pointers shows that they share one texture object and not two equal ones.
        EXPECT_EQ(static_cast<CSceneMaterial*>(Layer(scene, 0)->surfaces.GetAt(2))->texture,
                  stone->texture);
        EXPECT_EQ(last->texture, stone->texture);
        const std::string log = started.LogText();
        EXPECT_EQ(CountOf(log, "          -> "), 2);

        EXPECT_STREQ(scene->GetSceneName(), "sample");
        EXPECT_EQ(scene->GetFrameStart(), 0);
        EXPECT_EQ(scene->GetFrameEnd(), 60);
        EXPECT_EQ(scene->GetFrameValue(), 25);
        EXPECT_STREQ(scene->GetTextureArchive(), "scene.qix");

        // Objects bind to their model's first layer and draw all of its layers; an object
        // of no model stays without one and can still be a parent.
        ASSERT_NE(scene->GetCamera(), nullptr);
        EXPECT_EQ(scene->GetCamera()->model, nullptr);
        ASSERT_EQ(scene->GetObjects()->GetCount(), 4);
        EXPECT_EQ(ObjectAt(scene, 0)->model, Layer(scene, 2));
        EXPECT_EQ(ObjectAt(scene, 0)->layerCount, 1);
        // An object points at its model's first layer and layerCount says how many layers belong
        // to it. The box thus starts at layer 0 and takes 2, while the floor starts at layer 2 and
        // takes 1.
        EXPECT_EQ(ObjectAt(scene, 1)->model, Layer(scene, 0));
        EXPECT_EQ(ObjectAt(scene, 1)->layerCount, 2);
        EXPECT_NEAR(ObjectAt(scene, 1)->boundsMax.y, 1.8f, 1e-6f); // the top layer's
        EXPECT_EQ(ObjectAt(scene, 2)->model, nullptr);
        EXPECT_EQ(ObjectAt(scene, 3)->parent, ObjectAt(scene, 2));
        EXPECT_EQ(ObjectAt(scene, 1)->parent, nullptr);
        // With the camera kind the number is ignored, so even 99 finds the camera. With kind 0 the
        // number is an object index: the sample has objects 0 to 3, so 4 is the first one past the
        // end and gives null, as does -1.
        EXPECT_EQ(scene->FindItem(qen::kParentIsCamera, 99), scene->GetCamera());
        EXPECT_EQ(scene->FindItem(0, 4), nullptr);
        EXPECT_EQ(scene->FindItem(0, -1), nullptr);
        EXPECT_EQ(ObjectAt(scene, 1)->channels[qen::kHeading].GetKeyCount(), 2);

        // The load's log, step by step.
        for (const char* line :
             {"○ LoadScene ID [0x", "Model [2] {\n", "    [box] / Layer [2] {\n",
              "      Vertex {\n        { Vertex [24], Polygon [12], Surface [3] }\n      }\n",
              "      Material {\n", "          { [24] -> [0], [nothing] }\n",
              "          { [0] -> [6], [grid] }\n", "    }\n} Load Scene Data [sample] {\n",
              "    Frame [0] -> [60]\n", "    Camera Fov(0.900, 0.800), Aspect 1.333\n",
              "    { [camera] ParentItem [0] ParentNo [-1] }\n",
              "       { Channnel 4 { Keys [1] } }\n",
              "    { [box] ParentItem [0] ParentNo [2] }\n"}) {
            EXPECT_NE(log.find(line), std::string::npos) << line;
        }
        // The text is matched letter for letter with the log. Nine lines for five items show that
        // the channels are listed for the camera and not repeated for the four objects.
        EXPECT_EQ(CountOf(log, "Channnel"), 9); // the camera's only
        EXPECT_EQ(log.substr(log.size() - 2), "}\n");

        scene->Release();
        // The log is read again because the copy above predates the release. Hex uses just the
        // value of the pointer; the released scene itself is not touched.
        EXPECT_NE(started.LogText().find("● ReleaseScene ID [0x" + Hex(scene) + "]\n"),
                  std::string::npos);
        EXPECT_EQ(GetSceneList()->GetCount(), 0);
    });
}

TEST(SceneTest, ProjectionFromTheSceneRecordAndSetClip) {
    InChild([] {
        Started3D started;
        CScene* scene = LoadSample(started);
        D3DXMATRIX expected;
        // Builds the reference with D3DX from the scene record's values. Of the logged pair
        // Fov(0.900, 0.800) the second is the vertical angle used here, with an aspect of 4/3 and
        // planes at 1 and 10000.
        D3DXMatrixPerspectiveFovLH(&expected, 0.8f, 4.0f / 3.0f, 1.0f, 10000.0f);
        CMatrix want;
        want = expected;
        ExpectMatrixNear(scene->GetProjection(), want, "as loaded");
        scene->SetClip(1, 10000);
        ExpectMatrixNear(scene->GetProjection(), want, "SetClip(1, 10000)");

        // Uneven planes make the depth terms easy to tell apart. The depth range is 102 - 2 = 100,
        // so entry (3,3) is 102 / 100 = 1.02 and entry (4,3) is -2 x 1.02 = -2.04.
        scene->SetClip(2, 102);
        // The cotangent of half the vertical angle, 0.8 / 2 = 0.4, about 2.365. Divided by the
        // aspect of 4/3 it gives the horizontal scale, about 1.774. SetClip must leave both as
        // they were loaded.
        const float ys = std::cos(0.4f) / std::sin(0.4f);
        const CMatrix& p = scene->GetProjection();
        EXPECT_NEAR(p.Get(1, 1), ys / (4.0f / 3.0f), 1e-5f);
        EXPECT_NEAR(p.Get(2, 2), ys, 1e-5f);
        EXPECT_NEAR(p.Get(3, 3), 102.0f / 100.0f, 1e-5f);
        EXPECT_NEAR(p.Get(3, 4), 1.0f, 1e-6f);
        EXPECT_NEAR(p.Get(4, 3), -2.0f * 102.0f / 100.0f, 1e-5f);
        EXPECT_EQ(p.Get(4, 4), 0.0f);
        EXPECT_EQ(scene->GetNearPlane(), 2.0f);

        // SetColor takes alpha first, but the stored array is red, green, blue, alpha. Four
        // different values are used so that any swapped pair would show: 0.5 goes in first and
        // comes out at index 3.
        scene->SetColor(0.5f, 0.25f, 0.75f, 1.0f);
        const float* colour = scene->GetColor();
        EXPECT_EQ(colour[0], 0.25f);
        EXPECT_EQ(colour[1], 0.75f);
        EXPECT_EQ(colour[2], 1.0f);
        EXPECT_EQ(colour[3], 0.5f);
        scene->Release();
    });
}

// Compares the matrices Update makes with ones built here by Local. The same scene description is
// edited step by step and loaded three times: a free camera, a camera riding on the hinge, and
// then also a box moved out of view.
TEST(SceneTest, UpdateAnimatesTheItemsUpTheirParentChains) {
    InChild([] {
        Started3D started;
        // Two keys on a straight line make the value easy to work out: from 0 at frame 0 to -30
        // degrees at frame 60, frame 30 gives -15 degrees.
        SceneFile file = SampleScene();
        // The camera rides on object 2 (the hinge), turned about its height and banked.
        file.camera.channels[qen::kHeading] = Line({{0, 0}, {60, Angle(-30)}});
        file.camera.channels[qen::kBank] = velkan::scene::ConstantChannel(Angle(5));
        CScene* scene = LoadSample(started, file);
        scene->Update(30);
        CSceneModelData* camera = scene->GetCamera();

        // Channels at the time; angles truncated to 16-bit units.
        const int heading = int(Angle(-15));
        // The item keeps the sampled angle as a float, while the matrices are built from the
        // truncated integer. That is why this check uses Angle(-15) itself and the matrix check
        // below passes heading.
        EXPECT_NEAR(camera->rotation[1], Angle(-15), 1e-2f);
        EXPECT_EQ(camera->scale[0], 1.0f);
        ExpectMatrixNear(camera->local, Local(0, 4, -12, heading, int(Angle(16)), int(Angle(5))),
                         "camera local");
        // Without a parent the view is T(-p) x RY(-h) x RX(-p) x RZ(-b), the local's inverse.
        CMatrix inverse;
        // The camera differs from the objects in what its world field holds: the view matrix,
        // which is the inverse of its placement. Code that wants the camera's position must not
        // read it from world as it would for an object.
        inverse.SetInverse(camera->local);
        ExpectMatrixNear(camera->world, inverse, "camera view");
        ExpectMatrixNear(scene->GetView(), inverse, "scene view");
        CMatrix global;
        // Update also publishes the matrices outside the scene, where the last scene updated wins.
        // Each result is compared before global is reused for the next one.
        ExpectMatrixNear(*GetViewMatrix(&global), inverse, "global view");
        ExpectMatrixNear(*GetProjectionMatrix(&global), scene->GetProjection(),
                         "global projection");

        // Objects: their local up the chain, the child at half size under the hinge.
        CSceneModelData* turning = ObjectAt(scene, 1);
        const CMatrix turningLocal = Local(-2.5f, 0, 0, int(Angle(45)));
        ExpectMatrixNear(turning->local, turningLocal, "object 1");
        ExpectMatrixNear(turning->world, turningLocal, "object 1 world");
        CSceneModelData* child = ObjectAt(scene, 3);
        EXPECT_EQ(child->scale[1], 0.5f);
        // The child's own matrix comes first and the hinge's after it. The child's origin (0, 0.5,
        // 0) is not moved by a turn about the height axis, so it ends at (2.5, 0.5, 0). In the
        // other order the hinge's offset would be halved too.
        CMatrix childWorld = Local(0, 0.5f, 0, 0, 0, 0, 0.5f);
        childWorld *= Local(2.5f, 0, 0, int(Angle(30)));
        ExpectMatrixNear(child->world, childWorld, "object 3 world");

        // Objects with a model in view are visible; the hinge has none.
        EXPECT_EQ(ObjectAt(scene, 0)->visible, 1);
        EXPECT_EQ(turning->visible, 1);
        EXPECT_EQ(ObjectAt(scene, 2)->visible, 0);
        EXPECT_EQ(child->visible, 1);

        // The camera under the hinge: the view multiplies the inverse steps up the chain.
        file.camera.parentNumber = 2;
        CScene* riding = LoadSample(started, file);
        riding->Update(30);
        // Inverting the whole product camera x hinge gives the same matrix as multiplying the
        // inverses in the opposite order, which is how the view is gathered up the chain. This
        // checks that result by another route.
        CMatrix cameraWorld = riding->GetCamera()->local;
        cameraWorld *= ObjectAt(riding, 2)->local;
        CMatrix view;
        view.SetInverse(cameraWorld);
        ExpectMatrixNear(riding->GetView(), view, "view under a parent");

        // Moved behind the camera, the box is culled.
        file.objects[1].channels[qen::kPositionZ] = velkan::scene::ConstantChannel(-40);
        CScene* behind = LoadSample(started, file);
        behind->Update(0);
        EXPECT_EQ(ObjectAt(behind, 1)->visible, 0);
        EXPECT_EQ(ObjectAt(behind, 0)->visible, 1);
        scene->Release();
        riding->Release();
        behind->Release();
    });
}

TEST(SceneTest, DrawSetsEachVisibleObjectAndDrawsEverySurfaceOfItsLayers) {
    InChild([] {
        Started3D started;
        CScene* scene = LoadSample(started);
        scene->SetColor(1.0f, 0.5f, 0.5f, 0.5f);
        scene->Update(30);
        // The primitive counter is a running total, and adding 0 reads it without changing it. The
        // value before the draw is kept so that the difference belongs to this Draw alone.
        const std::uint32_t before = AddPrimitiveCount(0);
        // The recorder starts after Update, so the exact counts of calls below cover Draw and
        // nothing earlier.
        d3d8_testing::CallRecorder recorder;
        scene->Draw();

        // The arguments are the primitive type, the lowest vertex, the vertex count, the first
        // index and the triangle count. (4,0,24,12,4) therefore draws 4 triangles, or 12 indices,
        // starting at index 12. The order is fixed as well: objects in file order, then layers,
        // then surfaces.
        EXPECT_EQ(graphics_test::CallTexts(recorder, {"DrawIndexedPrimitive"}),
                  (std::vector<std::string>{
                      "DrawIndexedPrimitive(4,0,4,0,2)", // the floor
                      "DrawIndexedPrimitive(4,0,24,0,4)", "DrawIndexedPrimitive(4,0,24,12,4)",
                      "DrawIndexedPrimitive(4,0,24,24,4)", "DrawIndexedPrimitive(4,0,24,0,8)",
                      "DrawIndexedPrimitive(4,0,24,24,4)", // the turning box, both layers
                      "DrawIndexedPrimitive(4,0,24,0,4)", "DrawIndexedPrimitive(4,0,24,12,4)",
                      "DrawIndexedPrimitive(4,0,24,24,4)", "DrawIndexedPrimitive(4,0,24,0,8)",
                      "DrawIndexedPrimitive(4,0,24,24,4)"})); // the child
        for (const auto& call : recorder.CallsNamed("DrawIndexedPrimitive"))
            EXPECT_EQ(call.result, D3D_OK);
        // The floor has 2 triangles. A box has 4 + 4 + 4 in the lower layer and 8 + 4 in the top
        // one, 24 in all, and it is drawn twice: 2 + 48 = 50.
        EXPECT_EQ(AddPrimitiveCount(0) - before, 2u + 2 * 24);
        // One vertex buffer is bound for each layer drawn: 1 for the floor, 2 for the box and 2
        // again for the child, although the child uses the same layers.
        EXPECT_EQ(graphics_test::CountCalls(recorder, "SetStreamSource"), 5);
        for (const auto& call : recorder.CallsNamed("SetStreamSource"))
            EXPECT_EQ(call.args[2], 24u);

        // c4 the colour once, then c0-c3 per object: the transposed world x view x projection.
        const auto constants = recorder.CallsNamed("SetVertexShaderConstant");
        // One upload is the colour and three are matrices, for the floor, the box and the child.
        // The hinge has no model and uploads nothing, so object 1 is found at index 2.
        ASSERT_EQ(constants.size(), 4u);
        float c4[4];
        std::memcpy(c4, constants[0].data.data(), sizeof c4);
        EXPECT_EQ(constants[0].args[0], 4u);
        EXPECT_EQ(c4[0], 0.5f);
        EXPECT_EQ(c4[3], 1.0f);
        CMatrix viewProjection, expected, transposed;
        GetViewProjectionMatrix(&viewProjection);
        expected.SetMultiply(ObjectAt(scene, 1)->world, viewProjection);
        // The shader takes a dot product of the position with each constant register, so the
        // registers must hold the matrix's columns. The transposed matrix fills four registers of
        // 16 bytes, the 64 bytes checked below.
        transposed.SetTranspose(expected);
        CMatrix sent;
        ASSERT_EQ(constants[2].data.size(), 64u);
        sent.CopyFrom(reinterpret_cast<const float*>(constants[2].data.data()));
        EXPECT_EQ(constants[2].args[0], 0u);
        ExpectMatrixNear(sent, transposed, "c0-c3 of object 1");

        // Lighting off, the scene shader, depth on and counter-clockwise culling.
        DWORD value = 99;
        GetDevice()->GetRenderState(D3DRS_LIGHTING, &value);
        EXPECT_EQ(value, 0u);
        GetDevice()->GetRenderState(D3DRS_CULLMODE, &value);
        EXPECT_EQ(value, DWORD(D3DCULL_CCW));
        GetDevice()->GetRenderState(D3DRS_ZENABLE, &value);
        EXPECT_EQ(value, 1u);
        const auto shaders = recorder.CallsNamed("SetVertexShader");
        ASSERT_FALSE(shaders.empty());
        EXPECT_EQ(shaders[0].args[0], GetSceneShader());

        // A double-sided surface draws without culling.
        static_cast<CSceneMaterial*>(Layer(scene, 2)->surfaces.GetTop())->doubleSided = 1;
        recorder.Clear();
        scene->Draw();
        const auto states = graphics_test::CallTexts(recorder, {"SetRenderState"});
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(states[0], "SetRenderState(22,1)"); // the floor
        EXPECT_EQ(states[1], "SetRenderState(22,3)"); // the boxes
        scene->Release();
    });
}

TEST(SceneTest, LostDeviceReleasesTheBuffersAndTheResetRebuildsThem) {
    for (bool hardware : {false, true}) {
        InChild([hardware] {
            // The profile must be in force before Started3D creates the device, since the device's
            // kind of vertex processing follows from it. Both kinds have to survive the loss in
            // the same way.
            d3d8_testing::ScopedAdapterProfile profile(
                hardware ? render3d_test::HardwareProfile()
                         : d3d8_internal::DefaultAdapterProfile());
            Started3D started;
            CScene* scene = LoadSample(started);
            // Reads both buffers back into one array, vertices first. A lock with size 0 covers
            // the whole buffer. For the top layer that is 24 x 24 + 36 x 2 = 648 bytes.
            const auto contents = [&](CSceneModel* layer) {
                std::vector<std::uint8_t> bytes;
                BYTE* data = nullptr;
                EXPECT_EQ(layer->vertexBuffer->Lock(0, 0, &data, 0), D3D_OK);
                bytes.assign(data, data + 24 * layer->vertexCount);
                layer->vertexBuffer->Unlock();
                EXPECT_EQ(layer->indexBuffer->Lock(0, 0, &data, 0), D3D_OK);
                bytes.insert(bytes.end(), data, data + 2 * layer->indexCount);
                layer->indexBuffer->Unlock();
                return bytes;
            };
            const auto before = contents(Layer(scene, 1));
            // The first 576 bytes are the vertices and must equal the copy the layer keeps in
            // memory. That copy does not depend on the device, so it is still there when the
            // buffers are gone.
            EXPECT_EQ(std::memcmp(before.data(), Layer(scene, 1)->vertices, 24 * 24), 0);

            SceneOnLostDevice();
            EXPECT_EQ(Layer(scene, 1)->vertexBuffer, nullptr);
            EXPECT_EQ(Layer(scene, 1)->indexBuffer, nullptr);
            // Update needs no buffers and still sets which objects are visible. Without buffers
            // Draw has to skip the layers on its own account.
            scene->Update(0);
            {
                d3d8_testing::CallRecorder recorder;
                scene->Draw(); // no buffers: nothing drawn
                EXPECT_EQ(graphics_test::CountCalls(recorder, "DrawIndexedPrimitive"), 0);
            }
            RestoreDevice(1); // refused while a default-pool buffer lives
            // Fatal, because contents locks the buffer through this pointer. The comparison after
            // it shows that the new buffers hold the same vertices and indices as before the loss.
            ASSERT_NE(Layer(scene, 1)->vertexBuffer, nullptr);
            EXPECT_EQ(contents(Layer(scene, 1)), before);
            d3d8_testing::CallRecorder recorder;
            scene->Update(0);
            scene->Draw();
            // All surfaces are drawn again: 1 for the floor and 5 for each of the two boxes.
            EXPECT_EQ(graphics_test::CountCalls(recorder, "DrawIndexedPrimitive"), 11);
            scene->Release();
        });
    }
}

// A scene that cannot be read stays empty or keeps only its models; without a camera
// neither Update nor Draw does anything.
TEST(SceneTest, FailuresLeaveAScenesWithoutCameraThatDoesNothing) {
    InChild([] {
        Started3D started;
        const SceneFile file = SampleScene();
        const std::vector<std::uint8_t> good = Encode(file);
        const std::size_t scene = SceneSectionOffset(file);
        struct Case {
            std::string what;
            std::vector<std::uint8_t> bytes;
            int models;
            std::string line;
        };
        // Copies the good file and changes one byte, so a case has a single cause of failure and
        // the cases cannot affect each other.
        auto patched = [&](std::size_t at, std::uint8_t value) {
            std::vector<std::uint8_t> bytes = good;
            bytes[at] = value;
            return bytes;
        };
        const std::string broken = "ERROR : QENファイルが壊れています\n";
        // The models expected tell how far the reader got. A fault in the model section leaves
        // none, while a fault in the scene section keeps the 3 models already read but no camera
        // and no objects, even when the file breaks off in its very last key.
        const std::vector<Case> cases = {
            {"first magic", patched(2, 'C'), 0, "ERROR : 正しいQENファイルではありません\n"},
            {"second magic", patched(scene + 1, 'V'), 3,
             "ERROR : 正しいQENファイルではありません\n"},
            {"version", patched(scene + 4, 1), 3, "ERROR : 正しいバージョンではありません\n"},
            {"ends in the models", std::vector<std::uint8_t>(good.begin(), good.begin() + 900), 0,
             broken},
            {"ends in the last key", std::vector<std::uint8_t>(good.begin(), good.end() - 5), 3,
             broken},
            {"ends in an object",
             std::vector<std::uint8_t>(good.begin(),
                                       good.begin() + std::ptrdiff_t(ItemOffset(file, 2) + 40)),
             3, broken},
        };
        for (const Case& c : cases) {
            // Several cases expect the same error line. Searching from the log's length before
            // this load keeps a line left by an earlier case from satisfying the check.
            const std::size_t logBefore = started.LogText().size();
            CScene* read = LoadSceneFromBytes(c.bytes.data(), c.bytes.size(), nullptr);
            EXPECT_EQ(read->GetModels()->GetCount(), c.models) << c.what;
            EXPECT_EQ(read->GetCamera(), nullptr) << c.what;
            EXPECT_EQ(read->GetObjects()->GetCount(), 0) << c.what;
            EXPECT_NE(started.LogText().find(c.line, logBefore), std::string::npos) << c.what;
            d3d8_testing::CallRecorder recorder;
            read->Update(10);
            read->Draw();
            EXPECT_TRUE(recorder.Calls().empty()) << c.what;
            read->Release();
        }

        // A file that cannot be read still gives a scene object, just an empty one. It can be
        // updated and drawn without effect, and it has to be released like any other.
        CScene* missing = LoadScene("none.qen", "scene.qix");
        EXPECT_NE(started.LogText().find("ERROR : ファイル[none.qen]が読めません\n"),
                  std::string::npos);
        EXPECT_EQ(missing->GetModels()->GetCount(), 0);
        EXPECT_EQ(missing->GetCamera(), nullptr);
        d3d8_testing::CallRecorder recorder;
        missing->Update(0);
        missing->Draw();
        EXPECT_TRUE(recorder.Calls().empty());
        missing->Release();
        // A folder is no file.
        CScene* folder = LoadScene(".", nullptr);
        EXPECT_EQ(folder->GetModels()->GetCount(), 0);
        folder->Release();
    });
}

// Counts, indexes, ranges, names and parent links from the file are outside input.
TEST(SceneTest, DamagedFilesAreRefusedOrMadeSafe) {
    InChild([] {
        Started3D started;
        const SceneFile file = SampleScene();
        const std::vector<std::uint8_t> good = Encode(file);
        // The offsets walk through the first layer: past the section and model headers, then past
        // the layer header and 24 vertices of 24 bytes to the indices, then past 36 indices of 2
        // bytes to the surfaces. They hold only while the sample's first model keeps these counts.
        const std::size_t firstLayer = qen::kModelSectionHeaderBytes + qen::kModelHeaderBytes;
        const std::size_t firstIndices = firstLayer + qen::kLayerHeaderBytes + 24 * 24;
        const std::size_t firstSurfaces = firstIndices + 36 * 2;
        const std::size_t sceneRecord = SceneSectionOffset(file) + qen::kSceneSectionHeaderBytes;
        const std::size_t cameraChannel = ItemOffset(file, -1) + qen::kItemBytes;
        struct Case {
            std::string what;
            std::size_t at;
            std::int32_t value;
            int models; // -1: the models stay (3) and the scene section is refused
        };
        // The values sit at the edge of what is allowed or far beyond it. Index 24 is the first
        // past vertices 0 to 23, and a count of 37 is one more than the 36 indices. A start of
        // 0x7FFFFFFF plus the surface's 12 indices exceeds a 32-bit signed integer, so a plain sum
        // could wrap to a negative end.
        const std::vector<Case> cases = {
            {"huge model count", 4, 0x7FFFFFFF, 0},
            {"negative model count", 4, -1, 0},
            {"huge layer count", qen::kModelSectionHeaderBytes + 64, 0x40000000, 0},
            {"negative layer count", qen::kModelSectionHeaderBytes + 64, -2, 0},
            {"huge vertex count", firstLayer + 28, 0x7FFFFFF0, 0},
            {"negative index count", firstLayer + 24, -3, 0},
            {"huge surface count", firstLayer + 32, 1 << 30, 0},
            {"an index past the vertices", firstIndices + 10, 24, 0},
            {"a surface past the indices", firstSurfaces + 68, 37, 0},
            {"a surface before the indices", firstSurfaces + 64, -1, 0},
            {"a surface's end overflows", firstSurfaces + 64, 0x7FFFFFFF, 0},
            {"huge object count", sceneRecord + 80, 0x7FFFFFFF, -1},
            {"negative object count", sceneRecord + 80, -5, -1},
            {"huge key count", cameraChannel, 0x10000000, -1},
            {"negative key count", cameraChannel, -1, -1},
        };
        for (const Case& c : cases) {
            std::vector<std::uint8_t> bytes = good;
            // An index has two bytes. Writing four here would also overwrite the next index, so
            // this case sets its two bytes itself, low byte first.
            if (c.at == firstIndices + 10) {
                bytes[c.at] = std::uint8_t(c.value);
                bytes[c.at + 1] = 0;
            } else {
                PutI32(bytes, c.at, c.value);
            }
            CScene* read = LoadSceneFromBytes(bytes.data(), bytes.size(), nullptr);
            EXPECT_EQ(read->GetModels()->GetCount(), c.models < 0 ? 3 : c.models) << c.what;
            EXPECT_EQ(read->GetCamera(), nullptr) << c.what;
            read->Release();
        }

        // Names of 64 bytes without a zero keep 63.
        std::vector<std::uint8_t> bytes = good;
        // The name fields are 64 bytes, filled here to the last one so that no terminator is left
        // in the file. The loader has to end the text itself, which leaves room for 63 characters.
        std::memset(bytes.data() + qen::kModelSectionHeaderBytes, 'm', 64);
        std::memset(bytes.data() + ItemOffset(file, 1) + 4, 'o', 64);
        std::memset(bytes.data() + firstSurfaces, 't', 64);
        std::memset(bytes.data() + sceneRecord, 's', 64);
        CScene* read = LoadSceneFromBytes(bytes.data(), bytes.size(), nullptr);
        EXPECT_EQ(std::string(Layer(read, 0)->modelName), std::string(63, 'm'));
        EXPECT_EQ(std::string(ObjectAt(read, 1)->itemName), std::string(63, 'o'));
        EXPECT_EQ(std::string(read->GetSceneName()), std::string(63, 's'));
        EXPECT_EQ(
            std::string(static_cast<CSceneTexture*>(read->GetTextures()->GetTop())->textureName),
            std::string(63, 't'));
        // Objects find their model by name. The overwritten name matches no model, so the object
        // stays without one and the rest of the scene loads.
        EXPECT_EQ(ObjectAt(read, 1)->model, nullptr);
        read->Release();

        // An archive path that does not fit is not taken (nor cut to another path).
        const std::string longPath(80, 'a');
        CScene* far = LoadSceneFromBytes(good.data(), good.size(), longPath.c_str());
        EXPECT_STREQ(far->GetTextureArchive(), "");
        far->Release();
        // The longest path that is taken: 63 characters and the ending zero make 64 bytes.
        const std::string fits(63, 'a');
        CScene* near = LoadSceneFromBytes(good.data(), good.size(), fits.c_str());
        EXPECT_EQ(std::string(near->GetTextureArchive()), fits);
        near->Release();
    });
}

TEST(SceneTest, ParentLoopsAreCutAndParentsPastTheEndAreNone) {
    InChild([] {
        Started3D started;
        SceneFile file = SampleScene();
        file.camera.parentKind = qen::kParentIsCamera; // its own parent
        file.objects[0].parentNumber = 1;              // 0 -> 1 -> 0
        file.objects[1].parentNumber = 0;
        file.objects[2].parentNumber = 3; // 2 -> 3 -> 2, 3 keeps its parent
        file.objects[3].parentNumber = 2;
        CScene* scene = LoadSample(started, file);
        CSceneModelData* camera = scene->GetCamera();
        EXPECT_EQ(camera->parent, nullptr);
        EXPECT_EQ(ObjectAt(scene, 0)->parent, nullptr);
        EXPECT_EQ(ObjectAt(scene, 1)->parent, ObjectAt(scene, 0));
        EXPECT_EQ(ObjectAt(scene, 2)->parent, nullptr);
        EXPECT_EQ(ObjectAt(scene, 3)->parent, ObjectAt(scene, 2));
        // Update follows the parent links until there is none, so a loop left in place would keep
        // it from returning.
        scene->Update(10); // ends
        scene->Release();

        // A longer loop through the camera: camera -> 1 -> 3 -> camera.
        file = SampleScene();
        file.camera.parentNumber = 1;
        file.objects[1].parentNumber = 3;
        file.objects[3].parentKind = qen::kParentIsCamera;
        file.objects[0].parentNumber = 3;  // hangs off the loop
        file.objects[2].parentNumber = 99; // past the end: none
        scene = LoadSample(started, file);
        // Counts the links that survive among the five items. Objects 0 and 1 keep their link to
        // 3, and 3 keeps its link to the camera. The camera loses its own, which breaks the loop,
        // and object 2 never had a valid one.
        int linked = 0;
        for (int i = 0; i < 4; ++i)
            linked += ObjectAt(scene, i)->parent != nullptr;
        linked += scene->GetCamera()->parent != nullptr;
        EXPECT_EQ(linked, 3); // 0, 1 and 3 of the four links; the loop loses one
        EXPECT_EQ(scene->GetCamera()->parent, nullptr);
        EXPECT_EQ(ObjectAt(scene, 2)->parent, nullptr);
        scene->Update(10);
        // Every chain ends within the item count.
        for (int i = 0; i < 4; ++i) {
            // Five items exist, so a chain without a loop visits at most five, and the count stays
            // below 6. Object 0, for example, goes to 3, then to the camera, and ends after three
            // steps.
            int steps = 0;
            for (CSceneModelData* up = ObjectAt(scene, i); up != nullptr; up = up->parent)
                ASSERT_LT(++steps, 6);
        }
        scene->Release();
    });
}

} // namespace

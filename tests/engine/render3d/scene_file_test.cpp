// The scene-file reader below the scene objects, on files the scene writer makes: what the
// writer writes reads back field for field, what it refuses to write is what the reader
// refuses, and a file cut anywhere is never read whole.

#include "render3d/scene_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render3d/scene_fixture.h"

namespace {

using namespace scene_test;

// The sample is changed before it is encoded, so that fields which would otherwise keep their
// defaults carry values that can be told apart after reading.
TEST(SceneFileTest, WrittenFilesReadBackFieldForField) {
    SceneFile file = SampleScene();
    file.objects[3].value = 7;
    file.objects[3].value2 = -8;
    file.objects[3].vector = {1.5f, 2.5f, 3.5f};
    // Only the behaviour before the keys changes. The one after them stays constant, so swapping
    // the two would show below.
    file.objects[1].channels[qen::kHeading].preBehaviour = qen::kOscillate;
    file.objects[1].channels[qen::kHeading].keys[1].p = {1, 2, 3, 4, 5, 6};
    const std::vector<std::uint8_t> bytes = Encode(file);
    SceneFileContents contents;
    ASSERT_EQ(ReadSceneFile(bytes.data(), bytes.size(), &contents), SceneFileStatus::kRead);

    ASSERT_EQ(contents.models.size(), 2u);
    EXPECT_EQ(qen::NameText(contents.models[0].name), "box");
    ASSERT_EQ(contents.models[0].layers.size(), 2u);
    // The small upper box: six sides of 4 vertices and 6 indices make 24 and 36. Its centre is at
    // height 1.4 with half-size 0.4, hence the upper bound of 1.8.
    const SceneFileLayer& top = contents.models[0].layers[1];
    EXPECT_EQ(top.header.vertexCount, 24);
    EXPECT_EQ(top.header.indexCount, 36);
    EXPECT_EQ(top.header.boundsMax[1], 1.8f);
    // Vertices and indices stay in their file encoding and are decoded one at a time, so the
    // offset is counted in bytes. Vertex 5 is the second corner of the second side, which has its
    // own colour.
    const qen::Vertex v = qen::DecodeVertex(top.vertices + 5 * qen::kVertexBytes);
    const qen::Vertex& w = file.models[0].layers[1].vertices[5];
    EXPECT_EQ(v.x, w.x);
    EXPECT_EQ(v.colour, w.colour);
    EXPECT_EQ(v.u, w.u);
    // The last of the 36 indices: the sixth side starts at vertex 20 and its second triangle ends
    // on corner 3.
    EXPECT_EQ(formats::GetU16(top.indices + 2 * 35), 23);
    // The surface without indices is kept in its place, so the third one is still at position 2
    // and starts at index 24.
    ASSERT_EQ(top.surfaces.size(), 3u);
    EXPECT_EQ(qen::NameText(top.surfaces[1].textureName), "nothing");
    EXPECT_EQ(top.surfaces[2].firstIndex, 24);

    EXPECT_EQ(qen::NameText(contents.scene.name), "sample");
    EXPECT_EQ(contents.scene.frameValue3, 30);
    // The camera is not counted among the objects; it is read into a place of its own.
    EXPECT_EQ(contents.scene.objectCount, 4);
    EXPECT_EQ(contents.scene.fovY, 0.8f);
    EXPECT_EQ(qen::NameText(contents.camera.record.name), "camera");
    ASSERT_EQ(contents.objects.size(), 4u);
    const SceneFileItem& child = contents.objects[3];
    EXPECT_EQ(child.record.value, 7);
    EXPECT_EQ(child.record.value2, -8);
    EXPECT_EQ(child.record.vector[2], 3.5f);
    EXPECT_EQ(child.record.parentNumber, 2);
    const SceneFileChannel& heading = contents.objects[1].channels[qen::kHeading];
    EXPECT_EQ(heading.header.preBehaviour, qen::kOscillate);
    EXPECT_EQ(heading.header.postBehaviour, qen::kConstant);
    ASSERT_EQ(heading.keys.size(), 2u);
    EXPECT_EQ(heading.keys[1].time, 60.0f);
    EXPECT_EQ(heading.keys[1].p[5], 6.0f);
    EXPECT_EQ(heading.keys[1].shape, qen::kLine);
    // An item stores a header for every channel, so one without keys still has its entry, with an
    // empty list.
    EXPECT_EQ(contents.objects[2].channels[qen::kScaleX].keys.size(), 0u);
}

// Tries each length from nothing to one byte short of the whole file. The status must name the
// section where the data ran out.
TEST(SceneFileTest, AFileCutAnywhereIsNeverReadWhole) {
    const SceneFile file = SampleScene();
    const std::vector<std::uint8_t> bytes = Encode(file);
    // Splits the expected results: a cut before this offset damages the models, a later one only
    // the scene.
    const std::size_t scene = SceneSectionOffset(file);
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // An exact copy, so that a read past the end leaves the block.
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + std::ptrdiff_t(size));
        SceneFileContents contents;
        const SceneFileStatus status = ReadSceneFile(cut.data(), cut.size(), &contents);
        ASSERT_NE(status, SceneFileStatus::kRead) << size;
        // Holds even when the cut falls in the last object: those already read are not handed out.
        EXPECT_TRUE(contents.objects.empty()) << size;
        // Too short for the first header, the data cannot be recognised as a model file at all.
        // From there to the scene section it is a model file that is broken, and no model is kept.
        if (size < qen::kModelSectionHeaderBytes) {
            EXPECT_EQ(status, SceneFileStatus::kNotModelFile) << size;
        } else if (size < scene) {
            EXPECT_EQ(status, SceneFileStatus::kBrokenModels) << size;
            EXPECT_TRUE(contents.models.empty()) << size;
        } else {
            EXPECT_EQ(status, size < scene + qen::kSceneSectionHeaderBytes
                                  ? SceneFileStatus::kNotSceneFile
                                  : SceneFileStatus::kBrokenScene)
                << size;
            EXPECT_EQ(contents.models.size(), 2u) << size; // the models stay
        }
    }
}

// Each row damages one thing in a valid sample, so a refusal can only come from that damage.
TEST(SceneFileTest, TheWriterRefusesWhatTheReaderWouldRefuse) {
    struct Case {
        std::string what;
        void (*damage)(SceneFile&);
    };
    // The values sit just past the limits. The floor's quad has 4 vertices and 6 indices, so index
    // 4 and a count of 7 are the first that do not fit. The name with a zero is built with its
    // length of 5, as the string would otherwise end at the zero.
    const Case cases[] = {
        {"a model name of 64 bytes", [](SceneFile& f) { f.models[0].name = std::string(64, 'm'); }},
        {"an object name with a zero",
         [](SceneFile& f) { f.objects[0].name = std::string("fl\0or", 5); }},
        {"a texture name of 64 bytes",
         [](SceneFile& f) { f.models[1].layers[0].surfaces[0].texture = std::string(64, 't'); }},
        {"an index past the vertices", [](SceneFile& f) { f.models[1].layers[0].indices[2] = 4; }},
        {"a surface past the indices",
         [](SceneFile& f) { f.models[1].layers[0].surfaces[0].indexCount = 7; }},
        {"a surface before the indices",
         [](SceneFile& f) { f.models[1].layers[0].surfaces[0].firstIndex = -3; }},
        {"a scene name of 80 bytes", [](SceneFile& f) { f.sceneName = std::string(80, 's'); }},
    };
    for (const Case& c : cases) {
        SceneFile file = SampleScene();
        c.damage(file);
        std::vector<std::uint8_t> bytes;
        std::string error;
        // Calls the writer directly because Encode expects success. A refusal must also give a
        // reason.
        EXPECT_FALSE(velkan::scene::EncodeSceneFile(file, bytes, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // A surface of no indices may start anywhere; a name of 63 bytes fits.
    SceneFile file = SampleScene();
    // Index 500 is far past the floor's 6 indices, but with a count of 0 nothing is read from
    // there.
    file.models[1].layers[0].surfaces.push_back({"grid", 500, 0});
    file.objects[0].name = std::string(63, 'f');
    const std::vector<std::uint8_t> bytes = Encode(file);
    SceneFileContents contents;
    EXPECT_EQ(ReadSceneFile(bytes.data(), bytes.size(), &contents), SceneFileStatus::kRead);
    EXPECT_EQ(qen::NameText(contents.objects[0].record.name).size(), 63u);
}

} // namespace

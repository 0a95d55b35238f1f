// Models from X files written by the tests: frames under the root, plain and skinned meshes
// with their bones, animations and their keys, every file form loading to the same model,
// the resource fallback, and damaged files, names and key data that fail cleanly.

#include "render3d/xfile_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dxfile/dxfile.h"
#include "engine/render3d/model_fixture.h"
#include "render3d/anime_frame.h"
#include "render3d/skin_mesh.h"
#include "support/file_text.h"
#include "support/xfile_writer.h"
#include "win32/win32_testing.h"

namespace {

using graphics_test::InChild;
using model_test::ExpectNear;
using model_test::StartedModels;
using test_support::XForm;

// Body (at z 5) holds Hip (1 up) holds Knee, and the skinned triangle Legs: two corners on
// Hip, one on Knee (offset 2 down). Second is empty; Loose is a top-level mesh. The walk
// animates Hip by rotation and position keys; a second animation names a mesh, no frame.
const std::string kModel = std::string(model_test::kBodyHipKnee) + R"(  Mesh Legs {
    3;
    0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;;
    1;
    3; 0, 1, 2;;
    MeshMaterialList {
      2; 1; 1;;
      Material { 1.0; 0.0; 0.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
      Material { 0.5; 0.25; 1.0; 1.0;; 8.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;;
                 TextureFilename { "C:\tex\wall.bmp"; } }
    }
    XSkinMeshHeader { 1; 1; 2; }
    SkinWeights {
      "Hip";
      2; 0, 1; 1.0, 1.0;
      1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0;;
    }
    SkinWeights {
      "Knee";
      1; 2; 1.0;
      1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, -2.0, 0.0, 1.0;;
    }
  }
}
Frame Second { }
Mesh Loose {
  3;
  0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;;
  1;
  3; 0, 1, 2;;
  MeshMaterialList {
    2; 1; 1;;
    Material { 1.0; 0.0; 0.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
    Material { 0.0; 1.0; 0.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
  }
}
AnimationSet Walk {
  Animation {
    { Hip }
    AnimationKey { 0; 2; 0; 4; 1.0, 0.0, 0.0, 0.0;;, 10; 4; 0.5, 0.1, 0.2, 0.3;;; }
    AnimationKey { 2; 1; 0; 3; 1.0, 2.0, 3.0;;; }
  }
  Animation {
    { Loose }
    AnimationKey { 1; 1; 0; 3; 2.0, 2.0, 2.0;;; }
  }
}
)";

// The ASSERT needs a void function, so a failed write is reported and returns from this helper
// alone; the calling test then runs on with whatever the folder holds.
void WriteProgramFile(const StartedModels& started, const std::string& name,
                      const std::string& bytes) {
    ASSERT_TRUE(
        test_support::WriteFileBytes(started.started.started.fixture.Folder().File(name), bytes));
}

// Writes to the same name on each call, so a later Load replaces the earlier file. The caller owns
// the model and must Release it.
CModel* Load(const StartedModels& started, const std::string& body, XForm form = XForm::Text) {
    WriteProgramFile(started, "model.x", test_support::WriteXFile(body, form));
    return CreateModelFromX("model.x", nullptr);
}

// Gives one "name<parent" entry per frame in list order, such as "Hip<Body"; a frame without a
// parent shows "-". The list nodes are the frames themselves, hence the cast.
std::vector<std::string> FrameNames(CModel* model) {
    std::vector<std::string> names;
    for (CListBase* f = model->GetFrameList()->GetTop(); f != nullptr; f = f->GetNext()) {
        auto* frame = static_cast<CFrame*>(f);
        names.push_back(std::string(frame->GetName()) + "<" +
                        (frame->GetParent() != nullptr ? frame->GetParent()->GetName() : "-"));
    }
    return names;
}

// Everything the loader fills, as text, for comparing the forms.
std::string Summary(CModel* model) {
    std::string s;
    for (const std::string& name : FrameNames(model))
        s += name + ";";
    for (CListBase* m = model->GetMeshList()->GetTop(); m != nullptr; m = m->GetNext()) {
        auto* mesh = static_cast<CMesh*>(m);
        s += std::string(mesh->GetName()) + ":" + std::to_string(mesh->GetVertexCount()) + "/" +
             std::to_string(mesh->GetIndexCount()) + "/" + std::to_string(mesh->GetVertexType());
        // The vertices go in as raw bytes with an explicit length, so zero bytes don't end the
        // string and two summaries match just when the floats agree bit for bit.
        s.append(reinterpret_cast<const char*>(mesh->GetMasterVertices()),
                 sizeof(MasterVertex) * std::size_t(mesh->GetVertexCount()));
    }
    for (CListBase* a = model->GetAnimationList()->GetTop(); a != nullptr; a = a->GetNext()) {
        auto* animation = static_cast<CAnimeFrame*>(a);
        s += animation->GetFrameName();
        for (const RotationKey& k : animation->RotationKeys()) {
            s.append(reinterpret_cast<const char*>(&k), sizeof(k));
        }
    }
    return s;
}

TEST(XFileModelTest, FramesMeshesBonesAndAnimations) {
    InChild([] {
        StartedModels started;
        CModel* model = Load(started, kModel);
        // The root comes first, then the frames depth first in file order. The indices used below
        // rest on this: 1 is Body, 2 is Hip and 3 is Knee.
        EXPECT_EQ(FrameNames(model),
                  (std::vector<std::string>{"MASTER_FRAME<-", "Body<MASTER_FRAME", "Hip<Body",
                                            "Knee<Hip", "Second<MASTER_FRAME"}));
        ASSERT_EQ(model->GetMeshCount(), 2);
        auto* legs = dynamic_cast<CSkinMesh*>(model->GetMeshAt(0));
        ASSERT_NE(legs, nullptr);
        EXPECT_STREQ(legs->GetName(), "Legs");
        EXPECT_EQ(legs->GetFrame(), model->GetFrameAt(1));
        EXPECT_EQ(legs->GetBoneCount(), 2);
        EXPECT_STREQ(legs->GetBoneName(1), "Knee");
        // Bones are numbered in the order of the SkinWeights blocks. Each must yield the matrix of
        // the frame that bears its name, here frames 2 and 3, or the skin would not follow the
        // skeleton.
        EXPECT_EQ(legs->GetBoneMatrix(0), model->GetFrameAt(2)->GetMatrix());
        EXPECT_EQ(legs->GetBoneMatrix(1), model->GetFrameAt(3)->GetMatrix());
        // Get counts rows and columns from 1: row 4, column 2 of Knee's offset matrix is the -2.0
        // in the last four numbers of its block.
        EXPECT_FLOAT_EQ(legs->GetBoneOffset(1)->Get(4, 2), -2.0f);
        EXPECT_EQ(legs->GetVertexType(), kMeshTypeSkinned);
        EXPECT_EQ(legs->GetStride(), 52);
        EXPECT_EQ(legs->GetIndexCount(), 3);
        // A skinned mesh draws by its bone combinations, which name materials by their
        // index: all of them stay. Ambient = diffuse.
        ASSERT_EQ(legs->GetMaterials()->GetCount(), 2);
        // Material 1 is written as 0.5, 0.25, 1.0, so green is 0.25. The file gives no ambient
        // colour, and the ambient blue of 1.0 can come from the diffuse blue alone.
        const D3DMATERIAL8* material = legs->GetMaterialAt(1)->GetMaterial();
        EXPECT_FLOAT_EQ(material->Diffuse.g, 0.25f);
        EXPECT_FLOAT_EQ(material->Ambient.b, 1.0f);
        // The list "2; 1; 1;;" means two materials and one face, which uses material 1. That gives
        // one combination with AttribId 1, which would point at the wrong material if the faceless
        // material 0 were dropped.
        ASSERT_EQ(legs->GetCombinationCount(), 1);
        EXPECT_EQ(legs->GetCombinations()[0].AttribId, 1u);

        CMesh* loose = model->GetMeshAt(1);
        EXPECT_EQ(dynamic_cast<CSkinMesh*>(loose), nullptr);
        // Loose stands outside any frame in the file, so it hangs on the root instead of having no
        // frame.
        EXPECT_EQ(loose->GetFrame(), model->GetRootFrame());
        // No normals in the file: computed, facing -z.
        ExpectNear(loose->GetMasterVertices()[0].normal, 0, 0, -1);
        // The faceless first material is gone: every material left draws faces.
        ASSERT_EQ(loose->GetMaterials()->GetCount(), 1);
        // The green material was number 1 in the file and is now number 0. In a plain mesh,
        // material indices therefore shift when a faceless material is removed.
        EXPECT_FLOAT_EQ(loose->GetMaterialAt(0)->GetMaterial()->Diffuse.g, 1.0f);
        EXPECT_EQ(loose->GetMaterialAt(0)->GetFaceCount(), 1);
        EXPECT_EQ(loose->GetMaterialAt(0)->GetStartIndex(), 0);

        // The animation that names a mesh still gets its entry in the list; it just ends up bound
        // to no frame.
        ASSERT_EQ(model->GetAnimationList()->GetCount(), 2);
        auto* walk = static_cast<CAnimeFrame*>(model->GetAnimationList()->GetTop());
        EXPECT_STREQ(walk->GetFrameName(), "Hip");
        EXPECT_EQ(model->GetFrameAt(2)->GetAnimation(), walk);
        ASSERT_EQ(walk->GetRotationKeyCount(), 2);
        // The file stores a quaternion with w first, while the key names its parts. The second
        // key, "10; 4; 0.5, 0.1, 0.2, 0.3", must become time 10, w 0.5, x 0.1, y 0.2 and z 0.3;
        // reading it in x, y, z, w order would put 0.5 in x.
        const RotationKey& k = walk->RotationKeys()[1];
        EXPECT_EQ(k.time, 10);
        EXPECT_FLOAT_EQ(k.x, 0.1f);
        EXPECT_FLOAT_EQ(k.y, 0.2f);
        EXPECT_FLOAT_EQ(k.z, 0.3f);
        EXPECT_FLOAT_EQ(k.w, 0.5f);
        EXPECT_EQ(walk->GetPositionKeyCount(), 1);
        auto* unbound = static_cast<CAnimeFrame*>(walk->GetNext());
        EXPECT_EQ(unbound->GetScaleKeyCount(), 1);
        // Five frames counting the root. The name Loose matches none of them, so the scale
        // animation must not have been attached to a frame by mistake.
        for (int f = 0; f < 5; ++f) {
            EXPECT_NE(model->GetFrameAt(f)->GetAnimation(), unbound);
        }
        // The texture path: the file part tried as a file, then the archive entry.
        const std::string log = started.LogText();
        EXPECT_NE(log.find("wall.bmp / "), std::string::npos);
        EXPECT_NE(log.find("\"wall\" ("), std::string::npos);
        // The drive and directory of C:\tex\wall.bmp must be cut before either lookup, so no part
        // of the directory may show up in the log.
        EXPECT_EQ(log.find("tex\\wall"), std::string::npos);
        EXPECT_NE(log.find("    SkinnedMesh [2 BONE]\n"), std::string::npos);
        // The frame total counts the root: MASTER_FRAME, Body, Hip, Knee and Second make 5.
        EXPECT_NE(log.find("} Frame 5 / Mesh 2 / "), std::string::npos);
        model->Release();
    });
}

TEST(XFileModelTest, EveryFormLoadsTheSameModel) {
    InChild([] {
        StartedModels started;
        CModel* text = Load(started, kModel, XForm::Text);
        // The text form sets the expected summary. It is taken before the release, since it reads
        // the vertices and keys out of the live model.
        const std::string expected = Summary(text);
        text->Release();
        for (XForm form : {XForm::Binary, XForm::TextZip, XForm::BinaryZip}) {
            CModel* model = Load(started, kModel, form);
            // XForm is a scoped enum that has no stream output of its own, so the cast puts its
            // number in the failure message.
            EXPECT_EQ(Summary(model), expected) << int(form);
            model->Release();
        }
    });
}

TEST(XFileModelTest, ResourceFallbackAndMissingSource) {
    InChild([] {
        StartedModels started;
        const std::string file = test_support::WriteXFile(kModel, XForm::Binary);
        // No file called legs.x is written, so the load has to fall back to the resource. The
        // request also differs in case from the registered name LEGS.X. The bytes in file stay
        // alive until the resources are cleared.
        win32_testing::AddResource("LEGS.X", "xfile", file.data(), file.size());
        CModel* model = CreateModelFromX("legs.x", nullptr);
        EXPECT_EQ(model->GetMeshCount(), 2);
        model->Release();
        win32_testing::ClearAddedResources();

        // A source found nowhere still yields a model, not null, holding the root frame alone.
        // Callers can go on using it and must release it like a loaded one.
        CModel* missing = CreateModelFromX("nothing.x", nullptr);
        EXPECT_EQ(missing->GetFrameList()->GetCount(), 1);
        EXPECT_STREQ(missing->GetRootFrame()->GetName(), "MASTER_FRAME");
        // The message spans two log lines. The search stops at the opening bracket, so the details
        // printed after it are not pinned down.
        EXPECT_NE(
            started.LogText().find("ERROR 列挙オブジェクトの作成に失敗\nファイルがないか無効な"
                                   "可能性があります ["),
            std::string::npos);
        missing->Release();
    });
}

TEST(XFileModelTest, DamagedFilesFailCleanly) {
    InChild([] {
        StartedModels started;
        const std::string whole = test_support::WriteXFile(kModel, XForm::Binary);
        // The mesh number is a ceiling because a cut file may end before or inside a mesh; the
        // test leaves open how much of it is kept.
        struct Case {
            const char* what;
            std::string bytes;
            int meshes; // at most
        };
        // An index past the vertices fails the mesh; a count past the data fails the file.
        const std::string badCount = R"(
Mesh Good { 3; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;; 1; 3; 0, 1, 2;; }
Mesh Index { 3; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;; 1; 3; 0, 1, 7;; }
Mesh Good2 { 3; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;; 1; 3; 0, 1, 2;; }
Mesh Short { 5; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;; 1; 3; 0, 1, 2;; }
)";
        // In the wrong counts case the face of Index uses vertex 7 of 3, and Short claims 5
        // vertices but gives 3, which leaves Good and Good2. In the reference loop, A and B refer
        // to themselves and B also to A, so following references blindly would not end. The
        // attribute case has a face using material 4 of a list of 1.
        const Case cases[] = {
            {"truncated binary", whole.substr(0, whole.size() / 2), 1},
            {"truncated text", test_support::WriteXFile(kModel, XForm::Text).substr(0, 700), 1},
            {"truncated compressed", test_support::WriteXFile(kModel, XForm::TextZip).substr(0, 60),
             0},
            {"wrong counts", test_support::WriteXFile(badCount, XForm::Text), 2},
            {"reference loop",
             test_support::WriteXFile("Frame A { { A } Frame B { { A } { B } } }", XForm::Text), 0},
            {"unknown template",
             test_support::WriteXFile("Frame A { } Widget { 1; } Frame C { }", XForm::Text), 0},
            {"attribute past the materials",
             test_support::WriteXFile(
                 "Mesh M { 3; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;; 1; 3; 0, 1, 2;;"
                 " MeshMaterialList { 1; 1; 4;; Material { 1.0; 1.0; 1.0; 1.0;; 0.0;"
                 " 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; } } }",
                 XForm::Text),
             1},
            {"dangling reference",
             test_support::WriteXFile("AnimationSet S { Animation { { Nowhere } } }", XForm::Text),
             0},
        };
        for (const Case& c : cases) {
            WriteProgramFile(started, "damaged.x", c.bytes);
            CModel* model = CreateModelFromX("damaged.x", nullptr);
            EXPECT_LE(model->GetMeshCount(), c.meshes) << c.what;
            EXPECT_STREQ(model->GetRootFrame()->GetName(), "MASTER_FRAME") << c.what;
            // Nothing is checked after these calls: the point is that a partly filled model can be
            // updated, drawn and released without crashing.
            model->Update(3);
            model->Render();
            model->Release();
        }
        // The broken mesh is skipped and logged, the walk goes on to the next.
        WriteProgramFile(started, "damaged.x", test_support::WriteXFile(badCount, XForm::Text));
        // The same damaged input again, now with exact results: the ceiling in the table would
        // also accept a loader that gave up at the first bad mesh.
        CModel* model = CreateModelFromX("damaged.x", nullptr);
        ASSERT_EQ(model->GetMeshCount(), 2);
        EXPECT_STREQ(model->GetMeshAt(0)->GetName(), "Good");
        EXPECT_STREQ(model->GetMeshAt(1)->GetName(), "Good2");
        EXPECT_NE(started.LogText().find("    Error : メッシュ [Index] の読み込みに失敗\n"),
                  std::string::npos);
        model->Release();
    });
}

TEST(XFileModelTest, FlippedBytesNeverBreakTheWalk) {
    InChild([] {
        StartedModels started;
        // Each form, with bytes past the header changed at a fixed series of places: whatever
        // the reader makes of them, the model keeps its root and updates and draws.
        for (XForm form : {XForm::Text, XForm::Binary, XForm::BinaryZip}) {
            const std::string whole = test_support::WriteXFile(kModel, form);
            // The seed restarts for each form and the generator is plain unsigned arithmetic that
            // wraps at 32 bits, so a failing round can be repeated exactly.
            std::uint32_t seed = 12345;
            for (int round = 0; round < 60; ++round) {
                // Each round starts from the undamaged bytes, so damage doesn't pile up. A round
                // makes 1 to 4 flips: round 0 makes one, round 3 four, round 4 one again.
                std::string bytes = whole;
                for (int flip = 0; flip < 1 + round % 4; ++flip) {
                    seed = seed * 1103515245u + 12345u;
                    // Skips the 16 header bytes, so the file is still taken for an X file of its
                    // form. With 116 bytes the remainder is 0 to 99 and the place 16 to 115. The
                    // file must be longer than 16 bytes, or the remainder has no valid divisor.
                    const std::size_t at = 16 + (seed >> 8) % (bytes.size() - 16);
                    // Toggles a single bit, picked by seed bits that the place does not use. The
                    // first seed is 3554416254; shifted right by 4 and taken modulo 8 it gives 7,
                    // so the top bit of that byte changes.
                    bytes[at] = char(bytes[at] ^ (1 << ((seed >> 4) % 8)));
                }
                WriteProgramFile(started, "flipped.x", bytes);
                CModel* model = CreateModelFromX("flipped.x", nullptr);
                ASSERT_NE(model->GetRootFrame(), nullptr);
                EXPECT_STREQ(model->GetRootFrame()->GetName(), "MASTER_FRAME");
                model->Update(float(round));
                model->Render();
                model->Release();
            }
        }
    });
}

TEST(XFileModelTest, LongNamesAndTexturePathsAreCut) {
    InChild([] {
        StartedModels started;
        // Both names are longer than the model keeps: 300 letters are cut to 255 for a frame and
        // 100 to 63 for a mesh, as checked below.
        const std::string longFrame(300, 'F');
        const std::string longMesh(100, 'M');
        // In a raw string the backslashes reach the file as they stand. The first path mixes both
        // separators and must come down to side.png; the second ends in "..", which is no file
        // name and must not be tried as one.
        const std::string body =
            "Frame " + longFrame + " { Mesh " + longMesh +
            R"( { 3; 0.0; 0.0; 0.0;, 0.0; 1.0; 0.0;, 1.0; 0.0; 0.0;; 1; 3; 0, 1, 2;;
    MeshMaterialList { 3; 1; 0;;
      Material { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;;
                 TextureFilename { "..\..\up/side.png"; } }
      Material { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;;
                 TextureFilename { "dir\.."; } }
      Material { 1.0; 1.0; 1.0; 1.0;; 0.0; 0.0; 0.0; 0.0;; 0.0; 0.0; 0.0;; }
    } } })";
        CModel* model = Load(started, body);
        // The root and the one long-named frame: an overlong name is shortened, and its frame is
        // not dropped.
        ASSERT_EQ(model->GetFrameList()->GetCount(), 2);
        EXPECT_EQ(std::string(model->GetFrameAt(1)->GetName()), std::string(255, 'F'));
        ASSERT_EQ(model->GetMeshCount(), 1);
        EXPECT_EQ(std::string(model->GetMeshAt(0)->GetName()), std::string(63, 'M'));
        const std::string log = started.LogText();
        EXPECT_NE(log.find("side.png / "), std::string::npos);
        EXPECT_EQ(log.find("up/side"), std::string::npos);
        EXPECT_EQ(log.find(".. / "), std::string::npos);
        model->Release();
    });
}

// An AnimationKey object whose data is given as raw bytes.
class RawKeyData : public IDirectXFileData {
public:
    // Takes the data as 32-bit words, with floats passed through Bits, so a test can state counts
    // that don't fit the data behind them.
    explicit RawKeyData(std::vector<std::uint32_t> words) : words_(std::move(words)) {}
    virtual ~RawKeyData() = default;
    // Children are handed out as plain IDirectXFileObject pointers, and this is the way from there
    // to the data interface. Other ids get null and E_NOINTERFACE, as COM requires.
    HRESULT QueryInterface(REFIID id, LPVOID* out) override {
        *out = id == IID_IDirectXFileData ? this : nullptr;
        return *out != nullptr ? S_OK : E_NOINTERFACE;
    }
    // The count is fixed because these objects live on the test's stack: a Release by the loader
    // must not delete them, and one object can serve several loads.
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    // A size of 0 says that the object has no name; the buffer is left untouched.
    HRESULT GetName(LPSTR, DWORD* size) override {
        *size = 0;
        return DXFILE_OK;
    }
    // Ignores the member name and lends out the object's own buffer, valid while the object lives.
    // The size is in bytes: the 12 words of the good block below give 48.
    HRESULT GetData(LPCSTR, DWORD* size, void** data) override {
        *size = DWORD(words_.size() * 4);
        *data = words_.data();
        return DXFILE_OK;
    }
    HRESULT GetType(const GUID** type) override {
        *type = &TID_D3DRMAnimationKey;
        return DXFILE_OK;
    }
    HRESULT GetNextObject(IDirectXFileObject**) override { return DXFILEERR_NOMOREOBJECTS; }

private:
    std::vector<std::uint32_t> words_;
};

// An Animation object with the given children.
class RawAnimation : public RawKeyData {
public:
    // The children are borrowed, so they must outlive this object. The base gets no words, as an
    // animation carries its content in its children.
    explicit RawAnimation(std::vector<IDirectXFileObject*> children)
        : RawKeyData({}), children_(std::move(children)) {}
    HRESULT GetType(const GUID** type) override {
        *type = &TID_D3DRMAnimation;
        return DXFILE_OK;
    }
    // Hands out the children in order and then reports the end. The position is not reset, so an
    // animation can be walked once; the test below builds a new one per load while reusing the key
    // objects.
    HRESULT GetNextObject(IDirectXFileObject** child) override {
        if (next_ >= children_.size()) return DXFILEERR_NOMOREOBJECTS;
        *child = children_[next_++];
        return DXFILE_OK;
    }

private:
    std::vector<IDirectXFileObject*> children_;
    std::size_t next_ = 0;
};

// Copies the bit pattern instead of converting the value: 1.0f becomes 0x3F800000, not 1. Going
// through memcpy keeps clear of the aliasing rules.
std::uint32_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

TEST(XFileModelTest, KeyCountsAreCheckedAgainstTheData) {
    InChild([] {
        StartedModels started;
        const std::uint32_t one = Bits(1.0f), two = Bits(2.0f);
        // Scale keys: type 1, then keys of time, value count and values.
        RawKeyData good({1, 2, 0, 3, one, one, one, 10, 3, two, two, two});
        // Claims a million keys but holds the data of one.
        RawKeyData tooManyKeys({1, 1000000, 0, 3, one, one, one});
        // 0x40000000 values of 4 bytes are 2 to the power of 32 bytes, which wraps to 0 in 32-bit
        // arithmetic. A check on the byte size done that way would let the block through.
        RawKeyData tooManyValues({1, 1, 0, 0x40000000, one, one, one});
        // The data is as long as it claims, but a scale key needs three values, so the value count
        // itself has to be checked.
        RawKeyData tooFewValues({1, 1, 0, 2, one, one});
        RawKeyData secondBlock({1, 1, 5, 3, two, one, one});
        for (auto* bad : {&tooManyKeys, &tooManyValues, &tooFewValues}) {
            CModel* model = NewModel();
            RawAnimation animation({&good, bad});
            // Calls the loader directly, without a file, so the counts reach its own checks
            // unfiltered by the X file reader.
            model->LoadAnimation(&animation, nullptr);
            auto* frame = static_cast<CAnimeFrame*>(model->GetAnimationList()->GetTop());
            ASSERT_NE(frame, nullptr);
            // The refused block leaves the good one.
            ASSERT_EQ(frame->GetScaleKeyCount(), 2);
            EXPECT_EQ(frame->ScaleKeys()[1].time, 10);
            model->Release();
        }
        // A second well-formed block of the same type replaces the first instead of adding to it:
        // one key with time 5 is left, not three.
        CModel* model = NewModel();
        RawAnimation animation({&good, &secondBlock});
        model->LoadAnimation(&animation, nullptr);
        auto* frame = static_cast<CAnimeFrame*>(model->GetAnimationList()->GetTop());
        ASSERT_EQ(frame->GetScaleKeyCount(), 1);
        EXPECT_EQ(frame->ScaleKeys()[0].time, 5);
        model->Release();
    });
}

} // namespace

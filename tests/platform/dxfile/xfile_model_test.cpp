// A skinned, textured, animated model in every form of the X file: each enumerates to the
// same objects with the same data, in the packed layout a mesh loader reads.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dxfile/xfile_fixture.h"
#include "support/xfile_writer.h"

namespace {

using test_support::WriteXFile;
using test_support::XForm;
using test_support::XWriteOptions;
using xfile_test::Held;
using xfile_test::MemberBytes;
using xfile_test::MemberString;
using xfile_test::MemberValue;

// Frame names: a Shift-JIS name ("腕") for the arm.
const std::string kArm = "\x98\x72";

// The arm's name is spliced in three times, as the frame, as a bone name and as the animated
// target, because a raw string literal does not process the escapes in kArm. The same rule lets
// the texture path be written with single backslashes here, while the tests compare it with
// doubled ones.
std::string ModelText() {
    return R"(
# A quad and a triangle under two frames, two materials (one shared by reference),
# two bones and an animation of the arm.
Header { 1; 0; 1; }

Material Red {
  1.0; 0.0; 0.0; 1.0;;
  8.0;
  0.5; 0.5; 0.5;;
  0.0; 0.0; 0.0;;
  TextureFilename { "C:\tex\wall.bmp"; }
}

Frame Root {
  FrameTransformMatrix {
    1.0, 0.0, 0.0, 0.0,
    0.0, 1.0, 0.0, 0.0,
    0.0, 0.0, 1.0, 0.0,
    0.0, 2.5, 0.0, 1.0;;
  }
  Frame )" +
           kArm + R"( {
    FrameTransformMatrix {
      0.0, 1.0, 0.0, 0.0, -1.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, 0.0, 0.0, 1.0;;
    }
  }
  Mesh Body {
    5;
    0.0; 0.0; 0.0;,
    1.0; 0.0; 0.0;,
    1.0; 1.0; 0.0;,
    0.0; 1.0; 0.0;,
    0.5; 2.0; -0.25;;
    2;
    4; 0, 1, 2, 3;,
    3; 3, 2, 4;;
    MeshNormals {
      1;
      0.0; 0.0; -1.0;;
      2;
      4; 0, 0, 0, 0;,
      3; 0, 0, 0;;
    }
    MeshTextureCoords {
      5;
      0.0; 1.0;, 1.0; 1.0;, 1.0; 0.0;, 0.0; 0.0;, 0.5; -1.0;;
    }
    MeshMaterialList {
      2;
      2;
      0, 1;;
      { Red }
      Material Blue {
        0.0; 0.0; 1.0; 0.5;;
        4.0;
        0.0; 0.0; 0.0;;
        0.1; 0.2; 0.3;;
      }
    }
    XSkinMeshHeader { 2; 3; 2; }
    SkinWeights {
      "Root";
      2;
      0, 1;
      0.25, 0.75;
      1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, -2.5, 0.0, 1.0;;
    }
    SkinWeights {
      ")" + kArm +
           R"(";
      3;
      1, 3, 4;
      0.75, 1.0, 1.0;
      1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, -1.0, -2.5, 0.0, 1.0;;
    }
  }
}

AnimationSet Walk {
  Animation {
    { )" + kArm +
           R"( }
    AnimationKey {
      0;
      2;
      0; 4; 1.0, 0.0, 0.0, 0.0;;,
      100; 4; 0.5, 0.5, -0.5, 0.5;;;
    }
    AnimationKey {
      2;
      1;
      50; 3; 1.0, -2.0, 3.0e-1;;;
    }
  }
}
)";
}

// One row of the parameter table. The label becomes the suffix of the test's name, so it has to be
// unique and made of letters and digits.
struct FormCase {
    const char* label;
    XForm form;
    XWriteOptions options;
};

// Only the written form changes with this option. The templates still declare FLOAT members, so a
// vertex must come back as 12 bytes, as the mesh checks demand.
XWriteOptions Doubles() {
    XWriteOptions o;
    o.doubles = true;
    return o;
}
// Lists of one value make an array span many lists. The nine DWORDs of the mesh's faces, for
// example, still have to be joined into one run of 36 bytes.
XWriteOptions OneValueLists() {
    XWriteOptions o;
    o.maxListLength = 1;
    return o;
}
XWriteOptions SmallBlocks() {
    XWriteOptions o;
    o.blockBytes = 97; // many blocks, each reaching back into the ones before
    return o;
}

class XFileModel : public xfile_test::XFileFixture, public ::testing::WithParamInterface<FormCase> {
protected:
    // The model in this case's form, and the enumerator over it.
    void OpenModel(Held<IDirectXFileEnumObject>* enumerator) {
        // An ASSERT inside a void helper leaves only the helper. Each test therefore checks the
        // enumerator again after calling this, or it would go on with a null pointer.
        const FormCase& c = GetParam();
        ASSERT_EQ(Open(WriteXFile(ModelText(), c.form, c.options), enumerator), DXFILE_OK);
    }

    // The reference result for the comparison, read through the same file object from the plain
    // text form. EXPECT is used because ASSERT cannot appear in a function that returns a value.
    // On failure the empty string is returned, and the EXPECT has already marked the test as
    // failed.
    std::string TextDump() {
        Held<IDirectXFileEnumObject> enumerator;
        EXPECT_EQ(Open(WriteXFile(ModelText(), XForm::Text), &enumerator), DXFILE_OK);
        return enumerator ? xfile_test::Dump(enumerator.Get()) : "";
    }
};

// Every top-level object with its children and data, references resolved.
TEST_P(XFileModel, EnumeratesToTheSameObjectsAsTheText) {
    // In the Text case both sides come from the same form, so there the comparison shows only that
    // two reads agree. The other cases compare a different encoding with the text.
    const std::string expected = TextDump();
    Held<IDirectXFileEnumObject> enumerator;
    OpenModel(&enumerator);
    ASSERT_TRUE(enumerator);
    EXPECT_EQ(xfile_test::Dump(enumerator.Get()), expected);
}

// The objects a model loader walks, and the data it reads from them, member by member.
TEST_P(XFileModel, GivesTheFramesMeshMaterialsSkinAndKeysTheLoaderReads) {
    Held<IDirectXFileEnumObject> enumerator;
    OpenModel(&enumerator);
    ASSERT_TRUE(enumerator);

    Held<IDirectXFileData> header, red, root, walk, none;
    // Top-level objects arrive in file order: Header, Red, Root, Walk. Nested ones such as Body or
    // Blue are reached only through their parents, which is why the fifth call finds nothing.
    ASSERT_EQ(enumerator->GetNextDataObject(header.Out()), DXFILE_OK);
    EXPECT_TRUE(xfile_test::IsType(header.Get(), TID_D3DRMHeader));
    // Two WORDs (1, 0) and a DWORD (1), little-endian. The length 8 is passed because a string
    // built from the literal alone would end at its first zero byte.
    EXPECT_EQ(MemberBytes(header.Get(), nullptr), std::string("\1\0\0\0\1\0\0\0", 8));
    ASSERT_EQ(enumerator->GetNextDataObject(red.Out()), DXFILE_OK);
    ASSERT_EQ(enumerator->GetNextDataObject(root.Out()), DXFILE_OK);
    ASSERT_EQ(enumerator->GetNextDataObject(walk.Out()), DXFILE_OK);
    EXPECT_EQ(enumerator->GetNextDataObject(none.Out()), DXFILEERR_NOMOREOBJECTS);
    // The out pointer must be null at the end of the file, so a caller that tests the pointer
    // instead of the result also stops.
    EXPECT_EQ(none.Get(), nullptr);

    // Root: its matrix, the arm frame and the mesh, in file order.
    EXPECT_TRUE(xfile_test::IsType(root.Get(), TID_D3DRMFrame));
    EXPECT_EQ(xfile_test::NameOf(root.Get()), "Root");
    // The holders are sized first so that each loop step fills one in place. Three successes here
    // and the end result below together fix the number of children.
    std::vector<Held<IDirectXFileData>> children(3);
    for (auto& child : children) {
        Held<IDirectXFileObject> object;
        ASSERT_EQ(root->GetNextObject(object.Out()), DXFILE_OK);
        // GetNextObject gives only the base interface, and the concrete one has to be asked for.
        // QueryInterface adds its own reference, so the child stays alive when the temporary
        // holder goes out of scope at the end of each step.
        ASSERT_EQ(
            object->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(child.Out())),
            S_OK);
    }
    Held<IDirectXFileObject> end;
    EXPECT_EQ(root->GetNextObject(end.Out()), DXFILEERR_NOMOREOBJECTS);
    EXPECT_TRUE(xfile_test::IsType(children[0].Get(), TID_D3DRMFrameTransformMatrix));
    // Sixteen floats of four bytes each.
    EXPECT_EQ(MemberBytes(children[0].Get(), "frameMatrix").size(), 64u);
    // A null member name reads from the start of the object's data. Index 13 is row 3, column 1 of
    // the matrix (3 * 4 + 1), where the text has the 2.5 translation.
    EXPECT_FLOAT_EQ(MemberValue<float>(children[0].Get(), nullptr, 13), 2.5f);
    EXPECT_TRUE(xfile_test::IsType(children[1].Get(), TID_D3DRMFrame));
    EXPECT_EQ(xfile_test::NameOf(children[1].Get()), kArm);
    IDirectXFileData* mesh = children[2].Get();
    EXPECT_TRUE(xfile_test::IsType(mesh, TID_D3DRMMesh));
    EXPECT_EQ(xfile_test::NameOf(mesh), "Body");

    // Mesh: DWORD count, packed vectors, then faces of their own lengths.
    EXPECT_EQ(MemberValue<DWORD>(mesh, "nVertices"), 5u);
    EXPECT_EQ(MemberBytes(mesh, "vertices").size(), 5u * 12);
    // Vectors lie back to back as three floats, so the fifth vertex starts at 4 * 3 = 12. Its y is
    // at index 13 and its z at 14.
    EXPECT_FLOAT_EQ(MemberValue<float>(mesh, "vertices", 13), 2.0f);
    EXPECT_FLOAT_EQ(MemberValue<float>(mesh, "vertices", 14), -0.25f);
    EXPECT_EQ(MemberValue<DWORD>(mesh, "nFaces"), 2u);
    // Each face is its own index count followed by that many indices, with no padding to a common
    // size: 4 and four indices, then 3 and three indices. Nine DWORDs make 36 bytes, so a reader
    // must step from face to face by the count.
    const std::vector<DWORD> faces = {4, 0, 1, 2, 3, 3, 3, 2, 4};
    EXPECT_EQ(MemberBytes(mesh, "faces"),
              std::string(reinterpret_cast<const char*>(faces.data()), faces.size() * 4));
    // The whole object is the sum of its members: count, 5 * 12 bytes of vertices, count, 36 bytes
    // of faces, 104 in all. Nested objects such as the normals add nothing to it.
    EXPECT_EQ(MemberBytes(mesh, nullptr).size(), 4u + 60 + 4 + 36);
    EXPECT_EQ(MemberBytes(mesh, "noSuchMember"), "<none>");

    // The mesh's children: normals, uv, material list (a reference and a material), skin.
    std::vector<Held<IDirectXFileData>> parts(6);
    for (auto& part : parts) {
        Held<IDirectXFileObject> object;
        ASSERT_EQ(mesh->GetNextObject(object.Out()), DXFILE_OK);
        ASSERT_EQ(
            object->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(part.Out())),
            S_OK);
    }
    EXPECT_TRUE(xfile_test::IsType(parts[0].Get(), TID_D3DRMMeshNormals));
    EXPECT_FLOAT_EQ(MemberValue<float>(parts[0].Get(), "normals", 2), -1.0f);
    // The same layout as the mesh's faces: 4 with four zeros and 3 with three zeros, nine DWORDs.
    EXPECT_EQ(MemberBytes(parts[0].Get(), "faceNormals").size(), 4u * 9);
    EXPECT_TRUE(xfile_test::IsType(parts[1].Get(), TID_D3DRMMeshTextureCoords));
    // Two floats per vertex, so index 9 is the second coordinate of the fifth vertex (4 * 2 + 1).
    // It is negative in the text and must not be clamped.
    EXPECT_FLOAT_EQ(MemberValue<float>(parts[1].Get(), "textureCoords", 9), -1.0f);

    IDirectXFileData* list = parts[2].Get();
    EXPECT_TRUE(xfile_test::IsType(list, TID_D3DRMMeshMaterialList));
    // Material count 2, face count 2, then the material index of each face, 0 and 1. The materials
    // themselves are children, not bytes of this list.
    EXPECT_EQ(MemberBytes(list, nullptr), std::string("\2\0\0\0\2\0\0\0\0\0\0\0\1\0\0\0", 16));
    Held<IDirectXFileObject> first, second;
    ASSERT_EQ(list->GetNextObject(first.Out()), DXFILE_OK);
    Held<IDirectXFileDataReference> reference;
    // The first material is written as { Red }, so this child is a reference and not a data
    // object. A loader has to try both interfaces on each child of a material list.
    ASSERT_EQ(first->QueryInterface(IID_IDirectXFileDataReference,
                                    reinterpret_cast<LPVOID*>(reference.Out())),
              S_OK);
    Held<IDirectXFileData> shared;
    ASSERT_EQ(reference->Resolve(shared.Out()), DXFILE_OK);
    EXPECT_TRUE(xfile_test::IsType(shared.Get(), TID_D3DRMMaterial));
    EXPECT_EQ(xfile_test::NameOf(shared.Get()), "Red");
    // Four floats of face colour, one of power and three each of specular and emissive colour: 11
    // * 4 bytes. The texture name is a child object and is not counted.
    EXPECT_EQ(MemberBytes(shared.Get(), nullptr).size(), 44u);
    EXPECT_FLOAT_EQ(MemberValue<float>(shared.Get(), "power"), 8.0f);
    Held<IDirectXFileObject> textureObject;
    ASSERT_EQ(shared->GetNextObject(textureObject.Out()), DXFILE_OK);
    Held<IDirectXFileData> texture;
    ASSERT_EQ(textureObject->QueryInterface(IID_IDirectXFileData,
                                            reinterpret_cast<LPVOID*>(texture.Out())),
              S_OK);
    // A string member is packed as a pointer to its characters, so the size of this object depends
    // on the pointer size of the build.
    EXPECT_EQ(MemberBytes(texture.Get(), nullptr).size(), sizeof(char*));
    EXPECT_EQ(MemberString(texture.Get(), "filename"), "C:\\tex\\wall.bmp");
    ASSERT_EQ(list->GetNextObject(second.Out()), DXFILE_OK);
    Held<IDirectXFileData> blue;
    ASSERT_EQ(second->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(blue.Out())),
              S_OK);
    EXPECT_FLOAT_EQ(MemberValue<float>(blue.Get(), "faceColor", 3), 0.5f);
    EXPECT_FLOAT_EQ(MemberValue<float>(blue.Get(), "emissiveColor", 2), 0.3f);

    EXPECT_TRUE(xfile_test::IsType(parts[3].Get(), DXFILEOBJ_XSkinMeshHeader));
    // The members are WORDs, so three of them take six bytes and not twelve.
    EXPECT_EQ(MemberBytes(parts[3].Get(), nullptr), std::string("\2\0\3\0\2\0", 6));
    IDirectXFileData* arm = parts[5].Get();
    EXPECT_TRUE(xfile_test::IsType(arm, DXFILEOBJ_SkinWeights));
    EXPECT_EQ(MemberString(arm, "transformNodeName"), kArm);
    EXPECT_EQ(MemberValue<DWORD>(arm, "nWeights"), 3u);
    EXPECT_EQ(MemberValue<DWORD>(arm, "vertexIndices", 2), 4u);
    EXPECT_FLOAT_EQ(MemberValue<float>(arm, "weights", 0), 0.75f);
    // Index 12 is the first value of the matrix's fourth row, the -1.0 of the arm's offset. Root's
    // weights have 0.0 there, which tells the two bones apart.
    EXPECT_FLOAT_EQ(MemberValue<float>(arm, "matrixOffset", 12), -1.0f);
    // String pointer, weight count, three indices, three weights and a matrix of 16 floats. Both
    // arrays take their length from nWeights, which is 3 here and 2 for Root.
    EXPECT_EQ(MemberBytes(arm, nullptr).size(), sizeof(char*) + 4 + 12 + 12 + 64);

    // The animation: a reference to the arm and two key blocks.
    Held<IDirectXFileObject> animationObject;
    ASSERT_EQ(walk->GetNextObject(animationObject.Out()), DXFILE_OK);
    Held<IDirectXFileData> animation;
    ASSERT_EQ(animationObject->QueryInterface(IID_IDirectXFileData,
                                              reinterpret_cast<LPVOID*>(animation.Out())),
              S_OK);
    Held<IDirectXFileObject> frameRef, rotation, scale;
    ASSERT_EQ(animation->GetNextObject(frameRef.Out()), DXFILE_OK);
    Held<IDirectXFileData> notData;
    // A reference does not pass for the object it names. Only Resolve leads to the frame, though
    // the name can be read directly.
    EXPECT_EQ(
        frameRef->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(notData.Out())),
        E_NOINTERFACE);
    EXPECT_EQ(xfile_test::NameOf(frameRef.Get()), kArm);
    ASSERT_EQ(animation->GetNextObject(rotation.Out()), DXFILE_OK);
    Held<IDirectXFileData> keys;
    ASSERT_EQ(rotation->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(keys.Out())),
              S_OK);
    // keyType, nKeys, then per key: time, nValues, values.
    const std::string data = MemberBytes(keys.Get(), nullptr);
    // This has to stop the test on a mismatch, since the copies below read up to byte 56. Each
    // rotation key is a time, a value count and four floats, 24 bytes.
    ASSERT_EQ(data.size(), 8u + 2 * 24);
    DWORD words[4];
    float values[4];
    std::memcpy(words, data.data(), 8);
    // The second key begins after the 8-byte head and the first 24-byte key, at offset 32. Its
    // time and count fill words[2] and words[3], and its four floats start at 40.
    std::memcpy(words + 2, data.data() + 32, 8);
    std::memcpy(values, data.data() + 40, 16);
    EXPECT_EQ(words[0], 0u);
    EXPECT_EQ(words[1], 2u);
    EXPECT_EQ(words[2], 100u);
    EXPECT_EQ(words[3], 4u);
    EXPECT_FLOAT_EQ(values[2], -0.5f);
    ASSERT_EQ(animation->GetNextObject(scale.Out()), DXFILE_OK);
    Held<IDirectXFileData> positions;
    ASSERT_EQ(
        scale->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(positions.Out())),
        S_OK);
    // The index counts 4-byte steps through the mixed key data: time 50, count 3, then 1.0, -2.0
    // and 0.3. Index 4 is therefore the third value.
    EXPECT_FLOAT_EQ(MemberValue<float>(positions.Get(), "keys", 4), 0.3f);
}

// What GetData gives stays valid while any object of the file lives, not the enumerator.
TEST_P(XFileModel, DataOutlivesTheEnumeratorAndTheFileObject) {
    Held<IDirectXFileEnumObject> enumerator;
    OpenModel(&enumerator);
    ASSERT_TRUE(enumerator);
    Held<IDirectXFileData> red;
    // The first pass fetches the header and the second replaces it with Red.
    for (int i = 0; i < 2; ++i)
        ASSERT_EQ(enumerator->GetNextDataObject(red.Out()), DXFILE_OK);
    // The owners are dropped one by one from the outside in. Once red is released below, the
    // texture object is the only thing of the file still held here.
    enumerator.Reset();
    file_.Reset();
    Held<IDirectXFileObject> child;
    ASSERT_EQ(red->GetNextObject(child.Out()), DXFILE_OK);
    red.Reset();
    Held<IDirectXFileData> texture;
    ASSERT_EQ(child->QueryInterface(IID_IDirectXFileData, reinterpret_cast<LPVOID*>(texture.Out())),
              S_OK);
    // The member is a pointer, so both the packed bytes and the characters it points to must have
    // survived the releases above.
    EXPECT_EQ(MemberString(texture.Get(), "filename"), "C:\\tex\\wall.bmp");
}

// The three tests run for each of these seven cases. An empty option set means the writer's
// defaults, and the last case combines compression with wide floats.
INSTANTIATE_TEST_SUITE_P(
    Forms, XFileModel,
    ::testing::Values(FormCase{"Text", XForm::Text, {}}, FormCase{"Binary", XForm::Binary, {}},
                      FormCase{"Binary64", XForm::Binary, Doubles()},
                      FormCase{"BinaryOneValueLists", XForm::Binary, OneValueLists()},
                      FormCase{"TextZip", XForm::TextZip, {}},
                      FormCase{"TextZipSmallBlocks", XForm::TextZip, SmallBlocks()},
                      FormCase{"BinaryZip64", XForm::BinaryZip, Doubles()}),
    [](const ::testing::TestParamInfo<FormCase>& c) { return c.param.label; });

} // namespace

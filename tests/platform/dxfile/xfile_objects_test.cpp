// The file object and the objects it hands out: creation, templates, sources, names,
// interfaces, references and the packed layout of every member type.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/dxfile/xfile_fixture.h"
#include "support/file_text.h"
#include "support/temp_dir.h"
#include "support/xfile_writer.h"

namespace {

using test_support::WriteXFile;
using test_support::XForm;
using test_support::XWriteOptions;
using xfile_test::Held;
using xfile_test::MemberBytes;
using xfile_test::MemberString;
using xfile_test::MemberValue;
using xfile_test::NameOf;

class XFileObjects : public xfile_test::XFileFixture {
protected:
    // The first top-level object of a text body, in the given form.
    HRESULT First(const std::string& body, Held<IDirectXFileData>* data, XForm form = XForm::Text,
                  const XWriteOptions& options = {}) {
        // The enumerator is local and is released on return. Every object a test gets from here
        // has already lost its enumerator, and it lives on through its own reference.
        Held<IDirectXFileEnumObject> enumerator;
        const HRESULT opened = Open(WriteXFile(body, form, options), &enumerator);
        // The open error is handed back unchanged, so a test can compare the result with an exact
        // code whether opening or reading failed.
        if (opened != DXFILE_OK) return opened;
        return enumerator->GetNextDataObject(data->Out());
    }

    // The n-th child of an object as a data object or a reference.
    template <class T> HRESULT Child(IDirectXFileData* parent, REFIID id, Held<T>* child) {
        // The parent keeps the position, so each call takes the next child and calling repeatedly
        // walks them in order. An end or parse result is returned before the interface is asked
        // for.
        Held<IDirectXFileObject> object;
        const HRESULT got = parent->GetNextObject(object.Out());
        if (got != DXFILE_OK) return got;
        return object->QueryInterface(id, reinterpret_cast<LPVOID*>(child->Out()));
    }
};

TEST_F(XFileObjects, CoCreateInstanceMakesTheFileObjectOnly) {
    // A non-null start value makes the later null check meaningful: it passes only if the failing
    // call itself clears the pointer.
    LPVOID object = reinterpret_cast<LPVOID>(1);
    EXPECT_EQ(
        CoCreateInstance(CLSID_CDirectXFile, nullptr, CLSCTX_ALL, IID_IDirectXFileData, &object),
        E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // An interface id stands where the class id belongs. The class is looked up first, so a valid
    // interface cannot rescue it.
    EXPECT_EQ(CoCreateInstance(IID_IDirectXFile, nullptr, CLSCTX_ALL, IID_IDirectXFile, &object),
              REGDB_E_CLASSNOTREG);
    // A non-null outer object asks for aggregation, which this class refuses.
    EXPECT_EQ(CoCreateInstance(CLSID_CDirectXFile, reinterpret_cast<LPUNKNOWN>(file_.Get()),
                               CLSCTX_ALL, IID_IDirectXFile, &object),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);

    // The switch makes a correct call fail as if the class were not registered. Reset clears it
    // again, since the creation that follows must succeed.
    dxfile_testing::FailCall(dxfile_testing::Call::CoCreateInstance);
    EXPECT_EQ(CoCreateInstance(CLSID_CDirectXFile, nullptr, CLSCTX_ALL, IID_IDirectXFile, &object),
              REGDB_E_CLASSNOTREG);
    dxfile_testing::Reset();
    Held<IDirectXFile> second;
    ASSERT_EQ(CoCreateInstance(CLSID_CDirectXFile, nullptr, CLSCTX_ALL, IID_IDirectXFile,
                               reinterpret_cast<LPVOID*>(second.Out())),
              S_OK);
    // Each object has its own templates: this one knows none yet.
    Held<IDirectXFileEnumObject> enumerator;
    // The 25 bytes are exactly the characters of the literal, without its terminating zero: 16 of
    // file header, a space, and "Frame {}".
    win32_testing::AddResource("F", "XFILE", "xof 0302txt 0032 Frame {}", 25);
    DXFILELOADRESOURCE resource{nullptr, "F", "XFILE"};
    // Opening succeeds because a missing template shows only when the object is read. The
    // fixture's own file object does know Frame, as the other tests use it freely.
    ASSERT_EQ(second->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, enumerator.Out()),
              DXFILE_OK);
    Held<IDirectXFileData> data;
    EXPECT_EQ(enumerator->GetNextDataObject(data.Out()), DXFILEERR_NOTEMPLATE);
}

TEST_F(XFileObjects, QueryInterfaceAnswersOnlyWhatAnObjectIs) {
    Held<IDirectXFileData> frame;
    // The frame holds a reference to itself, so one short body supplies both kinds of object for
    // the checks below.
    ASSERT_EQ(First("Frame F { { F } }", &frame), DXFILE_OK);
    Held<IDirectXFileDataReference> reference;
    ASSERT_EQ(Child(frame.Get(), IID_IDirectXFileDataReference, &reference), S_OK);

    LPVOID object = reinterpret_cast<LPVOID>(1);
    for (const GUID* refused :
         {&IID_IDirectXFileDataReference, &IID_IDirectXFileBinary, &IID_IDirectXFile}) {
        // The first pass starts from a non-null pointer, so a refusal must also clear it.
        EXPECT_EQ(frame->QueryInterface(*refused, &object), E_NOINTERFACE);
        EXPECT_EQ(object, nullptr);
    }
    for (const GUID* refused : {&IID_IDirectXFileData, &IID_IDirectXFileBinary}) {
        EXPECT_EQ(reference->QueryInterface(*refused, &object), E_NOINTERFACE);
    }
    ASSERT_EQ(frame->QueryInterface(IID_IUnknown, &object), S_OK);
    // COM identifies an object by its IUnknown pointer, so this must be the same address as the
    // one seen through the data interface.
    EXPECT_EQ(object, static_cast<IUnknown*>(frame.Get()));
    // A count of 1 means that only the test's holder is left. The reference object, which is still
    // alive, does not add to the frame's count.
    EXPECT_EQ(frame->Release(), 1u); // the reference QueryInterface added
    // AddRef and Release are kept in balance here so that the holder's own release stays the last
    // one.
    EXPECT_EQ(frame->AddRef(), 2u);
    EXPECT_EQ(frame->Release(), 1u);
}

TEST_F(XFileObjects, GetNameGivesTheSizeFirstAndNeverWritesPastTheBuffer) {
    Held<IDirectXFileData> named, unnamed;
    ASSERT_EQ(First("Frame Shoulder {}", &named), DXFILE_OK);
    ASSERT_EQ(First("Frame {}", &unnamed), DXFILE_OK);
    DWORD size = 0;
    ASSERT_EQ(named->GetName(nullptr, &size), DXFILE_OK);
    // Eight letters and the terminating zero. With a null buffer the call only reports the size
    // needed.
    EXPECT_EQ(size, 9u);
    char buffer[16];
    std::memset(buffer, 'x', sizeof buffer);
    // One byte short: the letters would fit but not the zero. The call refuses and leaves the
    // buffer alone instead of cutting the name, which the untouched 'x' shows.
    size = 8;
    EXPECT_EQ(named->GetName(buffer, &size), DXFILEERR_BADVALUE);
    EXPECT_EQ(buffer[0], 'x');
    // The size goes in as the capacity, 16, and comes back as the length used, 9. A caller that
    // reuses the variable must set it again before the next call.
    size = sizeof buffer;
    ASSERT_EQ(named->GetName(buffer, &size), DXFILE_OK);
    EXPECT_STREQ(buffer, "Shoulder");
    EXPECT_EQ(size, 9u);
    // An object without a name reports 0 and not 1 for an empty string. Starting from 5 shows that
    // the call writes the value.
    size = 5;
    EXPECT_EQ(unnamed->GetName(nullptr, &size), DXFILE_OK);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(named->GetName(buffer, nullptr), DXFILEERR_BADVALUE);
}

TEST_F(XFileObjects, EnumeratesFromAFileByItsWindowsPathOrFromAResourceIgnoringCase) {
    test_support::TempDir dir;
    const std::string body = "Frame Loaded {}";
    ASSERT_TRUE(test_support::WriteFileBytes(dir.File("model.x"), WriteXFile(body, XForm::Binary)));
    Held<IDirectXFileEnumObject> enumerator;
    // The file was written as model.x. The path uses a backslash and capitals, so the lookup must
    // convert the separator and match the name without regard to case, even where the host's file
    // system does neither.
    std::string path = dir.Path() + "\\MODEL.X";
    ASSERT_EQ(file_->CreateEnumObject(path.data(), DXFILELOAD_FROMFILE, enumerator.Out()),
              DXFILE_OK);
    Held<IDirectXFileData> data;
    ASSERT_EQ(enumerator->GetNextDataObject(data.Out()), DXFILE_OK);
    EXPECT_EQ(NameOf(data.Get()), "Loaded");

    std::string missing = dir.Path() + "\\none.x";
    // The holder still had the enumerator of the previous file. After a failed open it must be
    // empty, so that nobody keeps reading the old file by mistake.
    EXPECT_EQ(file_->CreateEnumObject(missing.data(), DXFILELOAD_FROMFILE, enumerator.Out()),
              DXFILEERR_FILENOTFOUND);
    EXPECT_EQ(enumerator.Get(), nullptr);

    const std::string bytes = WriteXFile("Frame FromResource {}", XForm::TextZip);
    // Registered as "Body.X" and "XFILE" but asked for in lower case, so name and type are both
    // matched without regard to case. The size is passed because compressed bytes may contain
    // zeros.
    win32_testing::AddResource("Body.X", "XFILE", bytes.data(), bytes.size());
    DXFILELOADRESOURCE resource{nullptr, "body.x", "xfile"};
    ASSERT_EQ(file_->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, enumerator.Out()),
              DXFILE_OK);
    ASSERT_EQ(enumerator->GetNextDataObject(data.Out()), DXFILE_OK);
    EXPECT_EQ(NameOf(data.Get()), "FromResource");
    // The name still matches and only the type differs, so a resource is found by both together.
    resource.lpType = "BITMAP";
    EXPECT_EQ(file_->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, enumerator.Out()),
              DXFILEERR_RESOURCENOTFOUND);
    // The resource would not be found either, yet the result is BADVALUE: the unsupported load
    // option is rejected before the source is looked up.
    EXPECT_EQ(file_->CreateEnumObject(&resource, 0x2, enumerator.Out()), DXFILEERR_BADVALUE);
}

TEST_F(XFileObjects, RegisterTemplatesTakesEveryFormAndRegistersNothingOnAnError) {
    const std::string templates = R"(
template Pair { <11111111-2222-3333-4444-555555555555> DWORD a; FLOAT b; }
)";
    for (XForm form : {XForm::Text, XForm::Binary, XForm::TextZip, XForm::BinaryZip}) {
        SCOPED_TRACE(static_cast<int>(form));
        // Running the fixture's setup again drops the templates registered in the pass before.
        // Without it a later form could pass on the Pair left by an earlier one.
        SetUp();
        std::string block = WriteXFile(templates, form);
        ASSERT_EQ(file_->RegisterTemplates(block.data(), static_cast<DWORD>(block.size())),
                  DXFILE_OK);
        Held<IDirectXFileData> pair;
        // The data is written in the same form as the templates, so each pass covers one form from
        // registration to reading.
        ASSERT_EQ(First("Pair { 7; 0.5; }", &pair, form), DXFILE_OK);
        EXPECT_EQ(MemberValue<DWORD>(pair.Get(), "a"), 7u);
        EXPECT_FLOAT_EQ(MemberValue<float>(pair.Get(), "b"), 0.5f);
    }

    SetUp();
    // A template block may hold only templates. The data object after a valid Pair makes the whole
    // call fail.
    std::string withData = WriteXFile(templates + "Pair { 1; 1.0; }", XForm::Text);
    EXPECT_EQ(file_->RegisterTemplates(withData.data(), static_cast<DWORD>(withData.size())),
              DXFILEERR_PARSEERROR);
    // Here the first template is well formed and the second is not, so a partial registration
    // would leave Pair behind.
    std::string broken = WriteXFile(templates + "template Bad { <oops> }", XForm::Text);
    EXPECT_EQ(file_->RegisterTemplates(broken.data(), static_cast<DWORD>(broken.size())),
              DXFILEERR_PARSEERROR);
    Held<IDirectXFileData> pair;
    // Neither failed call may have kept Pair, so reading one still finds no template. Registration
    // is all or nothing.
    EXPECT_EQ(First("Pair { 7; 0.5; }", &pair), DXFILEERR_NOTEMPLATE);

    // The switch fails a chosen call, as the loader's second registration.
    dxfile_testing::FailCall(dxfile_testing::Call::RegisterTemplates, 1);
    std::string good = WriteXFile(templates, XForm::Text);
    EXPECT_EQ(file_->RegisterTemplates(good.data(), static_cast<DWORD>(good.size())), DXFILE_OK);
    EXPECT_EQ(file_->RegisterTemplates(good.data(), static_cast<DWORD>(good.size())),
              DXFILEERR_BADVALUE);
}

// Every primitive's packed size and value, arrays of two dimensions, a redefined template,
// templates declared in the file, in every form.
TEST_F(XFileObjects, PacksEveryMemberTypeTheSameInEveryForm) {
    // Several values sit at the edge of their type: 65535 fills a WORD, 4000000000 is too large
    // for a signed 32-bit integer, and SWORD and SDWORD are negative. A parser that goes through
    // one signed type would lose some of them.
    const std::string body = R"(
template AllTypes {
  <0F0F0F0F-1111-2222-3333-444455556666>
  WORD w; DWORD d; FLOAT f; DOUBLE g; CHAR c; UCHAR u; SWORD s; SDWORD t; STRING x;
  DWORD rows;
  array WORD grid[rows][3];
  Vector v;
}
AllTypes Sample {
  65535; 4000000000; -1.5; 0.375; 65; 200; -2; -70000; "text";
  2; 1, 2, 3, 4, 5, 6;
  0.25; 0.5; 0.75;;
}
)";
    XWriteOptions doubles;
    doubles.doubles = true;
    for (const auto& [form, options] :
         {std::pair{XForm::Text, XWriteOptions{}}, std::pair{XForm::Binary, XWriteOptions{}},
          std::pair{XForm::Binary, doubles}, std::pair{XForm::BinaryZip, doubles}}) {
        // Form times two plus the flag gives each pass its own number, so the two binary passes
        // can be told apart in a failure message.
        SCOPED_TRACE(static_cast<int>(form) * 2 + options.doubles);
        Held<IDirectXFileData> sample;
        ASSERT_EQ(First(body, &sample, form, options), DXFILE_OK);
        // Members follow each other without alignment gaps; d, for instance, starts at offset 2.
        // The sum is 54 bytes plus one pointer, less than a naturally aligned C++ struct would
        // take.
        EXPECT_EQ(MemberBytes(sample.Get(), nullptr).size(),
                  2u + 4 + 4 + 8 + 1 + 1 + 2 + 4 + sizeof(char*) + 4 + 12 + 12);
        EXPECT_EQ(MemberValue<WORD>(sample.Get(), "w"), 65535);
        EXPECT_EQ(MemberValue<DWORD>(sample.Get(), "d"), 4000000000u);
        // These fractions have exact binary forms, so plain equality holds even after a trip
        // through 64-bit floats.
        EXPECT_EQ(MemberValue<float>(sample.Get(), "f"), -1.5f);
        EXPECT_EQ(MemberValue<double>(sample.Get(), "g"), 0.375);
        // A CHAR is written in the file as its number, 65, and not as a letter.
        EXPECT_EQ(MemberValue<char>(sample.Get(), "c"), 'A');
        EXPECT_EQ(MemberValue<unsigned char>(sample.Get(), "u"), 200);
        EXPECT_EQ(MemberValue<std::int16_t>(sample.Get(), "s"), -2);
        EXPECT_EQ(MemberValue<std::int32_t>(sample.Get(), "t"), -70000);
        EXPECT_EQ(MemberString(sample.Get(), "x"), "text");
        // The first dimension comes from the member rows read just before, 2, and the second is
        // fixed at 3: six WORDs in 12 bytes. A count must therefore precede the array that uses
        // it.
        EXPECT_EQ(MemberBytes(sample.Get(), "grid").size(), 12u);
        // Rows are stored one after the other, so index 5 is row 1, column 2.
        EXPECT_EQ(MemberValue<WORD>(sample.Get(), "grid", 5), 6);
        // A member whose type is another template is packed in place, as three floats and not as a
        // child object.
        EXPECT_EQ(MemberValue<float>(sample.Get(), "v", 2), 0.75f);
    }
}

TEST_F(XFileObjects, ReferencesResolveByNameOrIdAtAnyDepthAndForwards) {
    Held<IDirectXFileEnumObject> enumerator;
    ASSERT_EQ(Open(WriteXFile(R"(
Frame User {
  { Later }
  { <01234567-89AB-CDEF-0123-456789ABCDEF> }
  { Deep <AAAAAAAA-0000-0000-0000-000000000000> }
  { Deep <BBBBBBBB-0000-0000-0000-000000000000> }
  { Nothing }
}
Frame Later {
  Frame Deep { <AAAAAAAA-0000-0000-0000-000000000000> }
  Frame { <01234567-89AB-CDEF-0123-456789ABCDEF> }
}
)",
                              XForm::Text),
                   &enumerator),
              DXFILE_OK);
    Held<IDirectXFileData> user;
    // Only User is taken from the enumerator. Its references point into Later, which has not been
    // enumerated yet, so resolving cannot depend on what was already handed out.
    ASSERT_EQ(enumerator->GetNextDataObject(user.Out()), DXFILE_OK);
    // One entry for each reference, in file order. The second target is found by its id alone and
    // has no name. The fourth has the right name but the wrong id, and the fifth names nothing, so
    // null marks both as failures.
    const char* expected[] = {"Later", "", "Deep", nullptr, nullptr};
    for (const char* name : expected) {
        Held<IDirectXFileDataReference> reference;
        // Even a reference without a target is handed out as a child. The error appears only when
        // it is resolved.
        ASSERT_EQ(Child(user.Get(), IID_IDirectXFileDataReference, &reference), S_OK);
        Held<IDirectXFileData> target;
        if (name == nullptr) {
            EXPECT_EQ(reference->Resolve(target.Out()), DXFILEERR_BADDATAREFERENCE);
            EXPECT_EQ(target.Get(), nullptr);
            continue;
        }
        ASSERT_EQ(reference->Resolve(target.Out()), DXFILE_OK);
        EXPECT_EQ(NameOf(target.Get()), name);
        EXPECT_TRUE(xfile_test::IsType(target.Get(), TID_D3DRMFrame));
    }
}

// References that form loops are only names: resolving gives the object, walking on is the
// caller's business and nothing in the file object follows them.
TEST_F(XFileObjects, ReferenceLoopsResolveWithoutFollowingThemselves) {
    Held<IDirectXFileEnumObject> enumerator;
    // Two kinds of loop: A and B refer to each other, and C refers to itself from inside A.
    ASSERT_EQ(
        Open(WriteXFile("Frame A { { B } Frame C { { C } } } Frame B { { A } }", XForm::Binary),
             &enumerator),
        DXFILE_OK);
    // Each reference line shows its target's name and stops there. That is what keeps the dump
    // finite, although going from A to B leads back to A.
    EXPECT_EQ(xfile_test::Dump(enumerator.Get()), "46ab823dda62cf11ab390020af71e433 [A] \n"
                                                  "  {B} -> [B]\n"
                                                  "  46ab823dda62cf11ab390020af71e433 [C] \n"
                                                  "    {C} -> [C]\n"
                                                  "46ab823dda62cf11ab390020af71e433 [B] \n"
                                                  "  {A} -> [A]\n"
                                                  "end 67037688\n");
}

TEST_F(XFileObjects, TextTakesCommentsLooseSeparatorsAndObjectIds) {
    Held<IDirectXFileData> vector;
    // The id in angle brackets is not a member. A mere space separates the first two numbers and
    // the run ";,;" counts as one separator, so the three floats are 1, 25 and -0.5.
    ASSERT_EQ(First(R"(
// a comment
Vector Point { <76543210-0000-0000-0000-000000000001>  # the id
  1 2.5e1;,; -.5 }
)",
                    &vector),
              DXFILE_OK);
    EXPECT_EQ(NameOf(vector.Get()), "Point");
    EXPECT_EQ(MemberValue<float>(vector.Get(), nullptr, 0), 1.0f);
    EXPECT_EQ(MemberValue<float>(vector.Get(), nullptr, 1), 25.0f);
    EXPECT_EQ(MemberValue<float>(vector.Get(), "z"), -0.5f);

    // A keyword is a name where an object's name goes.
    Held<IDirectXFileData> frame;
    // Both names are words of the template language. They are accepted as an object's name and
    // inside a reference, here a forward one.
    ASSERT_EQ(First("Frame array { { DWORD } } Frame DWORD {}", &frame), DXFILE_OK);
    EXPECT_EQ(NameOf(frame.Get()), "array");
    Held<IDirectXFileDataReference> reference;
    ASSERT_EQ(Child(frame.Get(), IID_IDirectXFileDataReference, &reference), S_OK);
    Held<IDirectXFileData> target;
    ASSERT_EQ(reference->Resolve(target.Out()), DXFILE_OK);
    EXPECT_EQ(NameOf(target.Get()), "DWORD");
}

} // namespace

// Damaged X files end in an error result: headers, truncation at every byte, wrong counts,
// unknown templates, broken structure, work bombs and bad compressed blocks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dxfile/xfile_fixture.h"
#include "support/xfile_writer.h"

namespace {

using test_support::WriteXFile;
using test_support::XForm;
using test_support::XWriteOptions;
using xfile_test::Held;

// Reduces a whole enumeration to one string, so that a single comparison covers both which objects
// came out and how it ended. "A 88760363", for example, is an object named A followed by the code
// for an unknown template.
class XFileDamage : public xfile_test::XFileFixture {
protected:
    // The top-level objects of a file, then the result that ended the enumeration (or the
    // failed CreateEnumObject's): the objects' names, then the code.
    std::string Outcome(const std::string& file) {
        Held<IDirectXFileEnumObject> enumerator;
        const HRESULT opened = Open(file, &enumerator);
        if (opened != DXFILE_OK) return Code(opened);
        std::string names;
        // GetNextDataObject has no separate end marker: the normal end is an error code too, so
        // any result but DXFILE_OK leaves the loop. An object without a name still adds its space.
        for (;;) {
            Held<IDirectXFileData> data;
            const HRESULT result = enumerator->GetNextDataObject(data.Out());
            if (result != DXFILE_OK) return names + Code(result);
            names += xfile_test::NameOf(data.Get()) + " ";
        }
    }

    static std::string Code(HRESULT result) {
        char text[16];
        std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(result));
        return text;
    }
};

// The code that ends an undamaged enumeration. The others below stand for real faults, so a test
// that expects kNoMore is saying the file was read to its end.
const std::string kNoMore = "88760367";
const std::string kParse = "88760362";
const std::string kNoTemplate = "88760363";
const std::string kArraySize = "88760364";
const std::string kBadFile = "88760361";

TEST_F(XFileDamage, HeadersAreChecked) {
    struct Case {
        std::string file;
        HRESULT expected;
    };
    // The 16 header bytes are four fields of four: magic, version, form and float size. Each of
    // these files breaks one of them, except the first two, which are too short, and the last,
    // whose header is good but has nothing behind it.
    const Case cases[] = {
        {"", DXFILEERR_BADFILETYPE},
        {"xof 0302txt 003", DXFILEERR_BADFILETYPE},
        {"xox 0302txt 0032", DXFILEERR_BADFILETYPE},
        {"xof 0301txt 0032", DXFILEERR_BADFILEVERSION},
        {"xof 0302txx 0032", DXFILEERR_BADFILETYPE},
        {"xof 0302txt 0016", DXFILEERR_BADFILEFLOATSIZE},
        {"xof 0303bzip0064", DXFILEERR_BADFILE}, // no size, no blocks
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Held<IDirectXFileEnumObject> enumerator;
        EXPECT_EQ(Open(c.file, &enumerator), c.expected);
        // A refused header must also leave the caller's pointer null.
        EXPECT_EQ(enumerator.Get(), nullptr);
    }
    // A float size of 64 is accepted as well as 32, and a file with nothing after its header is
    // simply empty.
    EXPECT_EQ(Outcome("xof 0303txt 0064"), kNoMore);
}

// Faults that the binary form carries as well as the text.
TEST_F(XFileDamage, BrokenObjectsAndTemplatesFailInBothForms) {
    // 200 frames, each inside the one before and all properly closed, so only the depth can be at
    // fault.
    std::string deep;
    for (int i = 0; i < 200; ++i)
        deep += "Frame {";
    for (int i = 0; i < 200; ++i)
        deep += "}";
    std::string chain = "template T0 { <00000000-0000-0000-0000-000000000000> DWORD v; }\n";
    // Each template has the previous one as its member, which makes T39 forty levels deep. The
    // number is padded to two digits to keep the last group of the id at twelve.
    for (int i = 1; i < 40; ++i) {
        chain += "template T" + std::to_string(i) + " { <00000000-0000-0000-0000-0000000000" +
                 (i < 10 ? "0" : "") + std::to_string(i) + "> T" + std::to_string(i - 1) +
                 " t; }\n";
    }
    // Empty templates nested in big arrays: no input for a great deal of work.
    const std::string bomb = R"(
template E0 { <E0000000-0000-0000-0000-000000000000> }
template E1 { <E1000000-0000-0000-0000-000000000000> array E0 e[1000]; }
template E2 { <E2000000-0000-0000-0000-000000000000> array E1 e[1000]; }
template E3 { <E3000000-0000-0000-0000-000000000000> array E2 e[1000]; }
E3 Bomb {}
)";
    struct Case {
        const char* label;
        std::string body;
        std::string expected;
    };
    // The expected string also fixes how much is lost. An unknown template after A still yields A,
    // while one inside A takes the whole of A with it, so no name comes before the code. Counts
    // too large for the file give kArraySize, whereas small wrong counts only show up as a parse
    // error.
    const Case cases[] = {
        {"unknown template", "Frame A {} Thing { 1; }", "A " + kNoTemplate},
        {"unknown child template", "Frame A { Thing {} }", kNoTemplate},
        {"more vertices than given", "Mesh { 3; 0.0;0.0;0.0;, 1.0;0.0;0.0;; 1; 3; 0,1,2;; }",
         kParse},
        {"fewer vertices than given", "Mesh { 1; 0.0;0.0;0.0;, 1.0;0.0;0.0;; 1; 3; 0,0,0;; }",
         kParse},
        {"a count beyond the file", "Mesh { 4000000000; 0.0;0.0;0.0;; 0;; }", kArraySize},
        {"a count beyond the file, nested", "MeshMaterialList { 1; 4294967295; 0;; }", kArraySize},
        {"a float for a DWORD", "Header { 1.5; 0; 1; }", kParse},
        {"a value too many", "Header { 1; 0; 1; 2; }", kParse},
        {"a value too few", "Header { 1; 0; }", kParse},
        {"no closing brace", "Frame A { Frame B { }", kParse},
        {"a child the restriction leaves out", "MeshMaterialList { 0; 0;; Frame {} }", kParse},
        {"a child in a closed template", "Vector { 1.0; 2.0; 3.0;; Frame {} }", kParse},
        {"a reference in a closed template", "Header { 1; 0; 1; { Other } }", kParse},
        {"an empty reference", "Frame A { { } }", kParse},
        {"a member of an unknown type",
         "template T { <01010101-0000-0000-0000-000000000000> "
         "Nothing n; }",
         kNoTemplate},
        {"a dimension named after its array",
         "template T { <02020202-0000-0000-0000-000000000000> array DWORD a[n]; DWORD n; }",
         kParse},
        {"a dimension of a float",
         "template T { <03030303-0000-0000-0000-000000000000> FLOAT n; array DWORD a[n]; }",
         kParse},
        {"a template without an id", "template T { DWORD a; }", kParse},
        {"objects nested too deep", deep, kParse},
        {"templates nested too deep", chain, kParse},
        {"a work bomb of empty templates", bomb, kArraySize},
    };
    for (XForm form : {XForm::Text, XForm::Binary}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (form == XForm::Text ? " (text)" : " (binary)"));
            EXPECT_EQ(Outcome(WriteXFile(c.body, form)), c.expected);
        }
    }
}

// These faults lie in the spelling of the text itself, so the header is put in front by hand
// instead of going through WriteXFile.
TEST_F(XFileDamage, BrokenTextFails) {
    const std::pair<const char*, const char*> cases[] = {
        {"an open string", "TextureFilename { \"abc; }"},
        {"a broken id", "Frame { <1234-5678> }"},
        {"a stray character", "Frame { @ }"},
        {"a number beyond 32 bits", "Header { 99999999999; 0; 1; }"},
        {"an exponent without digits", "Vector { 1.0e; 0.0; 0.0; }"},
    };
    for (const auto& [label, body] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(Outcome(std::string("xof 0302txt 0032") + body), kParse);
    }
}

// Appends each value as two bytes, low byte first, so 0x0046 becomes 'F' and a NUL. Values must
// fit in 16 bits; a 32-bit count is given as two words, low word first, as in {100, 0}.
std::string Binary(std::initializer_list<std::uint32_t> words16) {
    std::string out = "xof 0302bin 0032";
    for (std::uint32_t w : words16) {
        out += char(w & 0xFF);
        out += char(w >> 8);
    }
    return out;
}

TEST_F(XFileDamage, BrokenBinaryTokensFail) {
    // Name "Frame" is 1, count 5 (two words), "Fr", "am", "e" + half a word...
    const std::string frame = "xof 0302bin 0032\x01\x00\x05\x00\x00\x00"
                              "Frame";
    // In the first case the name claims 100 characters and only two follow. In the second the four
    // characters are 'F', NUL, 'a' and 'b', so the length is right and the content is not.
    const std::string cases[] = {
        // A name longer than the file, and one with a NUL in it.
        Binary({1, 100, 0, 0x4141}),
        Binary({1, 4, 0, 0x0046, 0x6261, 10, 11}),
        // An integer list of a million values that holds two.
        frame + std::string("\x0A\x00\x06\x00\x40\x42\x0F\x00\x01\x00\x00\x00\x02\x00\x00\x00", 16),
        // A float list cut inside a value.
        frame + std::string("\x0A\x00\x07\x00\x01\x00\x00\x00\x00\x00", 10),
        // A token code nobody has.
        frame + std::string("\x0A\x00\x63\x00", 4),
        // Half a token.
        frame + std::string("\x0A", 1),
        // A string token where the frame's name would go, then nothing.
        frame + std::string("\x02\x00\x03\x00\x00\x00"
                            "abc",
                            9),
    };
    for (const std::string& file : cases) {
        // Shows the bytes after the 16-byte header in hex, since they are mostly unprintable. Each
        // case must be at least 16 bytes long, or the size would wrap.
        SCOPED_TRACE(xfile_test::Hex(file.data() + 16, file.size() - 16));
        EXPECT_EQ(Outcome(file), kParse);
    }
}

TEST_F(XFileDamage, BadCompressedBlocksFailTheEnumerator) {
    XWriteOptions options;
    options.blockBytes = 64;
    const std::string good =
        WriteXFile("Frame Zipped { Frame Inner {} }   ", XForm::TextZip, options);
    // The untouched file has to work first; otherwise the failures below would prove nothing about
    // the bytes changed.
    ASSERT_EQ(Outcome(good), "Zipped " + kNoMore);
    // After the header: DWORD total, then WORD size, WORD packed, "CK", deflate bytes.
    auto changed = [&](std::size_t at, std::string bytes) {
        std::string file = good;
        file.replace(at, bytes.size(), bytes);
        return file;
    };
    // The total is at offset 16, the block's size at 20, its packed size at 22, "CK" at 24 and the
    // deflate data from 26. Words are low byte first: "\x01\x80" is 32769, one over 32 KB, and
    // "\x41\x00" is 65, one over the 64-byte blocks asked for. A total of 15 is less than the
    // header alone. 0xFF sets both bits of the deflate block type, which is the reserved value 3.
    // Strings with NUL bytes need their explicit length.
    const std::pair<const char*, std::string> cases[] = {
        {"no CK", changed(24, "CX")},
        {"a block of no bytes", changed(20, std::string("\0\0", 2))},
        {"a block over 32 KB", changed(20, std::string("\x01\x80", 2))},
        {"a block longer than it inflates to", changed(20, std::string("\x41\x00", 2))},
        {"a block shorter than it inflates to", changed(20, std::string("\x0A\x00", 2))},
        {"packed bytes beyond the file", changed(22, std::string("\xFF\x7F", 2))},
        {"a total one byte more", changed(16, std::string(1, char(good[16] + 1)))},
        {"a total below the header", changed(16, std::string("\x0F\0\0\0", 4))},
        {"a reserved deflate block type", changed(26, "\xFF")},
        {"cut inside a block", good.substr(0, good.size() - 3)},
        {"cut inside a block header", good.substr(0, 20 + 3)},
    };
    for (const auto& [label, file] : cases) {
        SCOPED_TRACE(label);
        // The code stands alone: not even Zipped, whose own text is intact, may be handed out.
        EXPECT_EQ(Outcome(file), kBadFile);
    }
}

// The objects before a damaged one are given; nothing inside it can be referred to.
TEST_F(XFileDamage, ObjectsBeforeTheDamageSurviveIt) {
    Held<IDirectXFileEnumObject> enumerator;
    // Good refers forward to Bad, and Bad fails only at its second child, after Inner has been
    // read without trouble.
    ASSERT_EQ(Open(WriteXFile("Frame Good { { Bad } } Frame Bad { Frame Inner {} Thing {} }",
                              XForm::Binary),
                   &enumerator),
              DXFILE_OK);
    Held<IDirectXFileData> good, bad;
    ASSERT_EQ(enumerator->GetNextDataObject(good.Out()), DXFILE_OK);
    EXPECT_EQ(enumerator->GetNextDataObject(bad.Out()), DXFILEERR_NOTEMPLATE);
    // The error stays: asking again neither skips the damaged object nor turns into the normal
    // end.
    EXPECT_EQ(enumerator->GetNextDataObject(bad.Out()), DXFILEERR_NOTEMPLATE);
    Held<IDirectXFileObject> child;
    ASSERT_EQ(good->GetNextObject(child.Out()), DXFILE_OK);
    Held<IDirectXFileDataReference> reference;
    ASSERT_EQ(child->QueryInterface(IID_IDirectXFileDataReference,
                                    reinterpret_cast<LPVOID*>(reference.Out())),
              S_OK);
    Held<IDirectXFileData> target;
    // Good was handed out with its reference unresolved, so the missing target shows only here.
    // The damaged Bad must not be found by name.
    EXPECT_EQ(reference->Resolve(target.Out()), DXFILEERR_BADDATAREFERENCE);
}

// Every prefix of a whole model, in every form, fails cleanly or gives fewer objects; only
// the whole file gives them all.
TEST_F(XFileDamage, EveryTruncationEndsCleanly) {
    const std::string body = R"(
Material Red { 1.0; 0.0; 0.0; 1.0;; 8.0; 0.5; 0.5; 0.5;; 0.0; 0.0; 0.0;;
  TextureFilename { "red.png"; } }
Frame Root {
  FrameTransformMatrix { 1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,2.5,0.0,1.0;; }
  Mesh Body {
    3; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;;
    1; 3; 0,1,2;;
    MeshMaterialList { 1; 1; 0;; { Red } }
    SkinWeights { "Root"; 1; 2; 1.0;
      1.0,0.0,0.0,0.0, 0.0,1.0,0.0,0.0, 0.0,0.0,1.0,0.0, 0.0,0.0,0.0,1.0;; }
  }
}
AnimationSet { Animation { { Root } AnimationKey { 2; 1; 0; 3; 1.0, 2.0, 3.0;;; } } }
)";
    // Together the five runs cover plain text, binary with either float size, and both compressed
    // forms. The small blocks spread the model over several of them, so cuts also fall between
    // blocks and not just inside one.
    XWriteOptions doubles;
    doubles.doubles = true;
    XWriteOptions smallBlocks;
    smallBlocks.blockBytes = 128;
    for (const auto& [form, options] :
         {std::pair{XForm::Text, XWriteOptions{}}, std::pair{XForm::Binary, XWriteOptions{}},
          std::pair{XForm::Binary, doubles}, std::pair{XForm::TextZip, smallBlocks},
          std::pair{XForm::BinaryZip, smallBlocks}}) {
        // Gives each combination its own number; the two binary runs differ only in the doubles
        // flag.
        SCOPED_TRACE(static_cast<int>(form) * 2 + options.doubles);
        const std::string whole = WriteXFile(body, form, options);
        // The second space after Root is the AnimationSet, which has no name.
        ASSERT_EQ(Outcome(whole), "Red Root  " + kNoMore);
        for (std::size_t size = 0; size < whole.size(); ++size) {
            const std::string outcome = Outcome(whole.substr(0, size));
            // The text may lose its last newline and still be whole.
            if (outcome == "Red Root  " + kNoMore && form == XForm::Text &&
                whole.find_first_not_of(" \n", size) == std::string::npos) {
                continue;
            }
            ASSERT_NE(outcome, "Red Root  " + kNoMore) << size;
            // Every outcome must end in an eight-digit code, and a leading 8 marks a failing
            // HRESULT. A cut between two objects may well end with kNoMore, as long as fewer names
            // come before it.
            ASSERT_EQ(outcome.size() >= 8 && outcome[outcome.size() - 8] == '8', true)
                << size << ": " << outcome;
        }
    }
}

} // namespace

/*
 * Takes messages through the path their bytes travel: Encode makes a frame of a 4-byte header and
 * a body, FrameReader cuts frames out of a stream, and Decode turns a frame back into a message.
 * The refusals are split between the last two. The reader judges a header by its type, version and
 * length before the body arrives, while Decode judges what the body says. So the tests feed raw
 * bytes to the reader for bad headers and hand altered frames straight to Decode for bad bodies.
 */
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "wire.h"

namespace {

using dplay8_internal::ChallengeMessage;
using dplay8_internal::Decode;
using dplay8_internal::Encode;
using dplay8_internal::Frame;
using dplay8_internal::FrameReader;
using dplay8_internal::HelloMessage;
using dplay8_internal::kMaxNameUnits;
using dplay8_internal::MessageType;
using dplay8_internal::ProofMessage;
using dplay8_internal::Refusal;
using dplay8_internal::RefuseMessage;
using dplay8_internal::WelcomeMessage;

// No byte value occurs twice, so a field whose bytes Encode and Decode order differently comes
// back unequal.
constexpr GUID kApplication = {
    0x12345678u, 0x9ABC, 0xDEF0, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};

// The one frame that `bytes` holds, fed one byte at a time.
Frame OnlyFrame(const std::vector<std::uint8_t>& bytes) {
    // `bytes` must not be empty, because its last byte is taken with back(). An 8-byte welcome
    // gives seven kNeedMore answers and then one kFrame.
    FrameReader reader;
    Frame frame;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        reader.Append(&bytes[i], 1);
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns
        // void.
        EXPECT_EQ(reader.Next(&frame), FrameReader::Result::kNeedMore) << "after byte " << i;
    }
    reader.Append(&bytes.back(), 1);
    EXPECT_EQ(reader.Next(&frame), FrameReader::Result::kFrame);
    EXPECT_EQ(reader.Pending(), 0u);
    return frame;
}

TEST(Wire, MessagesSurviveTheWireInAnyCut) {
    HelloMessage hello;
    ASSERT_TRUE(Decode(OnlyFrame(Encode(HelloMessage{kApplication})), &hello));
    EXPECT_EQ(hello.application, kApplication);

    ChallengeMessage challenge{true, {}};
    challenge.nonce.fill(0xA5);
    ChallengeMessage challengeBack;
    ASSERT_TRUE(Decode(OnlyFrame(Encode(challenge)), &challengeBack));
    EXPECT_TRUE(challengeBack.passwordRequired);
    EXPECT_EQ(challengeBack.nonce, challenge.nonce);

    ProofMessage proof;
    proof.tag.fill(0x3C);
    // Each of these UTF-16 units has a nonzero high byte, so a name narrowed to single bytes would
    // not compare equal.
    proof.name = u"プレイヤー";
    ProofMessage proofBack;
    ASSERT_TRUE(Decode(OnlyFrame(Encode(proof)), &proofBack));
    EXPECT_EQ(proofBack.tag, proof.tag);
    EXPECT_EQ(proofBack.name, proof.name);

    WelcomeMessage welcome;
    ASSERT_TRUE(Decode(OnlyFrame(Encode(WelcomeMessage{7})), &welcome));
    EXPECT_EQ(welcome.player, 7u);

    RefuseMessage refusal;
    ASSERT_TRUE(Decode(OnlyFrame(Encode(RefuseMessage{Refusal::kPassword})), &refusal));
    EXPECT_EQ(refusal.reason, Refusal::kPassword);
}

TEST(Wire, SeveralMessagesInOneReadComeOutInOrder) {
    std::vector<std::uint8_t> bytes = Encode(WelcomeMessage{2});
    const std::vector<std::uint8_t> second = Encode(RefuseMessage{Refusal::kFull});
    bytes.insert(bytes.end(), second.begin(), second.end());
    bytes.push_back(static_cast<std::uint8_t>(MessageType::kHello)); // a third, cut short
    FrameReader reader;
    reader.Append(bytes.data(), bytes.size());
    Frame frame;
    ASSERT_EQ(reader.Next(&frame), FrameReader::Result::kFrame);
    EXPECT_EQ(frame.type, MessageType::kWelcome);
    ASSERT_EQ(reader.Next(&frame), FrameReader::Result::kFrame);
    EXPECT_EQ(frame.type, MessageType::kRefuse);
    EXPECT_EQ(reader.Next(&frame), FrameReader::Result::kNeedMore);
    EXPECT_EQ(reader.Pending(), 1u);
}

TEST(Wire, BadHeadersAreJudgedFromTheirFourBytes) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> header;
    };
    // A header is type, version, then the body length with its low byte first: 0x24, 0x02 is
    // 0x0224, or 548. A proof has 36 fixed bytes before its name, so a length of 37 would leave
    // half a UTF-16 unit.
    const Case cases[] = {
        {"unknown type", {9, 1, 4, 0}},
        {"type 0", {0, 1, 0, 0}},
        {"other version", {4, 2, 4, 0}},
        {"hello of 21 bytes", {1, 1, 21, 0}},
        {"welcome of 0 bytes", {4, 1, 0, 0}},
        {"proof of 65535 bytes", {3, 1, 0xFF, 0xFF}},
        {"proof of an odd length", {3, 1, 37, 0}},
        {"proof longer than 255 units", {3, 1, 0x24, 0x02}}, // 36 + 2 x 256 bytes
    };
    for (const Case& c : cases) {
        FrameReader reader;
        // No body follows, so an answer of kNeedMore here would mean that the reader waits for
        // bytes it should never ask for.
        reader.Append(c.header.data(), c.header.size());
        Frame frame;
        EXPECT_EQ(reader.Next(&frame), FrameReader::Result::kBad) << c.what;
        // A bad stream stays bad, whatever follows.
        const std::vector<std::uint8_t> good = Encode(WelcomeMessage{2});
        reader.Append(good.data(), good.size());
        EXPECT_EQ(reader.Next(&frame), FrameReader::Result::kBad) << c.what;
    }
}

TEST(Wire, BodiesMustHaveExactlyTheirForm) {
    // Builds the frame without FrameReader, so that a refusal can come only from Decode. The bytes
    // must include the 4-byte header, which is dropped; offsets into `body` below count from the
    // byte after it.
    auto frameOf = [](std::vector<std::uint8_t> bytes) {
        Frame frame;
        frame.type = static_cast<MessageType>(bytes[0]);
        frame.body.assign(bytes.begin() + 4, bytes.end());
        return frame;
    };
    HelloMessage hello;
    Frame badMagic = frameOf(Encode(HelloMessage{kApplication}));
    badMagic.body[0] = 'X';
    EXPECT_FALSE(Decode(badMagic, &hello));
    // A body decoded as another type.
    EXPECT_FALSE(Decode(frameOf(Encode(WelcomeMessage{2})), &hello));

    ChallengeMessage challenge;
    Frame badFlags = frameOf(Encode(ChallengeMessage{}));
    badFlags.body[0] = 2;
    EXPECT_FALSE(Decode(badFlags, &challenge));
    Frame badReserved = frameOf(Encode(ChallengeMessage{}));
    // The reserved bytes must be zero, not merely ignored.
    badReserved.body[3] = 1;
    EXPECT_FALSE(Decode(badReserved, &challenge));

    ProofMessage proof;
    ProofMessage named;
    named.name = u"ab";
    Frame lyingLength = frameOf(Encode(named));
    lyingLength.body[32] = 3; // says 3 units, carries 2
    EXPECT_FALSE(Decode(lyingLength, &proof));

    WelcomeMessage welcome;
    EXPECT_FALSE(Decode(frameOf(Encode(WelcomeMessage{0})), &welcome)); // 0 is no player

    RefuseMessage refusal;
    EXPECT_FALSE(Decode(frameOf(Encode(RefuseMessage{static_cast<Refusal>(9)})), &refusal));
}

// The cut has to happen in Encode: the reader refuses a proof of 256 units by its header, so an
// uncut name would never reach Decode. At 255 units the body is 36 + 2 x 255 = 546 bytes.
TEST(Wire, ProofNamesAreCutTo255Units) {
    ProofMessage proof;
    proof.name = std::u16string(300, u'n');
    ProofMessage back;
    ASSERT_TRUE(Decode(OnlyFrame(Encode(proof)), &back));
    EXPECT_EQ(back.name, std::u16string(kMaxNameUnits, u'n'));
}

} // namespace

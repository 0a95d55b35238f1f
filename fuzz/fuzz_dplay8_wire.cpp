// The session protocol's reader on arbitrary bytes from a peer, cut into reads at the
// positions the first byte chooses: it never holds more than one message beside the new
// bytes, and every message it decodes encodes back to exactly the bytes it came from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "wire.h"

namespace {

using namespace dplay8_internal;

std::vector<std::uint8_t> Whole(const Frame& frame) {
    std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(frame.type), kProtocolVersion,
                                       static_cast<std::uint8_t>(frame.body.size()),
                                       static_cast<std::uint8_t>(frame.body.size() >> 8)};
    bytes.insert(bytes.end(), frame.body.begin(), frame.body.end());
    return bytes;
}

template <class Message> void CheckRoundTrip(const Frame& frame) {
    Message message;
    if (Decode(frame, &message) && Encode(message) != Whole(frame)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::size_t step = data[0] % 64 + 1;
    FrameReader reader;
    Frame frame;
    for (std::size_t at = 1; at < size; at += step) {
        const std::size_t count = at + step <= size ? step : size - at;
        reader.Append(data + at, count);
        for (;;) {
            const FrameReader::Result result = reader.Next(&frame);
            if (result == FrameReader::Result::kBad) {
                return 0;
            }
            if (result == FrameReader::Result::kNeedMore) {
                break;
            }
            CheckRoundTrip<HelloMessage>(frame);
            CheckRoundTrip<ChallengeMessage>(frame);
            CheckRoundTrip<ProofMessage>(frame);
            CheckRoundTrip<WelcomeMessage>(frame);
            CheckRoundTrip<RefuseMessage>(frame);
        }
        if (reader.Pending() >= kMaxMessageBytes) {
            std::abort();
        }
    }
    return 0;
}

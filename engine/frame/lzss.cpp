// LZSS coder and decoder. The encoder finds matches with a binary search tree over the
// ring positions: one tree per first byte (256 roots), every node compared over up to 16
// bytes; a node becomes the best match only when strictly longer than the best so far,
// and a full 16-byte match takes the old node's place in the tree.

#include "frame/lzss.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

constexpr int kRingSize = 4096;
constexpr unsigned kRingMask = kRingSize - 1;
constexpr int kLookahead = 16; // longest match the encoder writes
constexpr int kThreshold = 2;  // matches of this length or shorter go out as literals
constexpr int kRingStart = kRingSize - kLookahead; // first write position, 4080
constexpr int kNil = kRingSize;                    // empty tree link
constexpr int kRootBase = kRingSize + 1;           // right[kRootBase + b]: root of byte b
constexpr int kSavedBytes = 8; // the packed form must be at least this much shorter
constexpr DWORD kOutputGranule = 4096;

// Calls `progress` whenever a running 16-bit byte count wraps.
class ByteCounter {
public:
    explicit ByteCounter(ProgressCallback progress) : progress_(progress) {}

    void Add(unsigned bytes) {
        const std::uint32_t before = count_;
        count_ += bytes;
        if (progress_ != nullptr && (before >> 16) != (count_ >> 16)) {
            progress_(0);
        }
    }

private:
    ProgressCallback progress_;
    std::uint32_t count_ = 0;
};

// The encoder's dictionary and match tree (positions 4096..4110 of the ring mirror 0..14,
// so that 16 bytes can be compared from any position without wrapping).
struct EncoderState {
    std::array<BYTE, kRingSize + kLookahead - 1> ring;
    std::array<int, kRingSize + 1> left;
    std::array<int, kRingSize + 1 + 256> right;
    std::array<int, kRingSize + 1> parent;
    int matchPosition = 0;
    int matchLength = 0;

    void InitTree() {
        for (int b = 0; b < 256; ++b) {
            right[kRootBase + b] = kNil;
        }
        parent.fill(kNil);
    }

    // Adds position r to the tree of its first byte and sets the longest earlier match
    // (the first one found among equals). A full-length match replaces that node.
    void InsertNode(int r) {
        const BYTE* key = &ring[r];
        int p = kRootBase + key[0];
        int cmp = 1;
        left[r] = right[r] = kNil;
        matchLength = 0;
        for (;;) {
            if (cmp >= 0) {
                if (right[p] == kNil) {
                    right[p] = r;
                    parent[r] = p;
                    return;
                }
                p = right[p];
            } else {
                if (left[p] == kNil) {
                    left[p] = r;
                    parent[r] = p;
                    return;
                }
                p = left[p];
            }
            int i = 1;
            for (; i < kLookahead; ++i) {
                cmp = key[i] - ring[p + i];
                if (cmp != 0) {
                    break;
                }
            }
            if (i > matchLength) {
                matchPosition = p;
                matchLength = i;
                if (i >= kLookahead) {
                    break;
                }
            }
        }
        // r takes p's place.
        parent[r] = parent[p];
        left[r] = left[p];
        right[r] = right[p];
        parent[left[p]] = r;
        parent[right[p]] = r;
        if (right[parent[p]] == p) {
            right[parent[p]] = r;
        } else {
            left[parent[p]] = r;
        }
        parent[p] = kNil;
    }

    // Removes position p (if it is in a tree); a node with two children is replaced by
    // its in-order predecessor, the rightmost node of its left subtree.
    void DeleteNode(int p) {
        if (parent[p] == kNil) {
            return;
        }
        int q;
        if (right[p] == kNil) {
            q = left[p];
        } else if (left[p] == kNil) {
            q = right[p];
        } else {
            q = left[p];
            if (right[q] != kNil) {
                do {
                    q = right[q];
                } while (right[q] != kNil);
                right[parent[q]] = left[q];
                parent[left[q]] = parent[q];
                left[q] = left[p];
                parent[left[p]] = q;
            }
            right[q] = right[p];
            parent[right[p]] = q;
        }
        parent[q] = parent[p];
        if (right[parent[p]] == p) {
            right[parent[p]] = q;
        } else {
            left[parent[p]] = q;
        }
        parent[p] = kNil;
    }
};

// Every thread packs in a work area of its own (about 53 KB), made at its first call and
// kept for its later ones: calls on several threads run side by side. Null when it cannot
// be had.
EncoderState* ThreadEncoderState() {
    thread_local std::unique_ptr<EncoderState> state;
    if (state == nullptr) {
        state.reset(new (std::nothrow) EncoderState);
    }
    return state.get();
}

int Encode(EncoderState& st, const BYTE* in, BYTE** out, int size, DWORD* packedSize,
           ProgressCallback progress) {
    ByteCounter moved(progress);
    const auto report = [progress] {
        if (progress != nullptr) {
            progress(0);
        }
    };

    // Signed: the limit is negative for inputs of 8 bytes or fewer.
    const std::int64_t limit = static_cast<std::int64_t>(size) - kSavedBytes;
    DWORD total = 0;
    *packedSize = 0;
    st.InitTree();
    report();

    st.ring.fill(0);
    int len = 0;
    int readPos = 0;
    while (len < kLookahead && readPos < size) {
        st.ring[kRingStart + len] = in[readPos++];
        ++len;
    }
    moved.Add(static_cast<unsigned>(len));
    if (len == 0) {
        return 0;
    }

    int r = kRingStart;
    for (int i = 1; i <= kLookahead; ++i) {
        st.InsertNode(r - i);
    }
    st.InsertNode(r);
    report();

    // With no positive limit nothing could ever be written: no buffer is taken.
    BYTE* dst = nullptr;
    if (limit > 0) {
        const SIZE_T bytes =
            (static_cast<SIZE_T>(limit) + kOutputGranule - 1) & ~SIZE_T{kOutputGranule - 1};
        dst = static_cast<BYTE*>(VirtualAlloc(nullptr, bytes, MEM_COMMIT, PAGE_READWRITE));
        if (dst == nullptr) {
            return 0;
        }
    }
    const auto fail = [&] {
        if (dst != nullptr) {
            VirtualFree(dst, 0, MEM_RELEASE);
        }
        *packedSize = total;
        return 0;
    };

    std::array<BYTE, 1 + 2 * 8> code{};
    unsigned codeLength = 1;
    unsigned mask = 1;
    int s = 0;
    do {
        if (st.matchLength > len) {
            st.matchLength = len;
        }
        if (st.matchLength <= kThreshold) {
            st.matchLength = 1;
            code[0] = static_cast<BYTE>(code[0] | mask);
            code[codeLength++] = st.ring[r];
        } else {
            code[codeLength++] = static_cast<BYTE>(st.matchPosition & 0xFF);
            code[codeLength++] = static_cast<BYTE>(((st.matchPosition >> 4) & 0xF0) |
                                                   (st.matchLength - (kThreshold + 1)));
        }
        mask <<= 1;
        if (mask == 0x100) {
            total += codeLength;
            if (total >= limit) {
                return fail();
            }
            std::memcpy(dst + (total - codeLength), code.data(), codeLength);
            moved.Add(codeLength);
            code[0] = 0;
            codeLength = 1;
            mask = 1;
        }

        const int coded = st.matchLength;
        int i = 0;
        for (; i < coded && readPos < size; ++i) {
            const BYTE c = in[readPos++];
            st.DeleteNode(s);
            st.ring[s] = c;
            if (s < kLookahead - 1) {
                st.ring[kRingSize + s] = c;
            }
            s = (s + 1) & kRingMask;
            r = (r + 1) & kRingMask;
            st.InsertNode(r);
        }
        moved.Add(static_cast<unsigned>(i));
        for (; i < coded; ++i) {
            st.DeleteNode(s);
            s = (s + 1) & kRingMask;
            r = (r + 1) & kRingMask;
            if (--len > 0) {
                st.InsertNode(r);
            }
        }
        report();
    } while (len > 0);

    if (codeLength > 1) {
        total += codeLength;
        if (total < limit) {
            std::memcpy(dst + (total - codeLength), code.data(), codeLength);
            moved.Add(codeLength);
        }
    }
    if (total >= limit) {
        return fail();
    }
    *packedSize = total;
    *out = dst;
    return 1;
}

// The decoder works on the output buffer itself: output byte i sits at ring position
// (kRingStart + i) & kRingMask, so a match at ring position p written at output byte i
// copies the bytes that start ((i + kRingStart - p - 1) & kRingMask) + 1 bytes back (1 to
// 4096). What lies before the output's start is the ring's initial zeros.
class Output {
public:
    Output(BYTE* start, BYTE* end) : start_(start), dst_(start), end_(end) {}

    std::size_t Produced() const { return static_cast<std::size_t>(dst_ - start_); }
    std::size_t Room() const { return static_cast<std::size_t>(end_ - dst_); }
    bool Full() const { return dst_ == end_; }

    unsigned Distance(unsigned position) const {
        return ((static_cast<unsigned>(Produced()) + kRingStart - position - 1) & kRingMask) + 1;
    }

    void Literal(BYTE c) { *dst_++ = c; }

    // One byte of a match `distance` back, exactly: bytes enter one at a time, so a match
    // may overlap the bytes it produces.
    void MatchByte(unsigned distance) {
        const std::size_t produced = Produced();
        *dst_ = distance <= produced ? dst_[-static_cast<std::ptrdiff_t>(distance)] : 0;
        ++dst_;
    }

    // Eight literals at once.
    void Literals8(const BYTE* in) {
        std::memcpy(dst_, in, 8);
        dst_ += 8;
    }

    // A match of `length` (3-18) bytes `distance` back whose source lies inside the output.
    // Writes whole 8- or 16-byte words, at most 32 bytes from the match's start (the caller
    // keeps that room); the bytes past the match are overwritten by the items after it.
    void FastMatch(unsigned distance, unsigned length) {
        BYTE* const dst = dst_;
        const BYTE* src = dst - distance;
        if (distance >= 16) {
            // Source and destination of each 16-byte step never overlap.
            Copy16(dst, src);
            if (length > 16) {
                Copy16(dst + 16, src + 16);
            }
        } else if (distance >= 8) {
            Copy8(dst, src);
            Copy8(dst + 8, src + 8);
            if (length > 16) {
                Copy8(dst + 16, src + 16);
            }
        } else if ((distance & (distance - 1)) == 0) {
            // A period of 1, 2 or 4 bytes fills whole words: the pattern repeated. Only the
            // period itself is loaded, so the load is served by an earlier store.
            std::uint32_t period = 0;
            if (distance == 4) {
                std::memcpy(&period, src, 4);
            } else if (distance == 2) {
                std::uint16_t half;
                std::memcpy(&half, src, 2);
                period = half * 0x00010001u;
            } else {
                period = *src * 0x01010101u;
            }
            const std::uint64_t word = period * 0x0000000100000001u;
            const std::uint64_t words[2] = {word, word};
            std::memcpy(dst, words, 16);
            if (length > 16) {
                std::memcpy(dst + 16, words, 16);
            }
        } else {
            // A period of 3, 5, 6 or 7 bytes: the first eight one by one, then whole words
            // from a whole number of periods back, at least 8 bytes.
            for (int k = 0; k < 8; ++k) {
                dst[k] = src[k];
            }
            const unsigned step = kPatternStep[distance];
            for (unsigned k = 8; k < length; k += 8) {
                Copy8(dst + k, dst + k - step);
            }
        }
        dst_ = dst + length;
    }

    // A match whose source begins before the output's start (only within the first 4096
    // bytes): exact, byte by byte.
    void SlowMatch(unsigned distance, unsigned length) {
        for (unsigned k = 0; k < length; ++k) {
            MatchByte(distance);
        }
    }

private:
    static void Copy8(BYTE* dst, const BYTE* src) {
        std::uint64_t word;
        std::memcpy(&word, src, 8);
        std::memcpy(dst, &word, 8);
    }
    static void Copy16(BYTE* dst, const BYTE* src) {
        BYTE words[16];
        std::memcpy(words, src, 16);
        std::memcpy(dst, words, 16);
    }

    // The smallest multiple of each distance below 8 that is at least 8.
    static constexpr unsigned kPatternStep[8] = {0, 8, 8, 9, 8, 10, 12, 14};

    BYTE* const start_;
    BYTE* dst_;
    BYTE* const end_;
};

// Output room for one group of eight items on the fast path: seven 18-byte matches and the
// 32 bytes the last one may write.
constexpr std::size_t kGroupRoom = 7 * 18 + 32;
// Input of one group: a flag byte and eight 2-byte matches.
constexpr std::ptrdiff_t kGroupInput = 1 + 2 * 8;

// Whole groups while their input and output room are known to be there: no bound checks
// per item. Leaves `in` at the next flag byte.
const BYTE* DecodeGroups(const BYTE* in, const BYTE* const end, Output& out) {
    while (end - in >= kGroupInput && out.Room() >= kGroupRoom) {
        unsigned flags = *in++;
        if (flags == 0xFF) {
            out.Literals8(in);
            in += 8;
            continue;
        }
        for (int item = 0; item < 8; ++item, flags >>= 1) {
            if (flags & 1) {
                out.Literal(*in++);
                continue;
            }
            const unsigned position = ((in[1] & 0xF0u) << 4) | in[0];
            const unsigned length = (in[1] & 0x0Fu) + kThreshold + 1;
            in += 2;
            const unsigned distance = out.Distance(position);
            if (distance <= out.Produced()) {
                out.FastMatch(distance, length);
            } else {
                out.SlowMatch(distance, length);
            }
        }
    }
    return in;
}

// Item by item with every bound checked; with kReport, calls `progress` as DecodeLzss
// describes. 1 when the output is full, 0 when the input ends first.
template <bool kReport>
int DecodeItems(const BYTE* in, const BYTE* const end, Output& out, ProgressCallback progress) {
    std::uint16_t copied = 0;
    for (;;) {
        if (in == end) {
            return 0;
        }
        const unsigned flags = *in++;
        for (int item = 0; item < 8; ++item) {
            if (flags & (1u << item)) {
                if (in == end) {
                    return 0;
                }
                out.Literal(*in++);
                if (out.Full()) {
                    return 1;
                }
            } else {
                if (end - in < 2) {
                    return 0;
                }
                const unsigned position = ((in[1] & 0xF0u) << 4) | in[0];
                const unsigned length = (in[1] & 0x0Fu) + kThreshold + 1;
                in += 2;
                const unsigned distance = out.Distance(position);
                for (unsigned k = 0; k < length; ++k) {
                    out.MatchByte(distance);
                    if (out.Full()) {
                        return 1;
                    }
                    if constexpr (kReport) {
                        if (++copied == 0) {
                            progress(0);
                        }
                    }
                }
            }
            if constexpr (kReport) {
                progress(0);
            }
        }
    }
}

} // namespace

int DecodeLzss(const BYTE* packed, DWORD packedSize, BYTE** out, int size,
               ProgressCallback progress) {
    if (size <= 0 || out == nullptr || *out == nullptr) {
        return 0;
    }
    if (packed == nullptr) {
        packedSize = 0;
    }
    Output output(*out, *out + size);
    const BYTE* const end = packed + packedSize;
    if (progress != nullptr) {
        progress(0);
        return DecodeItems<true>(packed, end, output, progress);
    }
    // The fast path stops short of the end; the last items go one by one.
    return DecodeItems<false>(DecodeGroups(packed, end, output), end, output, nullptr);
}

int EncodeLzss(const BYTE* in, BYTE** out, int size, DWORD* packedSize, ProgressCallback progress) {
    if (out == nullptr || packedSize == nullptr) {
        return 0;
    }
    *out = nullptr;
    if (in == nullptr) {
        size = 0;
    }
    EncoderState* const state = ThreadEncoderState();
    if (state == nullptr) {
        *packedSize = 0;
        return 0;
    }
    return Encode(*state, in, out, size, packedSize, progress);
}

// LZSS coder and decoder. The encoder finds matches with a binary search tree over the
// ring positions: one tree per first byte (256 roots), every node compared over up to 16
// bytes; a node becomes the best match only when strictly longer than the best so far,
// and a full 16-byte match takes the old node's place in the tree.

#include "frame/lzss.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <mutex>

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

EncoderState encoderState;
std::mutex encoderMutex;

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

template <bool kReport>
int Decode(const BYTE* in, const BYTE* const end, BYTE* dst, BYTE* const dstEnd,
           ProgressCallback progress) {
    // The decoder's own ring: decoding needs no shared state.
    std::array<BYTE, kRingSize> ring{};
    unsigned r = kRingStart;
    unsigned flags = 0;
    std::uint16_t copied = 0;
    if constexpr (kReport) {
        progress(0);
    }
    for (;;) {
        flags >>= 1;
        if ((flags & 0x100) == 0) {
            if (in == end) {
                return 0;
            }
            flags = *in++ | 0xFF00u;
        }
        if (flags & 1) {
            if (in == end) {
                return 0;
            }
            const BYTE c = *in++;
            *dst++ = c;
            if (dst == dstEnd) {
                return 1;
            }
            ring[r] = c;
            r = (r + 1) & kRingMask;
        } else {
            if (end - in < 2) {
                return 0;
            }
            const unsigned lo = in[0];
            const unsigned hi = in[1];
            in += 2;
            const unsigned position = ((hi & 0xF0) << 4) | lo;
            const unsigned length = (hi & 0x0F) + kThreshold + 1;
            for (unsigned k = 0; k < length; ++k) {
                // Each byte enters the ring before the next is read: a match may overlap
                // the bytes it produces.
                const BYTE c = ring[(position + k) & kRingMask];
                *dst++ = c;
                if (dst == dstEnd) {
                    return 1;
                }
                ring[r] = c;
                r = (r + 1) & kRingMask;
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

} // namespace

int DecodeLzss(const BYTE* packed, DWORD packedSize, BYTE** out, int size,
               ProgressCallback progress) {
    if (size <= 0 || out == nullptr || *out == nullptr) {
        return 0;
    }
    if (packed == nullptr) {
        packedSize = 0;
    }
    BYTE* const dst = *out;
    const BYTE* const end = packed + packedSize;
    if (progress != nullptr) {
        return Decode<true>(packed, end, dst, dst + size, progress);
    }
    return Decode<false>(packed, end, dst, dst + size, nullptr);
}

int EncodeLzss(const BYTE* in, BYTE** out, int size, DWORD* packedSize, ProgressCallback progress) {
    if (out == nullptr || packedSize == nullptr) {
        return 0;
    }
    *out = nullptr;
    if (in == nullptr) {
        size = 0;
    }
    std::lock_guard lock(encoderMutex);
    return Encode(encoderState, in, out, size, packedSize, progress);
}

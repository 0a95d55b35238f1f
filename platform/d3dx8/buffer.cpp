// ID3DXBuffer: a reference-counted byte block.
#include <cstring>
#include <new>
#include <vector>

#include "buffer.h"

namespace d3dx8_internal {

namespace {

// Holds a copy of the caller's bytes, or zeros when no data is given, in a heap object that
// deletes itself once its reference count reaches 0.
class Buffer final : public ID3DXBuffer {
public:
    explicit Buffer(std::size_t size) : bytes_(size) {}

    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override {
        // Kept in a local because refs_ is gone after the delete.
        const ULONG left = --refs_;
        if (left == 0) delete this;
        return left;
    }
    void* GetBufferPointer() override { return bytes_.data(); }
    DWORD GetBufferSize() override { return DWORD(bytes_.size()); }

private:
    ~Buffer() = default;
    std::vector<BYTE> bytes_;
    // The creator owns this first reference and gives it up with Release.
    ULONG refs_ = 1;
};

} // namespace

ID3DXBuffer* CreateBuffer(const void* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return nullptr; // sizes are DWORDs
    Buffer* buffer = nullptr;
    try {
        buffer = new Buffer(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // A null source leaves the zeros the vector was filled with.
    if (data != nullptr && size > 0) std::memcpy(buffer->GetBufferPointer(), data, size);
    return buffer;
}

} // namespace d3dx8_internal

// What the keyboard and the controllers share: objects, the data format, the cooperative
// level and acquisition with the foreground rule. Internal to platform/dinput.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "dinput/dinput.h"

namespace dinput_internal {

class Device : public IDirectInputDevice8A {
public:
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                        DWORD flags) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    ULONG Release() override;

protected:
    // One input of the device.
    struct Object {
        GUID kind;
        DWORD type; // DIDFT_ABSAXIS / DIDFT_PSHBUTTON / DIDFT_POV | DIDFT_MAKEINSTANCE(n)
        std::string name;
        int source = 0;   // SDL axis, hat or button index; the DIK code for a key
        long offset = -1; // in the data format, -1 while unmatched
        LONG minimum = 0; // axes: the range reported
        LONG maximum = 65535;
    };

    // `testIndex`: dinput_testing::kKeyboard or the controller's index.
    explicit Device(int testIndex) : testIndex_(testIndex) {}
    ~Device() override = default;

    // The foreground rule and the device's presence before a read: DI_OK, or
    // DIERR_INPUTLOST once after the device was lost and DIERR_NOTACQUIRED after that.
    HRESULT CheckReadable();
    // The checks every GetDeviceState makes before it reads: the data format and size, the
    // test switch that loses the device, then CheckReadable.
    HRESULT BeginStateRead(DWORD size, LPVOID data);
    bool Acquired() const { return acquired_; }
    bool FormatSet() const { return formatSet_; }
    DWORD DataSize() const { return dataSize_; }
    int TestIndex() const { return testIndex_; }
    // Loses acquisition as the focus loss does (foreground devices only).
    void LoseForeground();
    // Zeroes `data` (DataSize bytes) and marks the unmatched POVs centred.
    void ClearState(BYTE* data) const;
    Object* FindObject(DWORD how, DWORD id);

    virtual bool Attached() const { return true; }
    virtual bool AcceptsRelativeAxes() const { return true; }
    virtual void OnAcquired() {}

    std::vector<Object> objects_;

private:
    int testIndex_;
    ULONG references_ = 1;
    int enumerating_ = 0;
    bool releasedWhileEnumerating_ = false;
    bool formatSet_ = false;
    DWORD dataSize_ = 0;
    std::vector<DWORD> centredPovOffsets_;
    DWORD cooperation_ = DISCL_NONEXCLUSIVE | DISCL_BACKGROUND;
    HWND window_ = nullptr;
    bool acquired_ = false;
    bool lost_ = false;
};

// Whether a property header belongs to a structure of type `Property`.
template <typename Property> bool HeaderFits(const DIPROPHEADER* header) {
    return header != nullptr && header->dwSize == sizeof(Property) &&
           header->dwHeaderSize == sizeof(DIPROPHEADER);
}

// Checks that a caller's structure gives its own size, then clears it but for that size,
// as every DirectInput call that fills one does first. False (DIERR_INVALIDPARAM) otherwise.
template <typename Structure> bool ClearSized(Structure* out) {
    if (out == nullptr || out->dwSize != sizeof(Structure)) {
        return false;
    }
    std::memset(out, 0, sizeof(Structure));
    out->dwSize = sizeof(Structure);
    return true;
}

// Copies a UTF-8 text as CP932 into a fixed buffer, cut to fit and terminated.
void CopyName(const std::string& utf8, CHAR* buffer, std::size_t size);

} // namespace dinput_internal

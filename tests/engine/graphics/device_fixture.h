// What the device-layer tests share: a program folder with a fresh debug.log, the fake
// clock, captured message boxes, the device layer's own modules in the restore walk, and
// helpers for adapter profiles, recorded calls and textures.
// Tests run their bodies in a child process (InChild), since the device layer, the
// settings and the requirement flags last a whole process.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/frame/program_folder.h"
#include "d3d8/d3d8_testing.h"
#include "frame/log.h"
#include "graphics/device.h"
#include "graphics/surface.h"
#include "graphics/texture.h"
#include "support/child_process.h"
#include "support/file_text.h"
#include "win32/win32_testing.h"

namespace graphics_test {

// The modules of the device layer itself, in the program's restore order.
inline const ModuleSteps* const kGraphicsWalks[] = {&kSurfaceModule, &kTextureModule};

class DeviceFixture {
public:
    DeviceFixture() {
        SetDeviceWalks(kGraphicsWalks);
        win32_testing::SetClock(&clock_);
        win32_testing::SetMessageBoxHook([this](const win32_testing::MessageBoxCall& call) {
            boxes_.push_back(call);
            return IDOK;
        });
        SetLogFile("debug.log");
        StartLogFile();
    }
    ~DeviceFixture() {
        DestroyDirectXGraphics();
        win32_testing::SetMessageBoxHook({});
        win32_testing::SetClock(nullptr);
        win32_testing::ResetModuleSwitches();
        d3d8_testing::ResetAdapterProfile();
    }
    DeviceFixture(const DeviceFixture&) = delete;
    DeviceFixture& operator=(const DeviceFixture&) = delete;

    // The log so far (CP932 bytes).
    std::string LogText() const {
        return test_support::ReadFileBytes(folder_.File("debug.log")).value_or("");
    }
    const std::vector<win32_testing::MessageBoxCall>& Boxes() const { return boxes_; }
    const test_support::ProgramFolder& Folder() const { return folder_; }
    win32_testing::FakeClock& Clock() { return clock_; }

private:
    test_support::ProgramFolder folder_;
    win32_testing::FakeClock clock_;
    std::vector<win32_testing::MessageBoxCall> boxes_;
};

// A texture holding a device texture of its own, as the creators make them.
class HeldTexture : public CTexture {
public:
    HeldTexture() {
        GetDevice()->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_);
        valid_ = 1;
    }
};

// Runs `body` in a child process and expects it to pass.
inline void InChild(const std::function<void()>& body) {
    EXPECT_EQ(test_support::RunInChildProcess(body), 0);
}

// The default profile changed by `change`.
inline d3d8_internal::AdapterProfile
Profile(const std::function<void(d3d8_internal::AdapterProfile&)>& change) {
    d3d8_internal::AdapterProfile profile = d3d8_internal::DefaultAdapterProfile();
    change(profile);
    return profile;
}

// The recorded calls of these names, as "Name(a,b,...)" texts, in order.
inline std::vector<std::string> CallTexts(const d3d8_testing::CallRecorder& recorder,
                                          const std::vector<std::string>& names) {
    std::vector<std::string> texts;
    for (const d3d8_testing::RecordedCall& call : recorder.Calls()) {
        bool wanted = false;
        for (const std::string& name : names)
            wanted = wanted || call.name == name;
        if (!wanted) continue;
        std::string text = call.name + "(";
        for (std::size_t i = 0; i < call.args.size(); ++i) {
            text += (i != 0 ? "," : "") + std::to_string(call.args[i]);
        }
        texts.push_back(text + ")");
    }
    return texts;
}

inline int CountCalls(const d3d8_testing::CallRecorder& recorder, const std::string& name) {
    return static_cast<int>(recorder.CallsNamed(name).size());
}

} // namespace graphics_test

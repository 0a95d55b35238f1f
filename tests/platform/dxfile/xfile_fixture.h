// A file object with the templates a model loader registers, enumerators over X files held
// as program resources, and a dump of everything an enumeration yields.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dxfile/dxfile.h"
#include "dxfile/dxfile_testing.h"
#include "platform/dxfile/model_file.h"
#include "platform/dxfile/skin_templates.h"
#include "win32/win32_testing.h"

namespace xfile_test {

template <class T> using Held = test_support::Held<T>;

class XFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dxfile_testing::Reset();
        win32_testing::ClearAddedResources();
        ASSERT_NO_FATAL_FAILURE(xfile_test::OpenModelFile(file_));
    }
    void TearDown() override {
        file_.Reset();
        dxfile_testing::Reset();
        win32_testing::ClearAddedResources();
    }

    // An enumerator over `bytes`, given to the program as its only resource, "MODEL" of
    // type "XFILE"; the result of CreateEnumObject.
    HRESULT Open(const std::string& bytes, Held<IDirectXFileEnumObject>* enumerator) {
        win32_testing::ClearAddedResources();
        win32_testing::AddResource("MODEL", "XFILE", bytes.data(), bytes.size());
        DXFILELOADRESOURCE resource{nullptr, "MODEL", "XFILE"};
        return file_->CreateEnumObject(&resource, DXFILELOAD_FROMRESOURCE, enumerator->Out());
    }

    Held<IDirectXFile> file_;
};

inline std::string Hex(const void* bytes, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (std::size_t i = 0; i < size; ++i) {
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

inline std::string NameOf(IDirectXFileObject* object) {
    DWORD size = 0;
    if (object->GetName(nullptr, &size) != DXFILE_OK) return "<GetName failed>";
    if (size == 0) return "";
    std::string name(size, '\0');
    if (object->GetName(name.data(), &size) != DXFILE_OK) return "<GetName failed>";
    name.resize(size - 1);
    return name;
}

// A member's bytes.
inline std::string MemberBytes(IDirectXFileData* data, const char* member) {
    DWORD size = 0;
    void* bytes = nullptr;
    if (data->GetData(member, &size, &bytes) != DXFILE_OK) return "<none>";
    return std::string(static_cast<const char*>(bytes), size);
}

template <class T>
T MemberValue(IDirectXFileData* data, const char* member, std::size_t index = 0) {
    const std::string bytes = MemberBytes(data, member);
    T value{};
    if (bytes.size() >= (index + 1) * sizeof(T)) {
        std::memcpy(&value, bytes.data() + index * sizeof(T), sizeof(T));
    }
    return value;
}

// A string member (a char pointer in the data).
inline std::string MemberString(IDirectXFileData* data, const char* member) {
    const char* text = MemberValue<const char*>(data, member);
    return text != nullptr ? text : "<null>";
}

inline bool IsType(IDirectXFileData* data, const GUID& type) {
    const GUID* actual = nullptr;
    return data->GetType(&actual) == DXFILE_OK && *actual == type;
}

// Everything under a data object, one line an object or reference, indented by depth:
// template id, name and data (strings given as their text), references as what they resolve to.
inline void DumpObject(IDirectXFileData* data, int depth, std::string* out) {
    const GUID* type = nullptr;
    data->GetType(&type);
    *out += std::string(std::size_t(depth) * 2, ' ') + Hex(type, sizeof(GUID)) + " [" +
            NameOf(data) + "] ";
    if (IsType(data, TID_D3DRMTextureFilename)) {
        *out += "\"" + MemberString(data, "filename") + "\"";
    } else if (IsType(data, DXFILEOBJ_SkinWeights)) {
        *out += "\"" + MemberString(data, "transformNodeName") + "\" ";
        const std::string rest = MemberBytes(data, nullptr).substr(sizeof(char*));
        *out += Hex(rest.data(), rest.size());
    } else {
        const std::string bytes = MemberBytes(data, nullptr);
        *out += Hex(bytes.data(), bytes.size());
    }
    *out += "\n";
    for (;;) {
        Held<IDirectXFileObject> child;
        if (data->GetNextObject(child.Out()) != DXFILE_OK) break;
        Held<IDirectXFileData> childData;
        Held<IDirectXFileDataReference> reference;
        if (child->QueryInterface(IID_IDirectXFileData,
                                  reinterpret_cast<LPVOID*>(childData.Out())) == S_OK) {
            DumpObject(childData.Get(), depth + 1, out);
        } else if (child->QueryInterface(IID_IDirectXFileDataReference,
                                         reinterpret_cast<LPVOID*>(reference.Out())) == S_OK) {
            Held<IDirectXFileData> target;
            const HRESULT resolved = reference->Resolve(target.Out());
            *out += std::string(std::size_t(depth + 1) * 2, ' ') + "{" + NameOf(reference.Get()) +
                    "} -> " + (resolved == DXFILE_OK ? "[" + NameOf(target.Get()) + "]" : "none") +
                    "\n";
        } else {
            *out += "<unknown child>\n";
        }
    }
}

// The dump of every top-level object, then the enumeration's last result.
inline std::string Dump(IDirectXFileEnumObject* enumerator) {
    std::string out;
    for (;;) {
        Held<IDirectXFileData> data;
        const HRESULT result = enumerator->GetNextDataObject(data.Out());
        if (result != DXFILE_OK) {
            out += "end " + Hex(&result, sizeof result) + "\n";
            return out;
        }
        DumpObject(data.Get(), 0, &out);
    }
}

} // namespace xfile_test

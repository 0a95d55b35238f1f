// A file object with the templates a model loader registers: the standard ones and the
// skinning ones.
#pragma once

#include <gtest/gtest.h>

#include "dxfile/dxfile.h"
#include "platform/dxfile/skin_templates.h"
#include "support/com_held.h"

namespace xfile_test {

// Creates the file object into `file` and registers the templates. Call it within
// ASSERT_NO_FATAL_FAILURE.
inline void OpenModelFile(test_support::Held<IDirectXFile>& file) {
    ASSERT_EQ(CoCreateInstance(CLSID_CDirectXFile, nullptr, CLSCTX_ALL, IID_IDirectXFile,
                               reinterpret_cast<LPVOID*>(file.Out())),
              S_OK);
    ASSERT_EQ(file->RegisterTemplates(const_cast<unsigned char*>(D3DRM_XTEMPLATES),
                                      D3DRM_XTEMPLATE_BYTES),
              DXFILE_OK);
    ASSERT_EQ(file->RegisterTemplates(const_cast<char*>(kSkinTemplates), sizeof kSkinTemplates - 1),
              DXFILE_OK);
}

} // namespace xfile_test

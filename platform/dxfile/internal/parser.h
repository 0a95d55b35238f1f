// Parsing of an X-file body, either form: template declarations and data objects.
#pragma once

#include <memory>

#include "document.h"
#include "file_body.h"
#include "templates.h"

namespace dxfile_internal {

// Adds the templates of a body that holds templates only. On any error, and when the body
// holds a data object (DXFILEERR_PARSEERROR), *templates is left as it was.
HRESULT ParseTemplateBody(const FileBody& body, TemplateSet* templates);

// The data objects of a file, read with `templates` and those the file declares. A damaged
// object ends the document with its error after the objects before it.
std::shared_ptr<Document> ParseDocumentBody(const FileBody& body, TemplateSet templates);

} // namespace dxfile_internal

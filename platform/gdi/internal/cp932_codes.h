// The character codes of the A functions as Unicode code points.
#pragma once

#include "gdi/gdi.h"

namespace gdi_internal {

// The code point of a CP932 code (a byte, or lead << 8 | trail); 0, the default glyph, for
// control characters (below 0x20, 0x7F and U+0080-U+009F), codes CP932 does not map and
// codes above 0xFFFF.
char32_t CodePointOfCode(UINT code);

} // namespace gdi_internal

#pragma once

#include <cstdint>
#include <vector>

#include "core/metafile/metafile_writer.h"

namespace pirukado {

// The placeable Windows metafile (.wmf) of a recorded picture, 96 units per inch. The format
// has 16-bit coordinates: a picture or a coordinate beyond -32768..32767 throws Error rather
// than wrap. Bézier chains are flattened into polylines and a Bézier region becomes a
// polygon drawn with a null pen.
std::vector<std::uint8_t> EncodePlaceableWmf(const MetaPicture& picture);

}  // namespace pirukado

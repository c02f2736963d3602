#pragma once

#include <cstdint>
#include <vector>

#include "core/metafile/metafile_writer.h"

namespace pirukado {

// The enhanced metafile (.emf) of a recorded picture: the picture is width x height device
// pixels at 96 dpi, and every operation becomes one drawing record (a Bézier region: a
// path of the chain, filled). Points use the 16-bit record forms when they fit.
std::vector<std::uint8_t> EncodeEmf(const MetaPicture& picture);

}  // namespace pirukado

#pragma once

#include <string>

#include "core/metafile/metafile_writer.h"

namespace pirukado {

// An SVG document of a recorded picture, for programs that paste SVG but not metafiles.
// One SVG unit is one device pixel; lines keep their widths with round ends and joins. SVG
// has no flood fill, so recorded flood fills are left out.
std::string RenderSvg(const MetaPicture& picture);

}  // namespace pirukado

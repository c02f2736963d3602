#pragma once

#include <string>
#include <string_view>

#include "core/metafile/metafile_writer.h"

namespace pirukado {

// An SVG document of a recorded picture, for programs that paste SVG but not metafiles.
// One SVG unit is one device pixel; lines keep their widths with round ends and joins. SVG
// has no flood fill, so recorded flood fills are left out.
std::string RenderSvg(const MetaPicture& picture);

// The group every element below goes in. Device coordinates name pixels; shifting by half a
// pixel puts a 1-unit line on the pixels a raster canvas would draw.
inline constexpr std::string_view kSvgGroupStart =
    "<g transform=\"translate(0.5 0.5)\" stroke-linecap=\"round\" stroke-linejoin=\"round\" "
    "fill-rule=\"evenodd\">\n";

// The SVG element of one operation, with `extra` (attributes, each led by a space) before its
// end; empty for a flood fill, which SVG cannot express.
std::string SvgElement(const MetaOp& op, std::string_view extra = {});

}  // namespace pirukado

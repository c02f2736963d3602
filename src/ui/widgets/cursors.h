#pragma once

#include <QCursor>
#include <cstdint>

namespace pirukado {

// The program's own cursors 1 (picker), 2 (fill) and 3 (point edit): 32 x 32 monochrome
// pictures whose hot spot is the bottom-left pixel (0, 31).
QCursor ProgramCursor(int number);

// The cursor of the picture control for a tool: the arrow for the line, Bezier and dot
// tools, the program's cursors for picker, fill and point edit, a cross for the
// rectangle-like tools.
QCursor CursorForTool(std::uint8_t tool);

}  // namespace pirukado

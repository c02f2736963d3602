#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>

namespace pirukado {

// What the window shows of each drawing tool comes from one table (tool_buttons.cpp), read
// through these.

// The picture on a tool button, drawn for the tool's code.
QIcon ToolIcon(std::uint8_t tool);

// The object name of a tool's button, after the tool ("penToolButton").
QString ToolButtonName(std::uint8_t tool);

// The cursor over the picture: the arrow, a cross, or one of the program's own.
enum class ToolCursor { Arrow, Cross, Picker, Fill, PointEdit };
ToolCursor CursorKindOf(std::uint8_t tool);

// The name of the step a stroke of the tool records, translated.
QString ToolStepName(std::uint8_t tool);

// What the tool does with the mouse, translated, for the status line; empty for a code
// without a tool.
QString ToolExpectsText(std::uint8_t tool);

// The key that chooses the tool ("1" for the pen), as QKeySequence reads it; empty for a
// code without a tool.
QString ToolKey(std::uint8_t tool);

// Whether the tool's shapes take the background swatch's colour inside.
bool FillsWithBackground(std::uint8_t tool);

}  // namespace pirukado

#pragma once

#include <QIcon>
#include <QString>
#include <cstdint>

namespace pirukado {

// The picture on a tool button, drawn for the tool's code.
QIcon ToolIcon(std::uint8_t tool);

// The object name of a tool's button, after the tool ("penToolButton").
QString ToolButtonName(std::uint8_t tool);

}  // namespace pirukado

#pragma once

#include <QIcon>
#include <cstdint>

namespace pirukado {

// The picture on a tool button, drawn for the tool's code.
QIcon ToolIcon(std::uint8_t tool);

}  // namespace pirukado

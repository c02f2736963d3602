#pragma once

#include <QString>
#include <cstdint>

namespace pirukado {

// The drawing modes' shown names and tool hints from the core's mode table, in the
// interface's language (translation context "DrawMode").
QString ModeNameText(std::uint8_t code);  // empty for codes without a shown name
QString ToolHintText(std::uint8_t code);  // empty for codes without a tool button
// The mode label's text for an empty cell.
QString NoModeText();

}  // namespace pirukado

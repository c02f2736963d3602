/*
 * Looks a mode code up in the core's table and passes its text through Qt's translator, giving an
 * empty string for a code without one.
 */
#include "ui/mode_text.h"

#include <QCoreApplication>
#include <string>

#include "core/score/score.h"

namespace pirukado {

namespace {

QString Translated(std::string_view text) {
  if (text.empty()) return {};
  // translate() takes a null-terminated string, which a string_view does not promise.
  const std::string source(text);
  return QCoreApplication::translate("DrawMode", source.c_str());
}

}  // namespace

QString ModeNameText(std::uint8_t code) {
  const auto name = ModeShownName(code);
  return name ? Translated(*name) : QString();
}

QString ToolHintText(std::uint8_t code) {
  const ModeInfo* info = FindModeInfo(code);
  return info ? Translated(info->toolHint) : QString();
}

QString NoModeText() {
  return QCoreApplication::translate("DrawMode", "None");
}

}  // namespace pirukado

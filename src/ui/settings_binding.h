#pragma once

#include "ui/settings_model.h"

class QAbstractButton;
class QAction;
class QComboBox;

namespace pirukado {

class ColorShape;
class RadioGroup;
class SpinEdit;

// A control bound to a setting shows the setting's value from now on, and what the user does
// with it sets the setting. Nothing reads a control to learn a setting: it reads the model.
void BindCheck(SettingsModel& settings, Setting setting, QAbstractButton* check);
void BindCheck(SettingsModel& settings, Setting setting, QAction* item);
// A list or a row of radio buttons: item i stands for the value first + i.
void BindChoice(SettingsModel& settings, Setting setting, QComboBox* list, int first = 0);
void BindChoice(SettingsModel& settings, Setting setting, RadioGroup* group, int first = 0);
void BindColour(SettingsModel& settings, Setting setting, ColorShape* swatch);
void BindNumber(SettingsModel& settings, Setting setting, SpinEdit* box);

}  // namespace pirukado

/*
 * Ties a control to one setting in both directions: the model's value is shown in the control at
 * once and after each change, and the control's own signal writes back through SettingsModel::Set.
 * The circle ends because Set emits nothing when the normalised value equals the one held. Each
 * bind function calls Follow before it connects the control's signal, so the first showing does
 * not write to the model.
 */
#include "ui/settings_binding.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>

#include "ui/widgets/color_shape.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/spin_edit.h"

namespace pirukado {

namespace {

// Calls show(value) now and whenever the setting changes, for as long as `control` lives.
template <typename Show>
void Follow(SettingsModel& settings, Setting setting, QObject* control, Show show) {
  show(settings.Value(setting));
  // With the control as context object, Qt drops this connection when the control is destroyed, so
  // the pointer captured in show is not used afterwards.
  QObject::connect(&settings, &SettingsModel::changed, control,
                   [&settings, setting, show](Setting changed) {
                     if (changed == setting) show(settings.Value(setting));
                   });
}

}  // namespace

void BindCheck(SettingsModel& settings, Setting setting, QAbstractButton* check) {
  check->setCheckable(true);
  Follow(settings, setting, check, [check](const QVariant& v) { check->setChecked(v.toBool()); });
  QObject::connect(check, &QAbstractButton::toggled, &settings,
                   [&settings, setting](bool on) { settings.Set(setting, on); });
}

void BindCheck(SettingsModel& settings, Setting setting, QAction* item) {
  item->setCheckable(true);
  Follow(settings, setting, item, [item](const QVariant& v) { item->setChecked(v.toBool()); });
  QObject::connect(item, &QAction::toggled, &settings,
                   [&settings, setting](bool on) { settings.Set(setting, on); });
}

void BindChoice(SettingsModel& settings, Setting setting, QComboBox* list, int first) {
  Follow(settings, setting, list,
         [list, first](const QVariant& v) { list->setCurrentIndex(v.toInt() - first); });
  QObject::connect(list, &QComboBox::currentIndexChanged, &settings,
                   [&settings, setting, first](int index) {
                     // Qt reports -1 when the list has no current item, as after clear(), and that
                     // must not be stored. With first = 1, row 2 is stored as 3 and shown again as
                     // row 2.
                     if (index >= 0) settings.Set(setting, index + first);
                   });
}

void BindChoice(SettingsModel& settings, Setting setting, RadioGroup* group, int first) {
  Follow(settings, setting, group,
         [group, first](const QVariant& v) { group->SetItemIndex(v.toInt() - first); });
  QObject::connect(group, &RadioGroup::clicked, &settings, [&settings, setting, first](int index) {
    settings.Set(setting, index + first);
  });
}

void BindColour(SettingsModel& settings, Setting setting, ColorShape* swatch) {
  Follow(settings, setting, swatch,
         [swatch](const QVariant& v) { swatch->SetColor(Color(v.toULongLong())); });
  // The colour crosses the QVariant as qulonglong, the form Normalised keeps and toULongLong()
  // reads back.
  QObject::connect(swatch, &ColorShape::colorChanged, &settings,
                   [&settings, setting](Color c) { settings.Set(setting, qulonglong(c)); });
}

// The box is set only when it holds another number, so that a number being typed is left
// as the user types it.
void BindNumber(SettingsModel& settings, Setting setting, SpinEdit* box) {
  Follow(settings, setting, box, [box](const QVariant& v) {
    // A blank box is filled whatever Value() returns, so it does not stay empty beside a setting
    // that has a number.
    if (box->Value() != v.toInt() || box->IsBlank()) box->SetValue(v.toInt());
  });
  QObject::connect(box, &SpinEdit::valueChanged, &settings,
                   [&settings, setting](int value) { settings.Set(setting, value); });
}

}  // namespace pirukado

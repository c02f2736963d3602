#include "ui/dialogs/dialog_questions.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "ui/dialogs/new_background_dialog.h"
#include "ui/widgets/color_shape.h"

namespace pirukado {

namespace {

QString FilterText(const std::vector<FileType>& types) {
  QStringList parts;
  for (const FileType& t : types) {
    QString patterns = t.patterns;
    patterns.replace(';', ' ');
    parts << t.name + " (" + patterns + ")";
  }
  return parts.join(";;");
}

// The program's name heads every box it asks with.
QString Title() {
  return QString::fromUtf8("ピルカド絵描きうた");
}

}  // namespace

std::optional<Color> DialogQuestions::ChooseColor(QWidget* parent, std::optional<Color> preset) {
  if (preset) {
    lastColor_ = *preset;
  }
  const QColor start(RedOf(lastColor_), GreenOf(lastColor_), BlueOf(lastColor_));
  const QColor chosen = QColorDialog::getColor(start, parent);
  if (!chosen.isValid()) {
    return std::nullopt;
  }
  lastColor_ =
      RGB(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
  return lastColor_;
}

void DialogQuestions::ShowMessage(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, Title(), text, QMessageBox::Ok);
}

void DialogQuestions::ShowError(QWidget* parent, const QString& text) {
  QMessageBox::critical(parent, Title(), text, QMessageBox::Ok);
}

bool DialogQuestions::Confirm(QWidget* parent, const QString& text) {
  return QMessageBox::question(parent, Title(), text, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

SaveChoice DialogQuestions::AskSaveChanges(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, Title(), text,
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
  box.button(QMessageBox::Save)
      ->setText(QCoreApplication::translate("DialogQuestions", "保存する"));
  box.button(QMessageBox::Discard)
      ->setText(QCoreApplication::translate("DialogQuestions", "保存しない"));
  box.button(QMessageBox::Cancel)
      ->setText(QCoreApplication::translate("DialogQuestions", "キャンセル"));
  box.setDefaultButton(QMessageBox::Save);
  box.setEscapeButton(QMessageBox::Cancel);
  switch (box.exec()) {
    case QMessageBox::Save:
      return SaveChoice::Save;
    case QMessageBox::Discard:
      return SaveChoice::Discard;
    default:
      return SaveChoice::Cancel;
  }
}

std::optional<SaveFileAnswer> DialogQuestions::AskSaveFile(QWidget* parent,
                                                           const SaveFileRequest& request) {
  QFileDialog dialog(parent, request.title, request.directory, FilterText(request.types));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  const QStringList filters = dialog.nameFilters();
  // A name typed without an extension gets the chosen type's own, as users expect: "pic"
  // saved as BMP becomes pic.bmp, not pic.gif.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    const qsizetype i = filters.indexOf(filter);
    if (i < 0 || std::size_t(i) >= request.types.size()) return;
    const QString first = request.types[std::size_t(i)].patterns.section(';', 0, 0).trimmed();
    if (first.startsWith("*.") && first.indexOf('*', 1) < 0) dialog.setDefaultSuffix(first.mid(2));
  });
  if (request.preselectedType >= 0 && request.preselectedType < filters.size()) {
    dialog.selectNameFilter(filters[request.preselectedType]);
  }
  if (!request.fileName.isEmpty()) {
    dialog.selectFile(request.fileName);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return SaveFileAnswer{dialog.selectedFiles().first(),
                        int(filters.indexOf(dialog.selectedNameFilter()))};
}

std::optional<QString> DialogQuestions::AskOpenFile(QWidget* parent,
                                                    const OpenFileRequest& request) {
  QFileDialog dialog(parent, request.title, request.directory, FilterText(request.types));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return dialog.selectedFiles().first();
}

// The dialog belongs to the window that asks, created at its first use and kept, so its
// swatch and percentage carry over from one use to the next.
std::optional<SizeAndColorValues> DialogQuestions::AskSizeAndColor(
    QWidget* parent, SizeAndColorUse use, const SizeAndColorValues& preset) {
  QWidget* owner = parent ? parent->window() : nullptr;
  auto* dialog = owner ? owner->findChild<NewBackgroundDialog*>("newBackgroundDialog") : nullptr;
  std::unique_ptr<NewBackgroundDialog> ownerless;
  if (!dialog) {
    dialog = new NewBackgroundDialog(owner);
    if (!owner) {
      ownerless.reset(dialog);
    }
    dialog->SetSwatchColor(swatch_);
  }
  std::optional<SizeAndColorValues> answer = dialog->Ask(use, preset);
  swatch_ = dialog->SwatchColor();
  return answer;
}

}  // namespace pirukado

/*
 * Puts the program's questions to the user in modal dialogs and hands the answers back as plain
 * values, with an empty optional when the user cancels. Message boxes are built by MakeMessageBox
 * and file dialogs are set up by PrepareFileDialog, so title, width and language are settled in
 * one place. Between questions the object remembers two colours, lastColor_ for the colour dialog
 * and swatch_ for the size and colour dialog. The calls block in a nested event loop until
 * answered, and belong on the GUI thread.
 */
#include "ui/dialogs/dialog_questions.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <memory>

#include "ui/dialogs/line_art_dialog.h"
#include "ui/dialogs/new_background_dialog.h"
#include "ui/dialogs/song_settings_dialog.h"
#include "ui/dialogs/video_options_dialog.h"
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

// Qt's file list writes sizes and dates the system's way, which may be in another
// language than the interface; this writes them the interface's way.
class FileListInInterfaceLanguage : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role == Qt::DisplayRole && files != nullptr &&
        (index.column() == kSizeColumn || index.column() == kModifiedColumn)) {
      // The view hands in an index of this proxy; the file model understands only its own, so it
      // is mapped first.
      const QFileInfo info = files->fileInfo(mapToSource(index));
      if (index.column() == kModifiedColumn) {
        return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
      }
      // Folders have no size to write and fall through to the model's own text.
      if (info.isFile()) return QLocale().formattedDataSize(info.size());
    }
    return QIdentityProxyModel::data(index, role);
  }

 private:
  // QFileSystemModel's columns: name, size, type, date modified.
  static constexpr int kSizeColumn = 1;
  static constexpr int kModifiedColumn = 3;
};

// Our file dialogs: Qt's own, so that they speak the interface's language throughout.
void PrepareFileDialog(QFileDialog& dialog) {
  // Set before anything else, as Qt asks for this option ahead of other properties. A native
  // dialog would ignore the proxy model and would not have the layout into which AskSaveFile puts
  // its extra row.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setProxyModel(new FileListInInterfaceLanguage(&dialog));
}

// The program's name heads every box it asks with.
QString Title() {
  // A free function has no tr(), so the context is named by hand; the translation files must use
  // the same one.
  return QCoreApplication::translate("Program", "ピルカド絵描きうた");
}

}  // namespace

std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, QMessageBox::Icon icon,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons) {
  auto box = std::make_unique<QMessageBox>(icon, Title(), text, buttons, parent);
  // A short text would make the box narrower than its title, and the window manager cuts
  // the title off: an empty row as wide as the title, its buttons and a margin keeps it
  // whole.
  const int titleWidth = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                             .horizontalAdvance(box->windowTitle()) +
                         160;
  // Relies on QMessageBox laying itself out in a grid. With another layout the cast gives null and
  // the box just keeps its natural width.
  if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
    // rowCount() is the first row past the existing ones. The item spans all columns with height
    // 0, so it adds width but no content, and the grid takes ownership of it.
    grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  return box;
}

std::optional<Color> DialogQuestions::ChooseColor(QWidget* parent, std::optional<Color> preset) {
  // The preset is stored before the dialog opens, so it stays the next starting colour even if the
  // user cancels.
  if (preset) {
    lastColor_ = *preset;
  }
  const QColor start(RedOf(lastColor_), GreenOf(lastColor_), BlueOf(lastColor_));
  const QColor chosen = QColorDialog::getColor(start, parent);
  // getColor() reports a cancel as an invalid colour.
  if (!chosen.isValid()) {
    return std::nullopt;
  }
  lastColor_ =
      RGB(std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()));
  return lastColor_;
}

void DialogQuestions::ShowMessage(QWidget* parent, const QString& text) {
  // The temporary box lives to the end of the full statement, so it outlasts exec() and is then
  // destroyed.
  MakeMessageBox(parent, QMessageBox::Information, text, QMessageBox::Ok)->exec();
}

void DialogQuestions::ShowError(QWidget* parent, const QString& text, FailureWeight weight) {
  const QMessageBox::Icon icon =
      weight == FailureWeight::Refused ? QMessageBox::Warning : QMessageBox::Critical;
  MakeMessageBox(parent, icon, text, QMessageBox::Ok)->exec();
}

bool DialogQuestions::Confirm(QWidget* parent, const QString& text) {
  auto box =
      MakeMessageBox(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No);
  // With No as the default, a stray Enter does not confirm; any result other than Yes counts as a
  // refusal.
  box->setDefaultButton(QMessageBox::No);
  return box->exec() == QMessageBox::Yes;
}

SaveChoice DialogQuestions::AskSaveChanges(QWidget* parent, const QString& text) {
  const auto owned = MakeMessageBox(parent, QMessageBox::Warning, text,
                                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  QMessageBox& box = *owned;
  box.button(QMessageBox::Save)
      ->setText(QCoreApplication::translate("DialogQuestions", "保存する"));
  box.button(QMessageBox::Discard)
      ->setText(QCoreApplication::translate("DialogQuestions", "保存しない"));
  box.button(QMessageBox::Cancel)
      ->setText(QCoreApplication::translate("DialogQuestions", "キャンセル"));
  box.setDefaultButton(QMessageBox::Save);
  // Escape and the window's close button both give Cancel, so leaving the box unanswered never
  // discards the changes.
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
  PrepareFileDialog(dialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(request.defaultSuffix);
  // Qt lists the filters in the order FilterText wrote them, so a position in this list is also an
  // index into request.types.
  const QStringList filters = dialog.nameFilters();
  // A name typed without an extension gets the chosen type's own, as users expect: "pic"
  // saved as BMP becomes pic.bmp, not pic.gif.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
    const qsizetype i = filters.indexOf(filter);
    if (i < 0 || std::size_t(i) >= request.types.size()) return;
    // Only the type's first pattern counts: "*.jpg;*.jpeg" gives "*.jpg" and so the suffix "jpg".
    // A pattern with a second star, such as "*.*", names no extension and leaves the suffix as it
    // was.
    const QString first = request.types[std::size_t(i)].patterns.section(';', 0, 0).trimmed();
    if (first.startsWith("*.") && first.indexOf('*', 1) < 0) dialog.setDefaultSuffix(first.mid(2));
  });
  // The extra choice sits in a row of its own under the file types, and can be changed only
  // for the types it applies to.
  QComboBox* choiceBox = nullptr;
  if (!request.choices.isEmpty()) {
    choiceBox = new QComboBox(&dialog);
    choiceBox->setObjectName("saveChoiceBox");
    choiceBox->addItems(request.choices);
    // An index out of range is pulled to the nearest choice: with three choices, -1 selects 0 and
    // 7 selects 2. The list is not empty here, so the upper bound is at least 0.
    choiceBox->setCurrentIndex(
        std::clamp(request.preselectedChoice, 0, int(request.choices.size()) - 1));
    auto* label = new QLabel(request.choiceLabel, &dialog);
    label->setObjectName("saveChoiceLabel");
    label->setBuddy(choiceBox);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
      const int row = grid->rowCount();
      grid->addWidget(label, row, 0);
      // The label takes the first column and the box spans the rest, but at least one, since a
      // span of 0 is not valid.
      grid->addWidget(choiceBox, row, 1, 1, std::max(1, grid->columnCount() - 1));
    }
    // The captured references name locals and the caller's request, which stay alive while exec()
    // runs. choiceTypes holds indexes into request.types.
    auto follow = [&request, &filters, choiceBox, label](const QString& filter) {
      const int type = int(filters.indexOf(filter));
      const bool applies = std::find(request.choiceTypes.begin(), request.choiceTypes.end(),
                                     type) != request.choiceTypes.end();
      choiceBox->setEnabled(applies);
      label->setEnabled(applies);
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, follow);
  }
  // Selecting a filter from code does not emit filterSelected, so it is emitted by hand. That must
  // come after both connections: it sets the suffix and enables or disables the extra choice for
  // the starting type.
  if (request.preselectedType >= 0 && request.preselectedType < filters.size()) {
    dialog.selectNameFilter(filters[request.preselectedType]);
    emit dialog.filterSelected(filters[request.preselectedType]);
  }
  if (!request.fileName.isEmpty()) {
    dialog.selectFile(request.fileName);
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  // The type is answered as its index in request.types, and the choice is 0 when none was offered.
  return SaveFileAnswer{dialog.selectedFiles().first(),
                        int(filters.indexOf(dialog.selectedNameFilter())),
                        choiceBox != nullptr ? choiceBox->currentIndex() : 0};
}

std::optional<QString> DialogQuestions::AskOpenFile(QWidget* parent,
                                                    const OpenFileRequest& request) {
  QFileDialog dialog(parent, request.title, request.directory, FilterText(request.types));
  PrepareFileDialog(dialog);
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
  // The search starts at the top-level window, so all widgets of one window share one dialog,
  // found by its object name.
  QWidget* owner = parent ? parent->window() : nullptr;
  auto* dialog = owner ? owner->findChild<NewBackgroundDialog*>("newBackgroundDialog") : nullptr;
  std::unique_ptr<NewBackgroundDialog> ownerless;
  if (!dialog) {
    dialog = new NewBackgroundDialog(owner);
    // Without a window nothing would delete the dialog, so the unique_ptr does so on return;
    // otherwise the window owns it.
    if (!owner) {
      ownerless.reset(dialog);
    }
    // Only a new dialog is given the remembered swatch; an existing one still has its own. Reading
    // it back after Ask, even after a cancel, lets the next window's dialog start with the same
    // colour.
    dialog->SetSwatchColor(swatch_);
  }
  std::optional<SizeAndColorValues> answer = dialog->Ask(use, preset);
  swatch_ = dialog->SwatchColor();
  return answer;
}

std::optional<SongSettingsValues> DialogQuestions::AskSongSettings(
    QWidget* parent, const SongSettingsValues& preset) {
  return AskSongSettingsInDialog(parent, preset);
}

std::optional<VideoOptions> DialogQuestions::AskVideoOptions(QWidget* parent,
                                                             const VideoOptions& preset) {
  VideoOptionsDialog dialog(parent ? parent->window() : nullptr);
  return dialog.Ask(preset);
}

std::optional<LineArtImport> DialogQuestions::AskLineArtImport(QWidget* parent,
                                                               LineArtSource source) {
  // The source was passed by value, so its drawing and scan can be moved into the dialog. Result()
  // is read only after OK, which is enabled only for a valid import.
  LineArtDialog dialog(parent ? parent->window() : nullptr, source.name, std::move(source.drawing),
                       std::move(source.scan), source.background);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Result();
}

std::optional<BeatValues> DialogQuestions::AskBeat(QWidget* parent, const BeatValues& preset) {
  return AskBeatInDialog(parent, preset);
}

}  // namespace pirukado

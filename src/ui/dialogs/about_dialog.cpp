/*
 * Builds a box of selectable text labels above a Close button, filled once in the constructor. The
 * library lines and the settings path come from static methods, so they can be had without opening
 * a dialog.
 */
#include "ui/dialogs/about_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>
#include <QtGlobal>

#include "core/common/library_versions.h"

namespace pirukado {

namespace {

QLabel* TextLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  // The version, the libraries and the settings path are often copied into a bug report.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return label;
}

}  // namespace

QStringList AboutDialog::LibraryLines() {
  QStringList lines;
  // qVersion() reports the Qt library loaded at run time, which can differ from the one compiled
  // against.
  lines << QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion()));
  for (const LibraryVersion& library : CoreLibraryVersions()) {
    // Passing both values to one arg() call fills them in a single pass, so a percent sign in a
    // name is not taken for a placeholder.
    lines << QStringLiteral("%1 %2").arg(QString::fromStdString(library.name),
                                         QString::fromStdString(library.version));
  }
  return lines;
}

QString AboutDialog::SettingsFile() {
  // A default QSettings takes its place from the application's organization and name, so those
  // must be set before this is called.
  return QSettings().fileName();
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("aboutDialog");
  setWindowTitle(tr("バージョン情報"));
  auto* layout = new QVBoxLayout(this);
  layout->setSpacing(10);

  auto* name =
      TextLabel(this, "versionLabel",
                tr("ピルカド絵描きうた バージョン %1").arg(QStringLiteral(PIRUKADO_VERSION)));
  // Enlarges the label's own font, so the heading keeps the family and follows the user's size: 10
  // pt becomes 12 pt.
  QFont bold = name->font();
  bold.setBold(true);
  bold.setPointSizeF(bold.pointSizeF() * 1.2);
  name->setFont(bold);
  layout->addWidget(name);

  layout->addWidget(
      TextLabel(this, "licenceLabel",
                tr("このプログラムはフリーソフトウェアです。GNU 一般公衆利用許諾書 (GPL) "
                   "バージョン 3、またはそれ以降のバージョンの条件の下で、再配布や改変ができます。"
                   "法律が許す限り、保証は一切ありません。")));

  layout->addWidget(TextLabel(this, "librariesLabel",
                              tr("使っているライブラリ:\n%1").arg(LibraryLines().join('\n'))));

  layout->addWidget(
      TextLabel(this, "settingsLabel", tr("設定の保存場所:\n%1").arg(SettingsFile())));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->setObjectName("aboutButtons");
  buttons->button(QDialogButtonBox::Close)->setText(tr("閉じる"));
  // Close has the reject role in a QDialogButtonBox, so pressing it emits rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  setMinimumWidth(440);
}

}  // namespace pirukado

// The metafile export to the clipboard and its two options.
#include <QAction>
#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "core/common/error.h"
#include "core/metafile/vector_renderer.h"
#include "ui/dialogs/questions.h"
#include "ui/main_window/main_window.h"

namespace pirukado {

void TForm1::PrepareMetafileCommands() {
  // All three menu items work; nothing to switch off.
}

MetafileOptions TForm1::CurrentMetafileOptions() const {
  MetafileOptions options;
  options.floodFills = N14->isChecked();
  if (N15->isChecked()) {
    options.backgroundFill = questions_.NewFormSwatch();
  }
  return options;
}

void TForm1::T1Click() {
  Run([&] {
    if (qGuiApp == nullptr) {
      throw Error::File(ErrorKind::NoClipboard, "");
    }
    const MetafileClipboardData data = ExportMetafileForClipboard(doc_, CurrentMetafileOptions());
    const QByteArray emf(reinterpret_cast<const char*>(data.emf.data()),
                         qsizetype(data.emf.size()));
    // Office programs here take the enhanced metafile under either name; drawing programs
    // that read no metafiles take the SVG of the same drawing.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("image/emf"), emf);
    mime->setData(QStringLiteral("image/x-emf"), emf);
    mime->setData(QStringLiteral("image/svg+xml"), QByteArray::fromStdString(data.svg));
    QGuiApplication::clipboard()->setMimeData(mime);
  });
}

// The check mark is the option: the export reads it when it runs.
void TForm1::N14Click() {}
void TForm1::N15Click() {}

}  // namespace pirukado

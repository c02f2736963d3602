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

void MainWindow::ConnectMetafileCommands() {
  ConnectCommand(nullptr, metafileToClipboardAction_, &MainWindow::ExportMetafileToClipboard);
}

MetafileOptions MainWindow::CurrentMetafileOptions() const {
  return MetafileOptionsOf(settings_, questions_.SizeAndColorSwatch());
}

void MainWindow::ExportMetafileToClipboard() {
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

}  // namespace pirukado

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>

#include "ui/main_window/main_window.h"

namespace pirukado {

bool MainWindow::WorkWhileWindowRuns(const QString& title, const QString& text,
                                     const QString& dialogName,
                                     const std::function<void(const WorkProgress&)>& work) {
  auto stop = std::make_shared<std::atomic<bool>>(false);
  auto permille = std::make_shared<std::atomic<int>>(0);
  std::future<void> working = std::async(std::launch::async, [&work, stop, permille] {
    work([stop, permille](double done) {
      permille->store(int(std::clamp(done, 0.0, 1.0) * 1000));
      return !stop->load();
    });
  });

  // Long work takes a while: the window goes on painting and answering, and a dialog shows
  // how far it has come, with Cancel. Short work is done before the dialog would show.
  QProgressDialog dialog(text, tr("キャンセル"), 0, 1000, this);
  dialog.setObjectName(dialogName);
  dialog.setWindowTitle(title);
  dialog.setWindowModality(Qt::WindowModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(300);
  dialog.setValue(0);
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  bool cancelled = false;
  auto finished = [&] {
    return working.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  auto check = [&] {
    if (!cancelled && dialog.wasCanceled()) {
      // The worker stops within a few megabytes; the window keeps running until it has.
      cancelled = true;
      stop->store(true);
      dialog.hide();
    }
    if (!cancelled) dialog.setValue(permille->load());
    if (finished()) loop.quit();
  };
  connect(&poll, &QTimer::timeout, &loop, check);
  connect(&dialog, &QProgressDialog::canceled, &loop, check);
  poll.start();
  loop.exec();
  poll.stop();
  if (dialog.isVisible() || cancelled) {
    // The keys go back to the grid, as before the dialog came up.
    dialog.hide();
    activateWindow();
    FocusGrid();
  }
  if (cancelled) {
    // What was done, or a failure after Cancel, is dropped: nothing changes.
    try {
      working.get();
    } catch (const std::exception&) {
    }
    return false;
  }
  working.get();
  return true;
}

}  // namespace pirukado

#pragma once

#include <QMainWindow>

#include "score/document.h"

namespace pirukado {

// The main window. Owns the document for the whole run.
class TForm1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);

  Document& doc() { return doc_; }

 private:
  Document doc_;
};

}  // namespace pirukado

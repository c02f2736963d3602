// Saving the work (animated GIF, BMP, JPEG, metafile) and copying the shown picture.
#include <QAction>
#include <QPushButton>

#include "shell/main_window.h"

namespace pirukado {

// Not built yet: the controls stay disabled so that nothing offers what does not work.
void TForm1::PrepareSaveCommands() {
  for (QPushButton* button : {BitBtn3, BitBtn14}) {
    button->setEnabled(false);
  }
  for (QAction* action : {SaveFile1, ImageCopy1}) {
    action->setEnabled(false);
  }
}

void TForm1::BitBtn3Click() {}
void TForm1::BitBtn14Click() {}

}  // namespace pirukado

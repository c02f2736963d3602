// The metafile export to the clipboard and its two options.
#include <QAction>

#include "shell/main_window.h"

namespace pirukado {

// Not built yet: the menu items stay disabled so that nothing offers what does not work.
void TForm1::PrepareMetafileCommands() {
  for (QAction* action : {T1, N14, N15}) {
    action->setEnabled(false);
  }
}

void TForm1::T1Click() {}
void TForm1::N14Click() {}
void TForm1::N15Click() {}

}  // namespace pirukado

// Picture sources (new, file, clipboard), the mask with its contour filter and undo, and
// the test playback window.
#include <QAction>
#include <QPushButton>

#include "shell/main_window.h"

namespace pirukado {

// Not built yet: the controls stay disabled so that nothing offers what does not work.
void TForm1::PreparePictureCommands() {
  for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn5, BitBtn9, BitBtn12, BitBtn13, Button6}) {
    button->setEnabled(false);
  }
  for (QAction* action : {New1, OpenPicture1, ImagePast1, OpneMask1, MaskPast1, OpenIcon2, Undo1,
                          R1, G2, TestView1}) {
    action->setEnabled(false);
  }
}

void TForm1::BitBtn1Click() {}
void TForm1::BitBtn2Click() {}
void TForm1::BitBtn5Click() {}
void TForm1::BitBtn9Click() {}
void TForm1::BitBtn12Click() {}
void TForm1::BitBtn13Click() {}
void TForm1::Undo1Click() {}
void TForm1::R1Click() {}
void TForm1::G2Click() {}
void TForm1::Button6Click() {}

}  // namespace pirukado

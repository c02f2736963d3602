// Score files, the score clipboard and deletion, geometric transforms and the adjustments
// of recorded actions.
#include <QAction>
#include <QPushButton>

#include "shell/color_shape.h"
#include "shell/main_window.h"
#include "shell/spin_edit.h"

namespace pirukado {

// Not built yet: the controls stay disabled so that nothing offers what does not work.
// The grid's row drags and double clicks are reported but change nothing yet.
void TForm1::PrepareScoreCommands() {
  for (QPushButton* button : {BitBtn8, BitBtn11, BitBtn6, BitBtn7, BitBtn10, BitBtn4, Button5,
                              Button1, Button2, Button3, Button7}) {
    button->setEnabled(false);
  }
  for (QAction* action : {OpenScore1, SaveScore1, ScoreCopy1, Score1, ScoreCut1, Score2,
                          ScoreAllDelete1, W1, M1, L1, R3, P1, R2}) {
    action->setEnabled(false);
  }
  for (QWidget* control : {static_cast<QWidget*>(SpinEdit3), static_cast<QWidget*>(SpinEdit4),
                           static_cast<QWidget*>(SpinEdit5), static_cast<QWidget*>(SpinEdit6),
                           static_cast<QWidget*>(Shape4), static_cast<QWidget*>(Shape3)}) {
    control->setEnabled(false);
  }
}

void TForm1::BitBtn8Click() {}
void TForm1::BitBtn11Click() {}
void TForm1::BitBtn6Click() {}
void TForm1::BitBtn7Click() {}
void TForm1::BitBtn10Click() {}
void TForm1::BitBtn4Click() {}
void TForm1::Button5Click() {}
void TForm1::W1Click() {}
void TForm1::M1Click() {}
void TForm1::L1Click() {}
void TForm1::R3Click() {}
void TForm1::P1Click() {}
void TForm1::R2Click() {}
void TForm1::Button1Click() {}
void TForm1::Button2Click() {}
void TForm1::Button3Click() {}
void TForm1::Button7Click() {}
void TForm1::DrawGrid1RowMoved(int, int) {}
void TForm1::DrawGrid1DblClick() {}
void TForm1::SpinEdit4Change() {}
void TForm1::Shape4MouseDown() {}
void TForm1::Shape3MouseDown() {}

}  // namespace pirukado

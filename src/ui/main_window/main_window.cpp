#include "ui/main_window/main_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>

#include "core/drawing/grid_cursor.h"
#include "core/render/still.h"
#include "qt/picture_io.h"
#include "ui/dialogs/questions.h"
#include "ui/error_text.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/cursors.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"
#include "ui/widgets/tool_icons.h"

namespace pirukado {

namespace {

QString Q(std::string_view text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr int kMaxZoom = 6;
constexpr int kMinZoom = 1;

std::optional<MouseButton> ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return MouseButton::Left;
    case Qt::RightButton:
      return MouseButton::Right;
    case Qt::MiddleButton:
      return MouseButton::Middle;
    default:
      return std::nullopt;
  }
}

QPushButton* CommandButton(const char* name, const char* caption, const char* hint) {
  auto* button = new QPushButton(QString::fromUtf8(caption));
  button->setObjectName(name);
  button->setToolTip(QString::fromUtf8(hint));
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

QCheckBox* CheckBox(const char* name, const char* caption, const char* hint, bool checked) {
  auto* box = new QCheckBox(QString::fromUtf8(caption));
  box->setObjectName(name);
  if (*hint) {
    box->setToolTip(QString::fromUtf8(hint));
  }
  box->setChecked(checked);
  return box;
}

QLabel* Label(const char* name, const char* text, const char* hint = "") {
  auto* label = new QLabel(QString::fromUtf8(text));
  if (*name) {
    label->setObjectName(name);
  }
  if (*hint) {
    label->setToolTip(QString::fromUtf8(hint));
  }
  return label;
}

// A sunken text field like the platform's static text.
QLabel* StaticText(const char* name, const char* text, const char* hint, int minWidth) {
  QLabel* label = Label(name, text, hint);
  label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  label->setMinimumWidth(minWidth);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QAction* MenuItem(QMenu* menu, const char* name, const char* caption, bool checkable = false,
                  bool checked = false) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(name);
  action->setCheckable(checkable);
  action->setChecked(checked);
  return action;
}

}  // namespace

TForm1::TForm1(Questions& questions, QWidget* parent) : QMainWindow(parent), questions_(questions) {
  setObjectName("Form1");
  setWindowTitle(QString::fromUtf8("ピルカド絵描きうた ver 1.53"));

  BuildMenus();

  auto* central = new QWidget(this);
  central->setObjectName("CentralPanel");
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->setSpacing(4);

  // Left and middle: the commands, the tools and the settings, scrolled as one.
  auto* panels = new QWidget;
  panels->setObjectName("ControlPanel");
  auto* panelsLayout = new QHBoxLayout(panels);
  panelsLayout->setContentsMargins(2, 2, 2, 2);
  panelsLayout->setSpacing(8);
  auto* leftColumn = new QVBoxLayout;
  leftColumn->setSpacing(6);
  leftColumn->addWidget(BuildCommandButtons());
  leftColumn->addWidget(BuildToolPanel());
  leftColumn->addStretch(1);
  auto* middleColumn = new QVBoxLayout;
  middleColumn->setSpacing(6);
  middleColumn->addWidget(BuildSettingsPanel());
  middleColumn->addWidget(BuildStatusPanel());
  middleColumn->addStretch(1);
  panelsLayout->addLayout(leftColumn);
  panelsLayout->addLayout(middleColumn);

  ScrollBox1 = new QScrollArea;
  ScrollBox1->setObjectName("ScrollBox1");
  ScrollBox1->setWidget(panels);
  ScrollBox1->setWidgetResizable(true);
  ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ScrollBox1->setFrameShape(QFrame::NoFrame);
  ScrollBox1->setMinimumWidth(panels->sizeHint().width() +
                              ScrollBox1->verticalScrollBar()->sizeHint().width() + 2);
  ScrollBox1->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

  // Right: the picture.
  Image1 = new PictureViewWidget;
  ScrollBox2 = new QScrollArea;
  ScrollBox2->setObjectName("ScrollBox2");
  ScrollBox2->setWidget(Image1);
  ScrollBox2->setWidgetResizable(false);
  ScrollBox2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  ScrollBox2->setBackgroundRole(QPalette::Dark);
  ScrollBox2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  top->addWidget(ScrollBox1);
  top->addWidget(ScrollBox2, 1);
  outer->addLayout(top, 1);

  // Bottom: progress and the score grid.
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setObjectName("ProgressBar1");
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->setTextVisible(false);
  ProgressBar1->setMaximumHeight(12);
  outer->addWidget(ProgressBar1);
  DrawGrid1 = new ScoreGridWidget(doc_.score);
  DrawGrid1->setObjectName("DrawGrid1");
  outer->addWidget(DrawGrid1);

  setCentralWidget(central);

  ConnectHandlers();
  PreparePictureCommands();
  PrepareSaveCommands();
  PrepareScoreCommands();
  PrepareViewCommands();
  PrepareMetafileCommands();

  FormCreate();
  // Room for the controls and a picture at zoom 3, within the screen's free area.
  QSize size(1240, 840);
  if (const QScreen* screen = this->screen()) {
    size = size.boundedTo(screen->availableGeometry().size() - QSize(16, 40));
  }
  resize(size);
  DrawGrid1->setFocus();
}

TForm1::~TForm1() = default;

void TForm1::BuildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QString::fromUtf8("ファイル(&F)"));
  file->setObjectName("File1");
  New1 = MenuItem(file, "New1", "新規作成(&N)");
  OpenPicture1 = MenuItem(file, "OpenPicture1", "画像を読みこむ(&O)");
  OpneMask1 = MenuItem(file, "OpneMask1", "マスク画像を読みこむ(&M)");
  OpenIcon2 = MenuItem(file, "OpenIcon2", "アイコン画像を読みこむ(&I)");
  file->addSeparator();
  SaveFile1 = MenuItem(file, "SaveFile1", "画像保存(&S)");
  T1 = MenuItem(file, "T1", "メタ形式でクリップボードへ(&T)");
  file->addSeparator();
  OpenScore1 = MenuItem(file, "OpenScore1", "スコアを読みこむ(&C)");
  SaveScore1 = MenuItem(file, "SaveScore1", "スコアを保存する(&A)");
  file->addSeparator();
  Exit1 = MenuItem(file, "Exit1", "終了(&X)");

  QMenu* edit = bar->addMenu(QString::fromUtf8("編集(&E)"));
  edit->setObjectName("Edit1");
  ScoreCopy1 = MenuItem(edit, "ScoreCopy1", "スコアのコピー(&C)");
  Score1 = MenuItem(edit, "Score1", "スコアの貼りつけ( &P)");
  ScoreCut1 = MenuItem(edit, "ScoreCut1", "スコアの切り取り(&T)");
  Score2 = MenuItem(edit, "Score2", "スコアの削除(&D)");
  edit->addSeparator();
  W1 = MenuItem(edit, "W1", "スコアの左右反転(&W)");
  M1 = MenuItem(edit, "M1", "スコアの上下反転(&M)");
  L1 = MenuItem(edit, "L1", "スコアの左回転(&L)");
  R3 = MenuItem(edit, "R3", "スコアの右回転(&R)");
  edit->addSeparator();
  ScoreAllDelete1 = MenuItem(edit, "ScoreAllDelete1", "スコアの全削除(&A)");
  edit->addSeparator();
  ImageCopy1 = MenuItem(edit, "ImageCopy1", "表示中のイメージコピー( &O)");
  ImagePast1 = MenuItem(edit, "ImagePast1", "クリップボードからイメージを作成(&I)");
  MaskPast1 = MenuItem(edit, "MaskPast1", "クリップボードからマスク画像を作成(&M)");
  edit->addSeparator();
  R1 = MenuItem(edit, "R1", "マスク画像の輪郭抽出(&R)");
  G2 = MenuItem(edit, "G2", "グレーで輪郭抽出(&G)", true, true);
  Undo1 = MenuItem(edit, "Undo1", "元に戻す(&U)");

  QMenu* view = bar->addMenu(QString::fromUtf8("表示(&V)"));
  view->setObjectName("View1");
  pen1 = MenuItem(view, "pen1", "ペンを表示する(&P)", true);
  Point1 = MenuItem(view, "Point1", "マウスポイントを表示する(&N)", true);
  Reverse1 = MenuItem(view, "Reverse1", "逆再生(&R)", true);
  Lerser1 = MenuItem(view, "Lerser1", "レーザー表示(&L)", true);
  MaskView1 = MenuItem(view, "MaskView1", "マスク表示(&M)", true);
  view->addSeparator();
  ZoomIn1 = MenuItem(view, "ZoomIn1", "拡大(&I)");
  ZoomOut1 = MenuItem(view, "ZoomOut1", "縮小(&O)");
  view->addSeparator();
  TestView1 = MenuItem(view, "TestView1", "テスト再生(&T)");

  QMenu* options = bar->addMenu(QString::fromUtf8("オプション(&O)"));
  options->setObjectName("Option1");
  G1 = MenuItem(options, "G1", "高速減色(&G)", true);
  S1 = MenuItem(options, "S1", "サイズ最適化(&S)", true, true);
  GIFT1 = MenuItem(options, "GIFT1", "透過GIF(&T)", true);
  SP1 = MenuItem(options, "SP1", "S最適化(&P)", true);
  A1 = MenuItem(options, "A1", "常に全スコア描画(&A)", true);
  options->addSeparator();
  R2 = MenuItem(options, "R2", "連続線をポリゴンにする(&R)");
  P1 = MenuItem(options, "P1", "ポイントの拡大縮小(&P)");
  options->addSeparator();
  N13 = options->addMenu(QString::fromUtf8("メタファイル"));
  N13->setObjectName("N13");
  N14 = MenuItem(N13, "N14", "塗りつぶしも行う", true);
  N15 = MenuItem(N13, "N15", "背景を塗りつぶす", true);
}

QWidget* TForm1::BuildCommandButtons() {
  auto* box = new QGroupBox(QString::fromUtf8("コマンド"));
  box->setObjectName("CommandPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setSpacing(4);
  BitBtn1 = CommandButton("BitBtn1", "新規作成", "無地のイメージを新規作成");
  BitBtn2 = CommandButton("BitBtn2", "画像読込", "イメージに画像読み込み");
  BitBtn5 = CommandButton("BitBtn5", "画像貼付け", "クリップボードから画像貼りつけ");
  BitBtn9 = CommandButton("BitBtn9", "マスク読込", "マスク画像読み込み");
  BitBtn12 = CommandButton("BitBtn12", "マスク貼付け", "クリップボードからマスク画像を貼りつけ");
  BitBtn13 = CommandButton("BitBtn13", "ペン画像", "ペンの画像を読み込みます");
  BitBtn3 = CommandButton("BitBtn3", "保存", "GIFファイル作成保存");
  BitBtn14 = CommandButton("BitBtn14", "画像コピー", "表示中の画像をクリップボードにコピーします");
  BitBtn8 = CommandButton("BitBtn8", "スコア読込", "保存したスコアを読み込みます");
  BitBtn11 = CommandButton("BitBtn11", "スコア保存", "スコアを保存します");
  BitBtn6 = CommandButton("BitBtn6", "コピー", "スコアコピー");
  BitBtn7 = CommandButton("BitBtn7", "貼りつけ", "スコア貼りつけ");
  BitBtn10 = CommandButton("BitBtn10", "カット", "スコアカット");
  BitBtn4 = CommandButton("BitBtn4", "削除", "スコア削除");
  QPushButton* order[] = {BitBtn1,  BitBtn2, BitBtn5,  BitBtn9, BitBtn12, BitBtn13, BitBtn3,
                          BitBtn14, BitBtn8, BitBtn11, BitBtn6, BitBtn7,  BitBtn10, BitBtn4};
  for (int i = 0; i < 14; ++i) {
    grid->addWidget(order[i], i / 2, i % 2);
  }
  return box;
}

QWidget* TForm1::BuildToolPanel() {
  auto* box = new QGroupBox(QString::fromUtf8("ツール"));
  box->setObjectName("ToolPanel");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->setSpacing(6);

  auto* tools = new QGridLayout;
  tools->setSpacing(2);
  toolGroup = new QButtonGroup(this);
  toolGroup->setExclusive(true);
  int placed = 0;
  for (const ModeInfo& mode : ModeTable()) {
    if (mode.toolButton.empty()) {
      continue;
    }
    auto* button = new QToolButton;
    button->setObjectName(Q(mode.toolButton));
    button->setToolTip(Q(mode.toolHint));
    button->setCheckable(true);
    button->setIcon(ToolIcon(mode.code));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(34, 34);
    button->setFocusPolicy(Qt::NoFocus);
    toolGroup->addButton(button, mode.code);
    toolButtons[mode.code] = button;
    tools->addWidget(button, placed / 6, placed % 6);
    ++placed;
  }
  toolButtons[ModeCode(DrawMode::Pen)]->setChecked(true);
  layout->addLayout(tools);

  auto* mask = new QHBoxLayout;
  mask->setSpacing(2);
  maskGroup = new QButtonGroup(this);
  maskGroup->setExclusive(true);
  SpeedButton2 = new QToolButton;
  SpeedButton2->setObjectName("SpeedButton2");
  SpeedButton2->setText(QString::fromUtf8("背景"));
  SpeedButton2->setToolTip(QString::fromUtf8("マスク画像を消します"));
  SpeedButton1 = new QToolButton;
  SpeedButton1->setObjectName("SpeedButton1");
  SpeedButton1->setText(QString::fromUtf8("マスク"));
  SpeedButton1->setToolTip(QString::fromUtf8("マスク画像を表示します"));
  for (QToolButton* b : {SpeedButton2, SpeedButton1}) {
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    maskGroup->addButton(b);
    mask->addWidget(b);
  }
  SpeedButton2->setChecked(true);
  SpeedButton1->setEnabled(false);
  layout->addLayout(mask);

  auto* colors = new QGridLayout;
  colors->setHorizontalSpacing(8);
  colors->setVerticalSpacing(2);
  Shape1 = new ColorShape("Shape1", kBlack);
  Shape1->setToolTip(QString::fromUtf8("描画色：クリックで色変更"));
  Shape2 = new ColorShape("Shape2", kWhite);
  Shape2->setToolTip(QString::fromUtf8("背景色：クリックで色変更"));
  Shape4 = new ColorShape("Shape4", kBlack);
  Shape4->setToolTip(
      QString::fromUtf8("そのスコアで使われた描画色です。クリックすると現在の描画色になります。"));
  Shape3 = new ColorShape("Shape3", kWhite);
  Shape3->setToolTip(
      QString::fromUtf8("そのスコアで使われた背景色です。クリックすると現在の描画色になります。"));
  colors->addWidget(Label("", "描画色"), 0, 0, Qt::AlignHCenter);
  colors->addWidget(Label("", "背景色"), 0, 1, Qt::AlignHCenter);
  colors->addWidget(Label("", "スコアの色"), 0, 2, 1, 2, Qt::AlignHCenter);
  colors->addWidget(Shape1, 1, 0, Qt::AlignHCenter);
  colors->addWidget(Shape2, 1, 1, Qt::AlignHCenter);
  colors->addWidget(Shape4, 1, 2, Qt::AlignHCenter);
  colors->addWidget(Shape3, 1, 3, Qt::AlignHCenter);
  layout->addLayout(colors);
  return box;
}

QWidget* TForm1::BuildSettingsPanel() {
  auto* box = new QGroupBox(QString::fromUtf8("設定"));
  box->setObjectName("SettingsPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int row = 0;

  SpinEdit1 = new SpinEdit("SpinEdit1", 1, 99, 1, 2);
  SpinEdit1->setToolTip(QString::fromUtf8("ペンサイズ変更"));
  SpinEdit2 = new SpinEdit("SpinEdit2", 0, 99, 0, 2);
  SpinEdit2->setToolTip(QString::fromUtf8("マウスの感度を変更します"));
  grid->addWidget(Label("", "ペンサイズ"), row, 0);
  grid->addWidget(SpinEdit1, row, 1);
  grid->addWidget(Label("", "感度"), row, 2);
  grid->addWidget(SpinEdit2, row, 3);
  ++row;

  SpinEdit4 = new SpinEdit("SpinEdit4", 0, 1000, 0, 4);
  SpinEdit4->setToolTip(QString::fromUtf8("ＧＩＦの待ち時間設定"));
  SpinEdit3 = new SpinEdit("SpinEdit3", 1, 499, 1, 3);
  SpinEdit3->setToolTip(QString::fromUtf8("スコア調整の数を指定します"));
  grid->addWidget(Label("", "待ち時間"), row, 0);
  grid->addWidget(SpinEdit4, row, 1);
  grid->addWidget(Label("", "調整数"), row, 2);
  grid->addWidget(SpinEdit3, row, 3);
  ++row;

  RadioGroup1 =
      new RadioGroup("RadioGroup1", QString::fromUtf8("拡大"), {"1", "2", "3", "4", "5", "6"});
  RadioGroup1->SetItemIndex(0);
  grid->addWidget(RadioGroup1, row, 0, 1, 4);
  ++row;

  ComboBox1 = new QComboBox;
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setToolTip(QString::fromUtf8("減色設定"));
  for (const char* item : {"256デイザ", "256", "128", "64", "32", "16", "8"}) {
    ComboBox1->addItem(QString::fromUtf8(item));
  }
  grid->addWidget(Label("", "減色"), row, 0);
  grid->addWidget(ComboBox1, row, 1, 1, 3);
  ++row;

  sizesaiteki = CheckBox("sizesaiteki", "サイズ最適化", "", true);
  transcolor = CheckBox("transcolor", "透過GIF", "", false);
  grid->addWidget(sizesaiteki, row, 0, 1, 2);
  grid->addWidget(transcolor, row, 2, 1, 2);
  ++row;
  ssize = CheckBox("ssize", "S最適化", "", false);
  ssizecolor = new ColorShape("ssizecolor", kWhite);
  ssizecolor->setToolTip(QString::fromUtf8("S最適化の色を指定します"));
  ssizecolor->setFixedSize(22, 22);
  grid->addWidget(ssize, row, 0, 1, 2);
  grid->addWidget(ssizecolor, row, 2, Qt::AlignLeft);
  ++row;

  CheckBox1 = CheckBox("CheckBox1", "ペン表示", "ペンの絵を表示します", false);
  pointer = CheckBox("pointer", "ポインタ表示", "ポインタのある位置に十字線を描きます", false);
  grid->addWidget(CheckBox1, row, 0, 1, 2);
  grid->addWidget(pointer, row, 2, 1, 2);
  ++row;
  CheckBox2 = CheckBox("CheckBox2", "逆再生", "", false);
  CheckBox3 = CheckBox("CheckBox3", "レーザー", "", false);
  grid->addWidget(CheckBox2, row, 0, 1, 2);
  grid->addWidget(CheckBox3, row, 2, 1, 2);
  ++row;

  Button1 = CommandButton("Button1", "スコア調整", "描画済みスコアの間隔調整をします");
  Button3 = CommandButton("Button3", "色セット", "描画済みスコアの描画色を変更します");
  Button2 = CommandButton("Button2", "ペンセット", "描画済みスコアのペンサイズを変更します");
  Button7 = CommandButton("Button7", "ポイントセット",
                          "設定済みアクションのポインタを指定位置にセットします");
  Button8 = CommandButton("Button8", "レーザー設定", "");
  Button6 = CommandButton("Button6", "テスト", "テスト表示します");
  QPushButton* buttons[] = {Button1, Button3, Button2, Button7, Button8, Button6};
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(buttons[i], row + i / 2, (i % 2) * 2, 1, 2);
  }
  row += 3;
  return box;
}

QWidget* TForm1::BuildStatusPanel() {
  auto* box = new QGroupBox(QString::fromUtf8("スコア"));
  box->setObjectName("StatusPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int row = 0;

  modename = StaticText("modename", "None", "", 80);
  grid->addWidget(Label("", "Mode="), row, 0);
  grid->addWidget(modename, row, 1, 1, 3);
  ++row;

  imgx = StaticText("imgx", "0", "", 50);
  imgy = StaticText("imgy", "0", "", 50);
  grid->addWidget(Label("", "X"), row, 0);
  grid->addWidget(imgx, row, 1);
  grid->addWidget(Label("", "Y"), row, 2);
  grid->addWidget(imgy, row, 3);
  ++row;

  const char* pointHint = "フレームにセットされたアクションのポインタ位置です";
  SpinEdit5 = new SpinEdit("SpinEdit5", -99999, 99999, 0, 6);
  SpinEdit5->setToolTip(QString::fromUtf8(pointHint));
  SpinEdit6 = new SpinEdit("SpinEdit6", -99999, 99999, 0, 6);
  SpinEdit6->setToolTip(QString::fromUtf8(pointHint));
  grid->addWidget(Label("", "点X"), row, 0);
  grid->addWidget(SpinEdit5, row, 1);
  grid->addWidget(Label("", "点Y"), row, 2);
  grid->addWidget(SpinEdit6, row, 3);
  ++row;

  scrpoint = StaticText("scrpoint", "L=0 R=0",
                        "スコアの選択開始位置、終了位置、選択幅を表示しています", 140);
  grid->addWidget(scrpoint, row, 0, 1, 4);
  ++row;
  scrm = StaticText("scrm", "P=0", "マウスのあるスコアの位置です", 140);
  grid->addWidget(scrm, row, 0, 1, 4);
  ++row;

  Button4 = CommandButton("Button4", "終了", "");
  Button5 = CommandButton("Button5", "スコア全消去", "現在のスコアを全て消去します");
  grid->addWidget(Button4, row, 0, 1, 2);
  grid->addWidget(Button5, row, 2, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return box;
}

void TForm1::ConnectHandlers() {
  auto click = [this](QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this, handler);
  };
  auto menu = [this](QAction* action, void (TForm1::*handler)()) {
    connect(action, &QAction::triggered, this, handler);
  };
  auto box = [this](QCheckBox* checkBox, void (TForm1::*handler)()) {
    connect(checkBox, &QCheckBox::clicked, this, handler);
  };

  click(BitBtn1, &TForm1::BitBtn1Click);
  menu(New1, &TForm1::BitBtn1Click);
  click(BitBtn2, &TForm1::BitBtn2Click);
  menu(OpenPicture1, &TForm1::BitBtn2Click);
  click(BitBtn5, &TForm1::BitBtn5Click);
  menu(ImagePast1, &TForm1::BitBtn5Click);
  click(BitBtn9, &TForm1::BitBtn9Click);
  menu(OpneMask1, &TForm1::BitBtn9Click);
  click(BitBtn12, &TForm1::BitBtn12Click);
  menu(MaskPast1, &TForm1::BitBtn12Click);
  click(BitBtn13, &TForm1::BitBtn13Click);
  menu(OpenIcon2, &TForm1::BitBtn13Click);
  menu(Undo1, &TForm1::Undo1Click);
  menu(R1, &TForm1::R1Click);
  menu(G2, &TForm1::G2Click);
  click(Button6, &TForm1::Button6Click);
  menu(TestView1, &TForm1::Button6Click);

  click(BitBtn3, &TForm1::BitBtn3Click);
  menu(SaveFile1, &TForm1::BitBtn3Click);
  click(BitBtn14, &TForm1::BitBtn14Click);
  menu(ImageCopy1, &TForm1::BitBtn14Click);

  click(BitBtn8, &TForm1::BitBtn8Click);
  menu(OpenScore1, &TForm1::BitBtn8Click);
  click(BitBtn11, &TForm1::BitBtn11Click);
  menu(SaveScore1, &TForm1::BitBtn11Click);
  click(BitBtn6, &TForm1::BitBtn6Click);
  menu(ScoreCopy1, &TForm1::BitBtn6Click);
  click(BitBtn7, &TForm1::BitBtn7Click);
  menu(Score1, &TForm1::BitBtn7Click);
  click(BitBtn10, &TForm1::BitBtn10Click);
  menu(ScoreCut1, &TForm1::BitBtn10Click);
  click(BitBtn4, &TForm1::BitBtn4Click);
  menu(Score2, &TForm1::BitBtn4Click);
  click(Button5, &TForm1::Button5Click);
  menu(ScoreAllDelete1, &TForm1::Button5Click);
  menu(W1, &TForm1::W1Click);
  menu(M1, &TForm1::M1Click);
  menu(L1, &TForm1::L1Click);
  menu(R3, &TForm1::R3Click);
  menu(P1, &TForm1::P1Click);
  menu(R2, &TForm1::R2Click);
  click(Button1, &TForm1::Button1Click);
  click(Button2, &TForm1::Button2Click);
  click(Button3, &TForm1::Button3Click);
  click(Button7, &TForm1::Button7Click);
  connect(DrawGrid1, &ScoreGridWidget::rowMoved, this, &TForm1::DrawGrid1RowMoved);
  connect(DrawGrid1, &ScoreGridWidget::doubleClicked, this, &TForm1::DrawGrid1DblClick);
  connect(SpinEdit4, &SpinEdit::changed, this, &TForm1::SpinEdit4Change);
  connect(Shape4, &ColorShape::pressed, this, &TForm1::Shape4MouseDown);
  connect(Shape3, &ColorShape::pressed, this, &TForm1::Shape3MouseDown);

  box(CheckBox1, &TForm1::CheckBox1Click);
  box(pointer, &TForm1::pointerClick);
  box(CheckBox2, &TForm1::CheckBox2Click);
  box(CheckBox3, &TForm1::CheckBox3Click);
  menu(pen1, &TForm1::pen1Click);
  menu(Point1, &TForm1::Point1Click);
  menu(Reverse1, &TForm1::Reverse1Click);
  menu(Lerser1, &TForm1::Lerser1Click);
  connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
  connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
  menu(MaskView1, &TForm1::MaskView1Click);
  click(Button8, &TForm1::Button8Click);

  menu(T1, &TForm1::T1Click);
  menu(N14, &TForm1::N14Click);
  menu(N15, &TForm1::N15Click);

  click(Button4, &TForm1::Button4Click);
  menu(Exit1, &TForm1::Button4Click);
  connect(RadioGroup1, &RadioGroup::clicked, this, &TForm1::RadioGroup1Click);
  menu(ZoomIn1, &TForm1::ZoomIn1Click);
  menu(ZoomOut1, &TForm1::ZoomOut1Click);
  menu(S1, &TForm1::S1Click);
  menu(GIFT1, &TForm1::GIFT1Click);
  menu(SP1, &TForm1::SP1Click);
  menu(G1, &TForm1::G1Click);
  menu(A1, &TForm1::A1Click);
  box(sizesaiteki, &TForm1::sizesaitekiClick);
  box(transcolor, &TForm1::transcolorClick);
  box(ssize, &TForm1::ssizeClick);
  connect(Shape1, &ColorShape::pressed, this, &TForm1::Shape1MouseDown);
  connect(Shape2, &ColorShape::pressed, this, &TForm1::Shape2MouseDown);
  connect(ssizecolor, &ColorShape::pressed, this, &TForm1::ssizecolorMouseDown);

  void (TForm1::*tools[13])() = {&TForm1::SpeedButton3Click,  &TForm1::SpeedButton4Click,
                                 &TForm1::SpeedButton5Click,  &TForm1::SpeedButton6Click,
                                 &TForm1::SpeedButton7Click,  &TForm1::SpeedButton8Click,
                                 &TForm1::SpeedButton9Click,  &TForm1::SpeedButton10Click,
                                 &TForm1::SpeedButton11Click, nullptr,
                                 &TForm1::SpeedButton12Click, &TForm1::SpeedButton13Click,
                                 &TForm1::SpeedButton14Click};
  for (int code = 0; code < 13; ++code) {
    if (toolButtons[code] && tools[code]) {
      connect(toolButtons[code], &QToolButton::clicked, this, tools[code]);
    }
  }

  connect(Image1, &PictureViewWidget::mousePressed, this, &TForm1::Image1MouseDown);
  connect(Image1, &PictureViewWidget::mouseMoved, this, &TForm1::Image1MouseMove);
  connect(Image1, &PictureViewWidget::mouseReleased, this, &TForm1::Image1MouseUp);
  connect(DrawGrid1, &ScoreGridWidget::mouseMovedOverColumn, this, &TForm1::DrawGrid1MouseMove);
  connect(DrawGrid1, &ScoreGridWidget::mouseReleased, this, &TForm1::DrawGrid1MouseUp);
  connect(DrawGrid1, &ScoreGridWidget::keyReleased, this, &TForm1::DrawGrid1KeyUp);
}

// The start-up defaults, in the order the program has always set them.
void TForm1::FormCreate() {
  ComboBox1->setCurrentIndex(1);
  doc_.clipboard.count = 0;
  doc_.ZoomFactor = 1;
  doc_.view.LaserColor = kBlack;
  doc_.view.LaserOrigin = Point{1, 1};
  doc_.frameWaits.fill(0);
  doc_.CurrentTool = ModeCode(DrawMode::Pen);
  SelectTool(doc_.CurrentTool);
  // The default pen picture sits in the current folder. One that cannot be read is left
  // out: the pen view then draws nothing until a pen picture is loaded.
  const QString penFile = QStringLiteral("iconbmp.bmp");
  if (QFileInfo(penFile).isFile()) {
    try {
      doc_.PenImage = ReadPictureFile(penFile.toStdString());
    } catch (const std::exception&) {
      doc_.PenImage.reset();
    }
  }
  doc_.BackgroundImage = Image(200, 200, kWhite);
  RefreshDisplay();
}

void TForm1::ShowFailure(const std::exception& failure) {
  questions_.ShowError(this, ErrorText(failure));
}

void TForm1::ShowSelection() {
  scrpoint->setText(Q(SelectionText(DrawGrid1->Position().selection)));
}

void TForm1::RefreshDisplay() {
  ShowSelection();
  const GridPosition position = DrawGrid1->Position();
  const int track = position.CurrentTrack();
  const int frame = position.CurrentFrame();
  const bool maskView = SpeedButton1->isChecked() && doc_.MaskImage.has_value();
  const bool wholeScore = A1->isChecked();

  ShownDisplay display;
  display.picture = DrawShownPicture(doc_, wholeScore ? kTrackCount - 1 : track,
                                     wholeScore ? kLastFrame : frame, maskView);
  display.zoom = doc_.ZoomFactor;

  const bool used = IsUsed(doc_.score, track, frame);
  if (used) {
    const Cell cell = GetCell(doc_.score[track], frame);
    SpinEdit5->SetValue(cell.point.x);
    SpinEdit6->SetValue(cell.point.y);
    if (const auto name = ModeShownName(cell.mode)) {
      modename->setText(Q(*name));
    }
    const bool fill = cell.mode == ModeCode(DrawMode::Fill);
    Shape4->SetColor(fill ? cell.brushColor : cell.penColor);
    Shape3->SetColor(fill ? cell.penColor : cell.brushColor);
    if (pointer->isChecked()) {
      display.cross = cell.point;
    }
  } else {
    modename->setText(QStringLiteral("None"));
  }
  Image1->SetDisplay(std::move(display));
  SpinEdit4->SetValue(doc_.frameWaits[frame]);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!questions_.Confirm(this, QString::fromUtf8("終了してもよろしいですか?"))) {
    event->ignore();
    return;
  }
  event->accept();
}

void TForm1::FocusGrid() {
  DrawGrid1->setFocus();
}

void TForm1::Button4Click() {
  close();
}

void TForm1::SetZoom(int zoom) {
  doc_.ZoomFactor = std::clamp(zoom, kMinZoom, kMaxZoom);
  RadioGroup1->SetItemIndex(doc_.ZoomFactor - 1);
}

void TForm1::RadioGroup1Click() {
  Run([&] {
    SetZoom(RadioGroup1->ItemIndex() + 1);
    FocusGrid();
    RefreshDisplay();
  });
}

void TForm1::ZoomIn1Click() {
  Run([&] {
    SetZoom(doc_.ZoomFactor + 1);
    RefreshDisplay();
  });
}

void TForm1::ZoomOut1Click() {
  Run([&] {
    SetZoom(doc_.ZoomFactor - 1);
    RefreshDisplay();
  });
}

// Each menu item and the check box that mirrors it show the same state.
void TForm1::S1Click() {
  sizesaiteki->setChecked(S1->isChecked());
}
void TForm1::GIFT1Click() {
  transcolor->setChecked(GIFT1->isChecked());
}
void TForm1::SP1Click() {
  ssize->setChecked(SP1->isChecked());
}
void TForm1::sizesaitekiClick() {
  S1->setChecked(sizesaiteki->isChecked());
  FocusGrid();
}
void TForm1::transcolorClick() {
  GIFT1->setChecked(transcolor->isChecked());
  FocusGrid();
}
void TForm1::ssizeClick() {
  SP1->setChecked(ssize->isChecked());
  FocusGrid();
}
void TForm1::G1Click() {
  // The check mark is the setting; the colour reduction reads it.
}
void TForm1::A1Click() {
  Run([&] { RefreshDisplay(); });
}

void TForm1::Shape1MouseDown() {
  Run([&] {
    if (const auto color = questions_.ChooseColor(this, Shape1->GetColor())) {
      Shape1->SetColor(*color);
    }
  });
}

void TForm1::Shape2MouseDown() {
  Run([&] {
    if (const auto color = questions_.ChooseColor(this, Shape2->GetColor())) {
      Shape2->SetColor(*color);
    }
  });
}

void TForm1::ssizecolorMouseDown() {
  Run([&] {
    if (const auto color = questions_.ChooseColor(this, std::nullopt)) {
      ssizecolor->SetColor(*color);
    }
  });
}

void TForm1::SelectTool(std::uint8_t tool) {
  doc_.CurrentTool = tool;
  if (QAbstractButton* button = toolGroup->button(tool); button && !button->isChecked()) {
    button->setChecked(true);
  }
  Image1->setCursor(CursorForTool(tool));
}

void TForm1::SpeedButton3Click() {
  SelectTool(ModeCode(DrawMode::Pen));
}
void TForm1::SpeedButton4Click() {
  SelectTool(ModeCode(DrawMode::Picker));
}
void TForm1::SpeedButton5Click() {
  SelectTool(ModeCode(DrawMode::Fill));
}
void TForm1::SpeedButton6Click() {
  SelectTool(ModeCode(DrawMode::Rect));
}
void TForm1::SpeedButton7Click() {
  SelectTool(ModeCode(DrawMode::Arc));
}
void TForm1::SpeedButton8Click() {
  SelectTool(ModeCode(DrawMode::FillRect));
}
void TForm1::SpeedButton9Click() {
  SelectTool(ModeCode(DrawMode::FillArc));
}
void TForm1::SpeedButton10Click() {
  SelectTool(ModeCode(DrawMode::PointEdit));
}
void TForm1::SpeedButton11Click() {
  SelectTool(ModeCode(DrawMode::Bezire));
}
void TForm1::SpeedButton12Click() {
  SelectTool(ModeCode(DrawMode::Dot));
}
void TForm1::SpeedButton13Click() {
  SelectTool(ModeCode(DrawMode::Round));
}
void TForm1::SpeedButton14Click() {
  SelectTool(ModeCode(DrawMode::FilRound));
}

ToolContext TForm1::CurrentToolContext() const {
  ToolContext context;
  context.grid = DrawGrid1->Position();
  context.zoom = doc_.ZoomFactor;
  context.drawColor = Shape1->GetColor();
  context.backColor = Shape2->GetColor();
  // A number still being typed is read brought into the box's range, so a half-typed
  // value never reaches the score as a size the box would not allow.
  context.penSize = SpinEdit1->Clamp(SpinEdit1->Value());
  context.sensitivity = SpinEdit2->Clamp(SpinEdit2->Value());
  context.tool = doc_.CurrentTool;
  return context;
}

void TForm1::CarryOut(const ToolOutcome& outcome) {
  for (const FeedbackOp& op : outcome.feedback) {
    if (op.kind == FeedbackOp::Kind::Line) {
      Image1->AddFeedbackLine({op.from, op.to, op.color, op.width});
    } else {
      Image1->ToggleFeedbackRect(op.rect);
    }
  }
  if (outcome.picturePoint) {
    imgx->setText(QString::number(outcome.picturePoint->x));
    imgy->setText(QString::number(outcome.picturePoint->y));
  }
  if (outcome.pickedColor) {
    (outcome.pickToShape1 ? Shape1 : Shape2)->SetColor(*outcome.pickedColor);
  }
  if (outcome.newCol) {
    DrawGrid1->SetCol(*outcome.newCol);
  }
  if (outcome.newGrid) {
    const GridSelection& s = outcome.newGrid->selection;
    DrawGrid1->SetSelection(s.Left, s.Top, s.Right, s.Bottom);
    DrawGrid1->ScrollToLeftColumn(s.Left);
  }
  if (outcome.scoreChanged) {
    DrawGrid1->RepaintGrid();
  }
  if (outcome.found) {
    questions_.ShowMessage(this, QString::fromUtf8("発見しました"));
  }
  if (outcome.refresh) {
    RefreshDisplay();
  }
}

void TForm1::Image1MouseDown(Qt::MouseButton button, int X, int Y) {
  const auto b = ToMouseButton(button);
  if (!b) {
    return;
  }
  Run([&] {
    CarryOut(recorder_.MouseDown(doc_.score, *b, X, Y, CurrentToolContext(),
                                 [this](int x, int y) { return Image1->ShownPixel(x, y); }));
  });
}

void TForm1::Image1MouseMove(int X, int Y) {
  Run([&] { CarryOut(recorder_.MouseMove(doc_.score, X, Y, CurrentToolContext())); });
}

void TForm1::Image1MouseUp(Qt::MouseButton button, int X, int Y) {
  const auto b = ToMouseButton(button);
  if (!b) {
    return;
  }
  Run([&] { CarryOut(recorder_.MouseUp(doc_.score, *b, X, Y, CurrentToolContext())); });
}

void TForm1::DrawGrid1MouseMove(int column) {
  scrm->setText(Q(PositionText(column)));
  ShowSelection();
}

void TForm1::DrawGrid1MouseUp() {
  Run([&] { RefreshDisplay(); });
}

void TForm1::DrawGrid1KeyUp() {
  Run([&] { RefreshDisplay(); });
}

}  // namespace pirukado

// The main window's menus, command buttons, tool panel, settings and the picture and grid
// around them. Only building and placing happens here; the command files connect them.
#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "ui/main_window/main_window.h"
#include "ui/main_window/ui_text.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"
#include "ui/widgets/tool_buttons.h"

namespace pirukado {

namespace {

QPushButton* CommandButton(const char* name, const char* caption, const char* hint) {
  auto* button = new QPushButton(QString::fromUtf8(caption));
  button->setObjectName(name);
  button->setToolTip(QString::fromUtf8(hint));
  // Tab reaches every command; a click leaves the focus on the grid.
  button->setFocusPolicy(Qt::TabFocus);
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

// A menu item with its keys, which the menu shows beside it.
QAction* MenuItem(QMenu* menu, const char* name, const char* caption,
                  std::initializer_list<QKeySequence> keys) {
  QAction* action = MenuItem(menu, name, caption);
  action->setShortcuts(QList<QKeySequence>(keys));
  return action;
}

}  // namespace

void MainWindow::BuildLayout() {
  setObjectName("mainWindow");
  setWindowTitle(QString::fromUtf8("ピルカド絵描きうた ver 1.53"));

  BuildMenus();

  auto* central = new QWidget(this);
  central->setObjectName("centralPanel");
  auto* outer = new QVBoxLayout(central);
  outer->setContentsMargins(4, 4, 4, 4);
  outer->setSpacing(4);

  // Left and middle: the commands, the tools and the settings, scrolled as one.
  auto* panels = new QWidget;
  panels->setObjectName("controlPanel");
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

  controlsScroll_ = new QScrollArea;
  controlsScroll_->setObjectName("controlsScroll");
  controlsScroll_->setWidget(panels);
  controlsScroll_->setWidgetResizable(true);
  controlsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  controlsScroll_->setFrameShape(QFrame::NoFrame);
  controlsScroll_->setMinimumWidth(panels->sizeHint().width() +
                                   controlsScroll_->verticalScrollBar()->sizeHint().width() + 2);
  controlsScroll_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

  // Right: the picture.
  pictureView_ = new PictureViewWidget;
  pictureScroll_ = new QScrollArea;
  pictureScroll_->setObjectName("pictureScroll");
  pictureScroll_->setWidget(pictureView_);
  pictureScroll_->setWidgetResizable(false);
  pictureScroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pictureScroll_->setBackgroundRole(QPalette::Dark);
  pictureScroll_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  top->addWidget(controlsScroll_);
  top->addWidget(pictureScroll_, 1);
  outer->addLayout(top, 1);

  // Bottom: progress and the score grid.
  progressBar_ = new QProgressBar;
  progressBar_->setObjectName("progressBar");
  progressBar_->setRange(0, 100);
  progressBar_->setValue(0);
  progressBar_->setTextVisible(false);
  progressBar_->setMaximumHeight(12);
  outer->addWidget(progressBar_);
  scoreGrid_ = new ScoreGridWidget(doc_.score);
  outer->addWidget(scoreGrid_);

  setCentralWidget(central);
  BuildStatusLine();
}

void MainWindow::BuildMenus() {
  QMenuBar* bar = menuBar();
  QMenu* file = bar->addMenu(QString::fromUtf8("ファイル(&F)"));
  file->setObjectName("fileMenu");
  newBackgroundAction_ = MenuItem(file, "newBackgroundAction", "新規作成(&N)", {QKeySequence::New});
  openBackgroundAction_ = MenuItem(file, "openBackgroundAction", "画像を読みこむ(&O)");
  openMaskAction_ = MenuItem(file, "openMaskAction", "マスク画像を読みこむ(&M)");
  openPenPictureAction_ = MenuItem(file, "openPenPictureAction", "アイコン画像を読みこむ(&I)");
  file->addSeparator();
  saveAnimationAction_ = MenuItem(file, "saveAnimationAction", "画像保存(&S)",
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  metafileToClipboardAction_ =
      MenuItem(file, "metafileToClipboardAction", "メタ形式でクリップボードへ(&T)");
  file->addSeparator();
  loadScoreAction_ =
      MenuItem(file, "loadScoreAction", "スコアを読みこむ(&C)", {QKeySequence::Open});
  saveScoreAction_ =
      MenuItem(file, "saveScoreAction", "スコアを保存する(&A)", {QKeySequence::Save});
  file->addSeparator();
  // The recent files; their items are made as the lists change (outside_files.cpp).
  recentScoresMenu_ = file->addMenu(tr("最近使ったスコア(&R)"));
  recentScoresMenu_->setObjectName("recentScoresMenu");
  recentPicturesMenu_ = file->addMenu(tr("最近使った画像(&P)"));
  recentPicturesMenu_->setObjectName("recentPicturesMenu");
  file->addSeparator();
  exitAction_ = MenuItem(file, "exitAction", "終了(&X)");

  QMenu* edit = bar->addMenu(QString::fromUtf8("編集(&E)"));
  edit->setObjectName("editMenu");
  // Undo and redo of every change to the document; their texts name the step.
  undoAction_ = edit->addAction(tr("取り消し"));
  undoAction_->setObjectName("undoAction");
  undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redoAction_ = edit->addAction(tr("やり直し"));
  redoAction_->setObjectName("redoAction");
  redoAction_->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
  edit->addSeparator();
  copyScoreAction_ = MenuItem(edit, "copyScoreAction", "スコアのコピー(&C)", {QKeySequence::Copy});
  pasteScoreAction_ =
      MenuItem(edit, "pasteScoreAction", "スコアの貼りつけ( &P)", {QKeySequence::Paste});
  cutScoreAction_ = MenuItem(edit, "cutScoreAction", "スコアの切り取り(&T)", {QKeySequence::Cut});
  deleteScoreAction_ =
      MenuItem(edit, "deleteScoreAction", "スコアの削除(&D)", {QKeySequence(Qt::Key_Delete)});
  selectTrackAction_ =
      MenuItem(edit, "selectTrackAction", "トラック全体を選択(&S)", {QKeySequence::SelectAll});
  edit->addSeparator();
  flipLeftRightAction_ = MenuItem(edit, "flipLeftRightAction", "スコアの左右反転(&W)");
  flipUpDownAction_ = MenuItem(edit, "flipUpDownAction", "スコアの上下反転(&M)");
  rotateLeftAction_ = MenuItem(edit, "rotateLeftAction", "スコアの左回転(&L)");
  rotateRightAction_ = MenuItem(edit, "rotateRightAction", "スコアの右回転(&R)");
  edit->addSeparator();
  clearScoreAction_ = MenuItem(edit, "clearScoreAction", "スコアの全削除(&A)");
  edit->addSeparator();
  copyPictureAction_ = MenuItem(edit, "copyPictureAction", "表示中のイメージコピー( &O)");
  pasteBackgroundAction_ =
      MenuItem(edit, "pasteBackgroundAction", "クリップボードからイメージを作成(&I)");
  pasteMaskAction_ = MenuItem(edit, "pasteMaskAction", "クリップボードからマスク画像を作成(&K)");
  edit->addSeparator();
  traceContoursAction_ = MenuItem(edit, "traceContoursAction", "マスク画像の輪郭抽出(&E)");
  greyContoursAction_ = MenuItem(edit, "greyContoursAction", "グレーで輪郭抽出(&G)", true, true);
  undoMaskAction_ = MenuItem(edit, "undoMaskAction", "元に戻す(&U)");

  QMenu* view = bar->addMenu(QString::fromUtf8("表示(&V)"));
  view->setObjectName("viewMenu");
  penViewAction_ = MenuItem(view, "penViewAction", "ペンを表示する(&P)", true);
  pointerCrossAction_ = MenuItem(view, "pointerCrossAction", "マウスポイントを表示する(&N)", true);
  reversePlayAction_ = MenuItem(view, "reversePlayAction", "逆再生(&R)", true);
  laserAction_ = MenuItem(view, "laserAction", "レーザー表示(&L)", true);
  maskViewAction_ = MenuItem(view, "maskViewAction", "マスク表示(&M)", true);
  view->addSeparator();
  zoomInAction_ =
      MenuItem(view, "zoomInAction", "拡大(&I)",
               {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  zoomOutAction_ =
      MenuItem(view, "zoomOutAction", "縮小(&O)", {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  view->addSeparator();
  testPlaybackAction_ =
      MenuItem(view, "testPlaybackAction", "テスト再生(&T)", {QKeySequence(Qt::Key_F5)});

  // The tools, each on a number key; the menu and the tool buttons always agree.
  QMenu* tools = bar->addMenu(QString::fromUtf8("ツール(&T)"));
  tools->setObjectName("toolMenu");
  toolActions_ = new QActionGroup(this);
  toolActions_->setExclusive(true);
  const char* const toolKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "^"};
  int placed = 0;
  for (const ModeInfo& mode : ModeTable()) {
    if (mode.toolButton.empty()) {
      continue;
    }
    QAction* action = tools->addAction(ToQString(mode.toolHint));
    action->setObjectName(QStringLiteral("toolAction%1").arg(mode.code));
    action->setCheckable(true);
    action->setData(int(mode.code));
    action->setShortcut(QKeySequence(QString::fromLatin1(toolKeys[placed++])));
    toolActions_->addAction(action);
  }

  QMenu* options = bar->addMenu(QString::fromUtf8("オプション(&O)"));
  options->setObjectName("optionsMenu");
  fastReductionAction_ = MenuItem(options, "fastReductionAction", "高速減色(&G)", true);
  sizeOptimizationAction_ =
      MenuItem(options, "sizeOptimizationAction", "サイズ最適化(&S)", true, true);
  transparentGifAction_ = MenuItem(options, "transparentGifAction", "透過GIF(&T)", true);
  unchangedPixelsAction_ = MenuItem(options, "unchangedPixelsAction", "S最適化(&P)", true);
  smallestGifAction_ = MenuItem(options, "smallestGifAction", "最小GIF(&M)", true);
  wholeScoreAction_ = MenuItem(options, "wholeScoreAction", "常に全スコア描画(&A)", true);
  options->addSeparator();
  lineToPolygonAction_ = MenuItem(options, "lineToPolygonAction", "連続線をポリゴンにする(&R)");
  scalePointsAction_ = MenuItem(options, "scalePointsAction", "ポイントの拡大縮小(&K)");
  options->addSeparator();
  metafileMenu_ = options->addMenu(QString::fromUtf8("メタファイル"));
  metafileMenu_->setObjectName("metafileMenu");
  metafileFillsAction_ = MenuItem(metafileMenu_, "metafileFillsAction", "塗りつぶしも行う", true);
  metafileBackgroundAction_ =
      MenuItem(metafileMenu_, "metafileBackgroundAction", "背景を塗りつぶす", true);
  options->addSeparator();
  resetSettingsAction_ = MenuItem(options, "resetSettingsAction", "設定を初期値に戻す(&I)");
}

QWidget* MainWindow::BuildCommandButtons() {
  auto* box = new QGroupBox(QString::fromUtf8("コマンド"));
  box->setObjectName("commandPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setSpacing(4);
  newBackgroundButton_ =
      CommandButton("newBackgroundButton", "新規作成", "無地のイメージを新規作成");
  openBackgroundButton_ =
      CommandButton("openBackgroundButton", "画像読込", "イメージに画像読み込み");
  pasteBackgroundButton_ =
      CommandButton("pasteBackgroundButton", "画像貼付け", "クリップボードから画像貼りつけ");
  openMaskButton_ = CommandButton("openMaskButton", "マスク読込", "マスク画像読み込み");
  pasteMaskButton_ =
      CommandButton("pasteMaskButton", "マスク貼付け", "クリップボードからマスク画像を貼りつけ");
  openPenPictureButton_ =
      CommandButton("openPenPictureButton", "ペン画像", "ペンの画像を読み込みます");
  saveAnimationButton_ = CommandButton("saveAnimationButton", "保存", "GIFファイル作成保存");
  copyPictureButton_ = CommandButton("copyPictureButton", "画像コピー",
                                     "表示中の画像をクリップボードにコピーします");
  loadScoreButton_ = CommandButton("loadScoreButton", "スコア読込", "保存したスコアを読み込みます");
  saveScoreButton_ = CommandButton("saveScoreButton", "スコア保存", "スコアを保存します");
  copyScoreButton_ = CommandButton("copyScoreButton", "コピー", "スコアコピー");
  pasteScoreButton_ = CommandButton("pasteScoreButton", "貼りつけ", "スコア貼りつけ");
  cutScoreButton_ = CommandButton("cutScoreButton", "カット", "スコアカット");
  deleteScoreButton_ = CommandButton("deleteScoreButton", "削除", "スコア削除");
  QPushButton* order[] = {newBackgroundButton_, openBackgroundButton_, pasteBackgroundButton_,
                          openMaskButton_,      pasteMaskButton_,      openPenPictureButton_,
                          saveAnimationButton_, copyPictureButton_,    loadScoreButton_,
                          saveScoreButton_,     copyScoreButton_,      pasteScoreButton_,
                          cutScoreButton_,      deleteScoreButton_};
  for (int i = 0; i < 14; ++i) {
    grid->addWidget(order[i], i / 2, i % 2);
  }
  return box;
}

QWidget* MainWindow::BuildToolPanel() {
  auto* box = new QGroupBox(QString::fromUtf8("ツール"));
  box->setObjectName("toolPanel");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->setSpacing(6);

  auto* tools = new QGridLayout;
  tools->setSpacing(2);
  toolGroup_ = new QButtonGroup(this);
  toolGroup_->setExclusive(true);
  int placed = 0;
  for (const ModeInfo& mode : ModeTable()) {
    if (mode.toolButton.empty()) {
      continue;
    }
    auto* button = new QToolButton;
    button->setObjectName(ToolButtonName(mode.code));
    button->setToolTip(ToQString(mode.toolHint));
    button->setCheckable(true);
    button->setIcon(ToolIcon(mode.code));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(34, 34);
    button->setFocusPolicy(Qt::TabFocus);
    toolGroup_->addButton(button, mode.code);
    toolButtons_[mode.code] = button;
    tools->addWidget(button, placed / 6, placed % 6);
    ++placed;
  }
  toolButtons_[ModeCode(DrawMode::Pen)]->setChecked(true);
  layout->addLayout(tools);

  auto* mask = new QHBoxLayout;
  mask->setSpacing(2);
  maskViewGroup_ = new QButtonGroup(this);
  maskViewGroup_->setExclusive(true);
  hideMaskButton_ = new QToolButton;
  hideMaskButton_->setObjectName("hideMaskButton");
  hideMaskButton_->setText(QString::fromUtf8("背景"));
  hideMaskButton_->setToolTip(QString::fromUtf8("マスク画像を消します"));
  showMaskButton_ = new QToolButton;
  showMaskButton_->setObjectName("showMaskButton");
  showMaskButton_->setText(QString::fromUtf8("マスク"));
  showMaskButton_->setToolTip(QString::fromUtf8("マスク画像を表示します"));
  for (QToolButton* b : {hideMaskButton_, showMaskButton_}) {
    b->setCheckable(true);
    b->setFocusPolicy(Qt::TabFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    maskViewGroup_->addButton(b);
    mask->addWidget(b);
  }
  hideMaskButton_->setChecked(true);
  showMaskButton_->setEnabled(false);
  layout->addLayout(mask);

  auto* colors = new QGridLayout;
  colors->setHorizontalSpacing(8);
  colors->setVerticalSpacing(2);
  drawColorSwatch_ = new ColorShape("drawColorSwatch", kBlack);
  drawColorSwatch_->setToolTip(QString::fromUtf8("描画色：クリックで色変更"));
  backgroundColorSwatch_ = new ColorShape("backgroundColorSwatch", kWhite);
  backgroundColorSwatch_->setToolTip(QString::fromUtf8("背景色：クリックで色変更"));
  cellDrawColorSwatch_ = new ColorShape("cellDrawColorSwatch", kBlack);
  cellDrawColorSwatch_->setToolTip(
      QString::fromUtf8("そのスコアで使われた描画色です。クリックすると現在の描画色になります。"));
  cellBackgroundColorSwatch_ = new ColorShape("cellBackgroundColorSwatch", kWhite);
  cellBackgroundColorSwatch_->setToolTip(
      QString::fromUtf8("そのスコアで使われた背景色です。クリックすると現在の描画色になります。"));
  colors->addWidget(Label("", "描画色"), 0, 0, Qt::AlignHCenter);
  colors->addWidget(Label("", "背景色"), 0, 1, Qt::AlignHCenter);
  colors->addWidget(Label("", "スコアの色"), 0, 2, 1, 2, Qt::AlignHCenter);
  colors->addWidget(drawColorSwatch_, 1, 0, Qt::AlignHCenter);
  colors->addWidget(backgroundColorSwatch_, 1, 1, Qt::AlignHCenter);
  colors->addWidget(cellDrawColorSwatch_, 1, 2, Qt::AlignHCenter);
  colors->addWidget(cellBackgroundColorSwatch_, 1, 3, Qt::AlignHCenter);
  layout->addLayout(colors);
  return box;
}

QWidget* MainWindow::BuildSettingsPanel() {
  auto* box = new QGroupBox(QString::fromUtf8("設定"));
  box->setObjectName("settingsPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int row = 0;

  penSizeBox_ = new SpinEdit("penSizeBox", 1, 99, 1, 2);
  penSizeBox_->setToolTip(QString::fromUtf8("ペンサイズ変更"));
  sensitivityBox_ = new SpinEdit("sensitivityBox", 0, 99, 0, 2);
  sensitivityBox_->setToolTip(QString::fromUtf8("マウスの感度を変更します"));
  grid->addWidget(Label("", "ペンサイズ"), row, 0);
  grid->addWidget(penSizeBox_, row, 1);
  grid->addWidget(Label("", "感度"), row, 2);
  grid->addWidget(sensitivityBox_, row, 3);
  ++row;

  waitBox_ = new SpinEdit("waitBox", 0, 1000, 0, 4);
  waitBox_->setToolTip(QString::fromUtf8("ＧＩＦの待ち時間設定"));
  intervalCountBox_ = new SpinEdit("intervalCountBox", 1, 499, 1, 3);
  intervalCountBox_->setToolTip(QString::fromUtf8("スコア調整の数を指定します"));
  grid->addWidget(Label("", "待ち時間"), row, 0);
  grid->addWidget(waitBox_, row, 1);
  grid->addWidget(Label("", "調整数"), row, 2);
  grid->addWidget(intervalCountBox_, row, 3);
  ++row;

  zoomGroup_ =
      new RadioGroup("zoomGroup", QString::fromUtf8("拡大"), {"1", "2", "3", "4", "5", "6"});
  zoomGroup_->SetItemIndex(0);
  grid->addWidget(zoomGroup_, row, 0, 1, 4);
  ++row;

  colorReductionBox_ = new QComboBox;
  colorReductionBox_->setObjectName("colorReductionBox");
  colorReductionBox_->setToolTip(QString::fromUtf8("減色設定"));
  for (const char* item : {"256デイザ", "256", "128", "64", "32", "16", "8"}) {
    colorReductionBox_->addItem(QString::fromUtf8(item));
  }
  grid->addWidget(Label("", "減色"), row, 0);
  grid->addWidget(colorReductionBox_, row, 1, 1, 3);
  ++row;

  sizeOptimizationCheck_ = CheckBox("sizeOptimizationCheck", "サイズ最適化", "", true);
  transparentGifCheck_ = CheckBox("transparentGifCheck", "透過GIF", "", false);
  grid->addWidget(sizeOptimizationCheck_, row, 0, 1, 2);
  grid->addWidget(transparentGifCheck_, row, 2, 1, 2);
  ++row;
  unchangedPixelsCheck_ = CheckBox("unchangedPixelsCheck", "S最適化", "", false);
  unchangedPixelsColorSwatch_ = new ColorShape("unchangedPixelsColorSwatch", kWhite);
  unchangedPixelsColorSwatch_->setToolTip(QString::fromUtf8("S最適化の色を指定します"));
  unchangedPixelsColorSwatch_->setFixedSize(22, 22);
  grid->addWidget(unchangedPixelsCheck_, row, 0, 1, 2);
  grid->addWidget(unchangedPixelsColorSwatch_, row, 2, Qt::AlignLeft);
  ++row;
  smallestGifCheck_ = CheckBox("smallestGifCheck", "最小GIF",
                               "変化のない画素を透明にして最も小さいGIFにします"
                               "（サイズ最適化だけの時に使えます）",
                               false);
  grid->addWidget(smallestGifCheck_, row, 0, 1, 4);
  ++row;

  penViewCheck_ = CheckBox("penViewCheck", "ペン表示", "ペンの絵を表示します", false);
  pointerCrossCheck_ =
      CheckBox("pointerCrossCheck", "ポインタ表示", "ポインタのある位置に十字線を描きます", false);
  grid->addWidget(penViewCheck_, row, 0, 1, 2);
  grid->addWidget(pointerCrossCheck_, row, 2, 1, 2);
  ++row;
  reversePlayCheck_ = CheckBox("reversePlayCheck", "逆再生", "", false);
  laserCheck_ = CheckBox("laserCheck", "レーザー", "", false);
  grid->addWidget(reversePlayCheck_, row, 0, 1, 2);
  grid->addWidget(laserCheck_, row, 2, 1, 2);
  ++row;

  adjustIntervalButton_ =
      CommandButton("adjustIntervalButton", "スコア調整", "描画済みスコアの間隔調整をします");
  setColorsButton_ =
      CommandButton("setColorsButton", "色セット", "描画済みスコアの描画色を変更します");
  setPenSizeButton_ =
      CommandButton("setPenSizeButton", "ペンセット", "描画済みスコアのペンサイズを変更します");
  setPointButton_ = CommandButton("setPointButton", "ポイントセット",
                                  "設定済みアクションのポインタを指定位置にセットします");
  laserSettingsButton_ = CommandButton("laserSettingsButton", "レーザー設定", "");
  testPlaybackButton_ = CommandButton("testPlaybackButton", "テスト", "テスト表示します");
  QPushButton* buttons[] = {adjustIntervalButton_, setColorsButton_,     setPenSizeButton_,
                            setPointButton_,       laserSettingsButton_, testPlaybackButton_};
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(buttons[i], row + i / 2, (i % 2) * 2, 1, 2);
  }
  row += 3;
  return box;
}

QWidget* MainWindow::BuildStatusPanel() {
  auto* box = new QGroupBox(QString::fromUtf8("スコア"));
  box->setObjectName("statusPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int row = 0;

  modeLabel_ = StaticText("modeLabel", "None", "", 80);
  grid->addWidget(Label("", "Mode="), row, 0);
  grid->addWidget(modeLabel_, row, 1, 1, 3);
  ++row;

  mouseXLabel_ = StaticText("mouseXLabel", "0", "", 50);
  mouseYLabel_ = StaticText("mouseYLabel", "0", "", 50);
  grid->addWidget(Label("", "X"), row, 0);
  grid->addWidget(mouseXLabel_, row, 1);
  grid->addWidget(Label("", "Y"), row, 2);
  grid->addWidget(mouseYLabel_, row, 3);
  ++row;

  const char* pointHint = "フレームにセットされたアクションのポインタ位置です";
  pointXBox_ = new SpinEdit("pointXBox", -99999, 99999, 0, 6);
  pointXBox_->setToolTip(QString::fromUtf8(pointHint));
  pointYBox_ = new SpinEdit("pointYBox", -99999, 99999, 0, 6);
  pointYBox_->setToolTip(QString::fromUtf8(pointHint));
  grid->addWidget(Label("", "点X"), row, 0);
  grid->addWidget(pointXBox_, row, 1);
  grid->addWidget(Label("", "点Y"), row, 2);
  grid->addWidget(pointYBox_, row, 3);
  ++row;

  selectionLabel_ = StaticText("selectionLabel", "L=1 R=1",
                               "スコアの選択開始位置、終了位置、選択幅を表示しています", 140);
  grid->addWidget(selectionLabel_, row, 0, 1, 4);
  ++row;
  gridMouseLabel_ = StaticText("gridMouseLabel", "P=0", "マウスのあるスコアの位置です", 140);
  grid->addWidget(gridMouseLabel_, row, 0, 1, 4);
  ++row;

  exitButton_ = CommandButton("exitButton", "終了", "");
  clearScoreButton_ =
      CommandButton("clearScoreButton", "スコア全消去", "現在のスコアを全て消去します");
  grid->addWidget(exitButton_, row, 0, 1, 2);
  grid->addWidget(clearScoreButton_, row, 2, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return box;
}

}  // namespace pirukado

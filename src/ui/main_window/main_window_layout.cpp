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
#include "ui/mode_text.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"
#include "ui/widgets/tool_buttons.h"

namespace pirukado {

namespace {

QPushButton* CommandButton(const char* name, const QString& caption, const QString& hint) {
  auto* button = new QPushButton(caption);
  button->setObjectName(name);
  button->setToolTip(hint);
  // Tab reaches every command; a click leaves the focus on the grid.
  button->setFocusPolicy(Qt::TabFocus);
  return button;
}

QCheckBox* CheckBox(const char* name, const QString& caption, const QString& hint, bool checked) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  if (!hint.isEmpty()) {
    box->setToolTip(hint);
  }
  box->setChecked(checked);
  return box;
}

QLabel* Label(const char* name, const QString& text, const QString& hint = QString()) {
  auto* label = new QLabel(text);
  if (*name) {
    label->setObjectName(name);
  }
  if (!hint.isEmpty()) {
    label->setToolTip(hint);
  }
  return label;
}

// A sunken text field like the platform's static text.
QLabel* StaticText(const char* name, const QString& text, const QString& hint, int minWidth) {
  QLabel* label = Label(name, text, hint);
  label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  label->setMinimumWidth(minWidth);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QAction* MenuItem(QMenu* menu, const char* name, const QString& caption, bool checkable = false,
                  bool checked = false) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  action->setCheckable(checkable);
  action->setChecked(checked);
  return action;
}

// A menu item with its keys, which the menu shows beside it.
QAction* MenuItem(QMenu* menu, const char* name, const QString& caption,
                  std::initializer_list<QKeySequence> keys) {
  QAction* action = MenuItem(menu, name, caption);
  action->setShortcuts(QList<QKeySequence>(keys));
  return action;
}

}  // namespace

void MainWindow::BuildLayout() {
  setObjectName("mainWindow");
  setWindowTitle(tr("ピルカド絵描きうた ver 1.53"));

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
  QMenu* file = bar->addMenu(tr("ファイル(&F)"));
  file->setObjectName("fileMenu");
  newBackgroundAction_ =
      MenuItem(file, "newBackgroundAction", tr("新規作成(&N)"), {QKeySequence::New});
  openBackgroundAction_ = MenuItem(file, "openBackgroundAction", tr("画像を読みこむ(&O)"));
  openMaskAction_ = MenuItem(file, "openMaskAction", tr("マスク画像を読みこむ(&M)"));
  openPenPictureAction_ = MenuItem(file, "openPenPictureAction", tr("アイコン画像を読みこむ(&I)"));
  importLineArtAction_ = MenuItem(file, "importLineArtAction", tr("線画を読みこむ(&L)..."));
  file->addSeparator();
  saveAnimationAction_ = MenuItem(file, "saveAnimationAction", tr("画像保存(&S)"),
                                  {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)});
  metafileToClipboardAction_ =
      MenuItem(file, "metafileToClipboardAction", tr("メタ形式でクリップボードへ(&T)"));
  file->addSeparator();
  loadScoreAction_ =
      MenuItem(file, "loadScoreAction", tr("スコアを読みこむ(&C)"), {QKeySequence::Open});
  saveScoreAction_ =
      MenuItem(file, "saveScoreAction", tr("スコアを保存する(&A)"), {QKeySequence::Save});
  file->addSeparator();
  // The recent files; their items are made as the lists change (outside_files.cpp).
  recentScoresMenu_ = file->addMenu(tr("最近使ったスコア(&R)"));
  recentScoresMenu_->setObjectName("recentScoresMenu");
  recentPicturesMenu_ = file->addMenu(tr("最近使った画像(&P)"));
  recentPicturesMenu_->setObjectName("recentPicturesMenu");
  file->addSeparator();
  exitAction_ = MenuItem(file, "exitAction", tr("終了(&X)"));

  QMenu* edit = bar->addMenu(tr("編集(&E)"));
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
  copyScoreAction_ =
      MenuItem(edit, "copyScoreAction", tr("スコアのコピー(&C)"), {QKeySequence::Copy});
  pasteScoreAction_ =
      MenuItem(edit, "pasteScoreAction", tr("スコアの貼りつけ( &P)"), {QKeySequence::Paste});
  cutScoreAction_ =
      MenuItem(edit, "cutScoreAction", tr("スコアの切り取り(&T)"), {QKeySequence::Cut});
  deleteScoreAction_ =
      MenuItem(edit, "deleteScoreAction", tr("スコアの削除(&D)"), {QKeySequence(Qt::Key_Delete)});
  selectTrackAction_ =
      MenuItem(edit, "selectTrackAction", tr("トラック全体を選択(&S)"), {QKeySequence::SelectAll});
  edit->addSeparator();
  flipLeftRightAction_ = MenuItem(edit, "flipLeftRightAction", tr("スコアの左右反転(&W)"));
  flipUpDownAction_ = MenuItem(edit, "flipUpDownAction", tr("スコアの上下反転(&M)"));
  rotateLeftAction_ = MenuItem(edit, "rotateLeftAction", tr("スコアの左回転(&L)"));
  rotateRightAction_ = MenuItem(edit, "rotateRightAction", tr("スコアの右回転(&R)"));
  edit->addSeparator();
  clearScoreAction_ = MenuItem(edit, "clearScoreAction", tr("スコアの全削除(&A)"));
  edit->addSeparator();
  copyPictureAction_ = MenuItem(edit, "copyPictureAction", tr("表示中のイメージコピー( &O)"));
  pasteBackgroundAction_ =
      MenuItem(edit, "pasteBackgroundAction", tr("クリップボードからイメージを作成(&I)"));
  pasteMaskAction_ =
      MenuItem(edit, "pasteMaskAction", tr("クリップボードからマスク画像を作成(&K)"));
  edit->addSeparator();
  traceContoursAction_ = MenuItem(edit, "traceContoursAction", tr("マスク画像の輪郭抽出(&E)"));
  greyContoursAction_ =
      MenuItem(edit, "greyContoursAction", tr("グレーで輪郭抽出(&G)"), true, true);
  undoMaskAction_ = MenuItem(edit, "undoMaskAction", tr("元に戻す(&U)"));

  QMenu* view = bar->addMenu(tr("表示(&V)"));
  view->setObjectName("viewMenu");
  penViewAction_ = MenuItem(view, "penViewAction", tr("ペンを表示する(&P)"), true);
  pointerCrossAction_ =
      MenuItem(view, "pointerCrossAction", tr("マウスポイントを表示する(&N)"), true);
  reversePlayAction_ = MenuItem(view, "reversePlayAction", tr("逆再生(&R)"), true);
  laserAction_ = MenuItem(view, "laserAction", tr("レーザー表示(&L)"), true);
  maskViewAction_ = MenuItem(view, "maskViewAction", tr("マスク表示(&M)"), true);
  view->addSeparator();
  zoomInAction_ =
      MenuItem(view, "zoomInAction", tr("拡大(&I)"),
               {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  zoomOutAction_ =
      MenuItem(view, "zoomOutAction", tr("縮小(&O)"), {QKeySequence(Qt::CTRL | Qt::Key_Minus)});
  view->addSeparator();
  testPlaybackAction_ =
      MenuItem(view, "testPlaybackAction", tr("テスト再生(&T)"), {QKeySequence(Qt::Key_F5)});

  // The tools, each on a number key; the menu and the tool buttons always agree.
  QMenu* tools = bar->addMenu(tr("ツール(&T)"));
  tools->setObjectName("toolMenu");
  toolActions_ = new QActionGroup(this);
  toolActions_->setExclusive(true);
  const char* const toolKeys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "^"};
  int placed = 0;
  for (const ModeInfo& mode : ModeTable()) {
    if (!mode.hasToolButton) {
      continue;
    }
    QAction* action = tools->addAction(ToolHintText(mode.code));
    action->setObjectName(QStringLiteral("toolAction%1").arg(mode.code));
    action->setCheckable(true);
    action->setData(int(mode.code));
    action->setShortcut(QKeySequence(QString::fromLatin1(toolKeys[placed++])));
    toolActions_->addAction(action);
  }

  QMenu* options = bar->addMenu(tr("オプション(&O)"));
  options->setObjectName("optionsMenu");
  fastReductionAction_ = MenuItem(options, "fastReductionAction", tr("高速減色(&G)"), true);
  sizeOptimizationAction_ =
      MenuItem(options, "sizeOptimizationAction", tr("サイズ最適化(&S)"), true, true);
  transparentGifAction_ = MenuItem(options, "transparentGifAction", tr("透過GIF(&T)"), true);
  unchangedPixelsAction_ = MenuItem(options, "unchangedPixelsAction", tr("S最適化(&P)"), true);
  smallestGifAction_ = MenuItem(options, "smallestGifAction", tr("最小GIF(&M)"), true);
  wholeScoreAction_ = MenuItem(options, "wholeScoreAction", tr("常に全スコア描画(&A)"), true);
  options->addSeparator();
  lineToPolygonAction_ = MenuItem(options, "lineToPolygonAction", tr("連続線をポリゴンにする(&R)"));
  scalePointsAction_ = MenuItem(options, "scalePointsAction", tr("ポイントの拡大縮小(&K)"));
  options->addSeparator();
  metafileMenu_ = options->addMenu(tr("メタファイル"));
  metafileMenu_->setObjectName("metafileMenu");
  metafileFillsAction_ =
      MenuItem(metafileMenu_, "metafileFillsAction", tr("塗りつぶしも行う"), true);
  metafileBackgroundAction_ =
      MenuItem(metafileMenu_, "metafileBackgroundAction", tr("背景を塗りつぶす"), true);
  options->addSeparator();
  // Each language under its name in the language the interface speaks; a restart applies
  // the choice.
  languageMenu_ = options->addMenu(tr("言語(&L)"));
  languageMenu_->setObjectName("languageMenu");
  japaneseAction_ = MenuItem(languageMenu_, "japaneseAction", tr("日本語(&J)"), true);
  englishAction_ = MenuItem(languageMenu_, "englishAction", tr("英語(&E)"), true);
  auto* languages = new QActionGroup(this);
  languages->addAction(japaneseAction_);
  languages->addAction(englishAction_);
  japaneseAction_->setChecked(true);
  resetSettingsAction_ = MenuItem(options, "resetSettingsAction", tr("設定を初期値に戻す(&I)"));
}

QWidget* MainWindow::BuildCommandButtons() {
  auto* box = new QGroupBox(tr("コマンド"));
  box->setObjectName("commandPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setSpacing(4);
  newBackgroundButton_ =
      CommandButton("newBackgroundButton", tr("新規作成"), tr("無地のイメージを新規作成"));
  openBackgroundButton_ =
      CommandButton("openBackgroundButton", tr("画像読込"), tr("イメージに画像読み込み"));
  pasteBackgroundButton_ = CommandButton("pasteBackgroundButton", tr("画像貼付け"),
                                         tr("クリップボードから画像貼りつけ"));
  openMaskButton_ = CommandButton("openMaskButton", tr("マスク読込"), tr("マスク画像読み込み"));
  pasteMaskButton_ = CommandButton("pasteMaskButton", tr("マスク貼付け"),
                                   tr("クリップボードからマスク画像を貼りつけ"));
  openPenPictureButton_ =
      CommandButton("openPenPictureButton", tr("ペン画像"), tr("ペンの画像を読み込みます"));
  saveAnimationButton_ =
      CommandButton("saveAnimationButton", tr("保存"), tr("GIFファイル作成保存"));
  copyPictureButton_ = CommandButton("copyPictureButton", tr("画像コピー"),
                                     tr("表示中の画像をクリップボードにコピーします"));
  loadScoreButton_ =
      CommandButton("loadScoreButton", tr("スコア読込"), tr("保存したスコアを読み込みます"));
  saveScoreButton_ = CommandButton("saveScoreButton", tr("スコア保存"), tr("スコアを保存します"));
  copyScoreButton_ = CommandButton("copyScoreButton", tr("コピー"), tr("スコアコピー"));
  pasteScoreButton_ = CommandButton("pasteScoreButton", tr("貼りつけ"), tr("スコア貼りつけ"));
  cutScoreButton_ = CommandButton("cutScoreButton", tr("カット"), tr("スコアカット"));
  deleteScoreButton_ = CommandButton("deleteScoreButton", tr("削除"), tr("スコア削除"));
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
  auto* box = new QGroupBox(tr("ツール"));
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
    if (!mode.hasToolButton) {
      continue;
    }
    auto* button = new QToolButton;
    button->setObjectName(ToolButtonName(mode.code));
    button->setToolTip(ToolHintText(mode.code));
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
  hideMaskButton_->setText(tr("背景"));
  hideMaskButton_->setToolTip(tr("マスク画像を消します"));
  showMaskButton_ = new QToolButton;
  showMaskButton_->setObjectName("showMaskButton");
  showMaskButton_->setText(tr("マスク"));
  showMaskButton_->setToolTip(tr("マスク画像を表示します"));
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
  drawColorSwatch_->setToolTip(tr("描画色：クリックで色変更"));
  backgroundColorSwatch_ = new ColorShape("backgroundColorSwatch", kWhite);
  backgroundColorSwatch_->setToolTip(tr("背景色：クリックで色変更"));
  cellDrawColorSwatch_ = new ColorShape("cellDrawColorSwatch", kBlack);
  cellDrawColorSwatch_->setToolTip(
      tr("そのスコアで使われた描画色です。クリックすると現在の描画色になります。"));
  cellBackgroundColorSwatch_ = new ColorShape("cellBackgroundColorSwatch", kWhite);
  cellBackgroundColorSwatch_->setToolTip(
      tr("そのスコアで使われた背景色です。クリックすると現在の描画色になります。"));
  colors->addWidget(Label("", tr("描画色")), 0, 0, Qt::AlignHCenter);
  colors->addWidget(Label("", tr("背景色")), 0, 1, Qt::AlignHCenter);
  colors->addWidget(Label("", tr("スコアの色")), 0, 2, 1, 2, Qt::AlignHCenter);
  colors->addWidget(drawColorSwatch_, 1, 0, Qt::AlignHCenter);
  colors->addWidget(backgroundColorSwatch_, 1, 1, Qt::AlignHCenter);
  colors->addWidget(cellDrawColorSwatch_, 1, 2, Qt::AlignHCenter);
  colors->addWidget(cellBackgroundColorSwatch_, 1, 3, Qt::AlignHCenter);
  layout->addLayout(colors);
  return box;
}

QWidget* MainWindow::BuildSettingsPanel() {
  auto* box = new QGroupBox(tr("設定"));
  box->setObjectName("settingsPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int row = 0;

  penSizeBox_ = new SpinEdit("penSizeBox", 1, 99, 1, 2);
  penSizeBox_->setToolTip(tr("ペンサイズ変更"));
  sensitivityBox_ = new SpinEdit("sensitivityBox", 0, 99, 0, 2);
  sensitivityBox_->setToolTip(tr("マウスの感度を変更します"));
  grid->addWidget(Label("", tr("ペンサイズ")), row, 0);
  grid->addWidget(penSizeBox_, row, 1);
  grid->addWidget(Label("", tr("感度")), row, 2);
  grid->addWidget(sensitivityBox_, row, 3);
  ++row;

  waitBox_ = new SpinEdit("waitBox", 0, 1000, 0, 4);
  waitBox_->setToolTip(tr("ＧＩＦの待ち時間設定"));
  intervalCountBox_ = new SpinEdit("intervalCountBox", 1, 499, 1, 3);
  intervalCountBox_->setToolTip(tr("スコア調整の数を指定します"));
  grid->addWidget(Label("", tr("待ち時間")), row, 0);
  grid->addWidget(waitBox_, row, 1);
  grid->addWidget(Label("", tr("調整数")), row, 2);
  grid->addWidget(intervalCountBox_, row, 3);
  ++row;

  zoomGroup_ = new RadioGroup("zoomGroup", tr("拡大"), {"1", "2", "3", "4", "5", "6"});
  zoomGroup_->SetItemIndex(0);
  grid->addWidget(zoomGroup_, row, 0, 1, 4);
  ++row;

  colorReductionBox_ = new QComboBox;
  colorReductionBox_->setObjectName("colorReductionBox");
  colorReductionBox_->setToolTip(tr("減色設定"));
  colorReductionBox_->addItem(tr("256デイザ"));
  for (const char* item : {"256", "128", "64", "32", "16", "8"}) {
    colorReductionBox_->addItem(QString::fromLatin1(item));
  }
  grid->addWidget(Label("", tr("減色")), row, 0);
  grid->addWidget(colorReductionBox_, row, 1, 1, 3);
  ++row;

  sizeOptimizationCheck_ = CheckBox("sizeOptimizationCheck", tr("サイズ最適化"), QString(), true);
  transparentGifCheck_ = CheckBox("transparentGifCheck", tr("透過GIF"), QString(), false);
  grid->addWidget(sizeOptimizationCheck_, row, 0, 1, 2);
  grid->addWidget(transparentGifCheck_, row, 2, 1, 2);
  ++row;
  unchangedPixelsCheck_ = CheckBox("unchangedPixelsCheck", tr("S最適化"), QString(), false);
  unchangedPixelsColorSwatch_ = new ColorShape("unchangedPixelsColorSwatch", kWhite);
  unchangedPixelsColorSwatch_->setToolTip(tr("S最適化の色を指定します"));
  unchangedPixelsColorSwatch_->setFixedSize(22, 22);
  grid->addWidget(unchangedPixelsCheck_, row, 0, 1, 2);
  grid->addWidget(unchangedPixelsColorSwatch_, row, 2, Qt::AlignLeft);
  ++row;
  smallestGifCheck_ = CheckBox("smallestGifCheck", tr("最小GIF"),
                               tr("変化のない画素を透明にして最も小さいGIFにします"
                                  "（サイズ最適化だけの時に使えます）"),
                               false);
  grid->addWidget(smallestGifCheck_, row, 0, 1, 4);
  ++row;

  penViewCheck_ = CheckBox("penViewCheck", tr("ペン表示"), tr("ペンの絵を表示します"), false);
  pointerCrossCheck_ = CheckBox("pointerCrossCheck", tr("ポインタ表示"),
                                tr("ポインタのある位置に十字線を描きます"), false);
  grid->addWidget(penViewCheck_, row, 0, 1, 2);
  grid->addWidget(pointerCrossCheck_, row, 2, 1, 2);
  ++row;
  reversePlayCheck_ = CheckBox("reversePlayCheck", tr("逆再生"), QString(), false);
  laserCheck_ = CheckBox("laserCheck", tr("レーザー"), QString(), false);
  grid->addWidget(reversePlayCheck_, row, 0, 1, 2);
  grid->addWidget(laserCheck_, row, 2, 1, 2);
  ++row;

  adjustIntervalButton_ = CommandButton("adjustIntervalButton", tr("スコア調整"),
                                        tr("描画済みスコアの間隔調整をします"));
  setColorsButton_ =
      CommandButton("setColorsButton", tr("色セット"), tr("描画済みスコアの描画色を変更します"));
  setPenSizeButton_ = CommandButton("setPenSizeButton", tr("ペンセット"),
                                    tr("描画済みスコアのペンサイズを変更します"));
  setPointButton_ = CommandButton("setPointButton", tr("ポイントセット"),
                                  tr("設定済みアクションのポインタを指定位置にセットします"));
  laserSettingsButton_ = CommandButton("laserSettingsButton", tr("レーザー設定"), QString());
  testPlaybackButton_ = CommandButton("testPlaybackButton", tr("テスト"), tr("テスト表示します"));
  QPushButton* buttons[] = {adjustIntervalButton_, setColorsButton_,     setPenSizeButton_,
                            setPointButton_,       laserSettingsButton_, testPlaybackButton_};
  for (int i = 0; i < 6; ++i) {
    grid->addWidget(buttons[i], row + i / 2, (i % 2) * 2, 1, 2);
  }
  row += 3;
  return box;
}

QWidget* MainWindow::BuildStatusPanel() {
  auto* box = new QGroupBox(tr("スコア"));
  box->setObjectName("statusPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setHorizontalSpacing(6);
  grid->setVerticalSpacing(4);
  int row = 0;

  modeLabel_ = StaticText("modeLabel", NoModeText(), QString(), 80);
  grid->addWidget(Label("", tr("Mode=")), row, 0);
  grid->addWidget(modeLabel_, row, 1, 1, 3);
  ++row;

  mouseXLabel_ = StaticText("mouseXLabel", QStringLiteral("0"), QString(), 50);
  mouseYLabel_ = StaticText("mouseYLabel", QStringLiteral("0"), QString(), 50);
  grid->addWidget(Label("", tr("X")), row, 0);
  grid->addWidget(mouseXLabel_, row, 1);
  grid->addWidget(Label("", tr("Y")), row, 2);
  grid->addWidget(mouseYLabel_, row, 3);
  ++row;

  const QString pointHint = tr("フレームにセットされたアクションのポインタ位置です");
  pointXBox_ = new SpinEdit("pointXBox", -99999, 99999, 0, 6);
  pointXBox_->setToolTip(pointHint);
  pointYBox_ = new SpinEdit("pointYBox", -99999, 99999, 0, 6);
  pointYBox_->setToolTip(pointHint);
  grid->addWidget(Label("", tr("点X")), row, 0);
  grid->addWidget(pointXBox_, row, 1);
  grid->addWidget(Label("", tr("点Y")), row, 2);
  grid->addWidget(pointYBox_, row, 3);
  ++row;

  selectionLabel_ = StaticText("selectionLabel", tr("L=%1 R=%2 W=%3").arg(1).arg(1).arg(1),
                               tr("スコアの選択開始位置、終了位置、選択幅を表示しています"), 140);
  grid->addWidget(selectionLabel_, row, 0, 1, 4);
  ++row;
  gridMouseLabel_ =
      StaticText("gridMouseLabel", tr("P=%1").arg(0), tr("マウスのあるスコアの位置です"), 140);
  grid->addWidget(gridMouseLabel_, row, 0, 1, 4);
  ++row;

  exitButton_ = CommandButton("exitButton", tr("終了"), QString());
  clearScoreButton_ =
      CommandButton("clearScoreButton", tr("スコア全消去"), tr("現在のスコアを全て消去します"));
  grid->addWidget(exitButton_, row, 0, 1, 2);
  grid->addWidget(clearScoreButton_, row, 2, 1, 2);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return box;
}

}  // namespace pirukado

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
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

#include "core/playback/step_times.h"
#include "ui/main_window/main_window.h"
#include "ui/mode_text.h"
#include "ui/settings_binding.h"
#include "ui/widgets/color_shape.h"
#include "ui/widgets/picture_view_widget.h"
#include "ui/widgets/radio_group.h"
#include "ui/widgets/score_grid_widget.h"
#include "ui/widgets/spin_edit.h"
#include "ui/widgets/tool_buttons.h"

namespace pirukado {

namespace {

// The box is made without a parent; the layout it is later added to hands it to the panel that
// owns that layout. An empty hint leaves the box without a tooltip.
QCheckBox* CheckBox(const char* name, const QString& caption, const QString& hint, bool checked) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(name);
  if (!hint.isEmpty()) {
    box->setToolTip(hint);
  }
  box->setChecked(checked);
  return box;
}

// An empty name is for captions that nothing looks up, and those keep no object name. The first
// character of the name is read at once, so it must point to a string and never be null.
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
  // The minimum width keeps the field from shrinking around a short text such as "0".
  label->setMinimumWidth(minWidth);
  // The user can mark the value with the mouse and copy it, as in a read-only text field.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

// Builds from the inside out: each panel method returns a filled group box, the boxes go into two
// columns, and the columns go into one scroll area beside the picture. The control fields stay
// null until this has run, so whatever connects or sets the controls has to come after it.
void MainWindow::BuildLayout() {
  setObjectName("mainWindow");
  setWindowTitle(tr("ピルカド絵描きうた ver 1.53"));

  // The menus come first because this call fills commands_, where BuildCommandButton looks up its
  // rows. Built earlier, the panels below would find no row for their buttons.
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
  // The stretch takes the spare height, so the group boxes stay together at the top instead of
  // spreading out.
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
  // The panel is handed over once its columns are filled. The scroll area owns it from here on.
  controlsScroll_->setWidget(panels);
  controlsScroll_->setWidgetResizable(true);
  controlsScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  controlsScroll_->setFrameShape(QFrame::NoFrame);
  // With the horizontal bar switched off, a narrower area would cut off the right edge of the
  // panel with no way to reach it. The width therefore covers the panel, the vertical bar and 2
  // pixels more: a panel of 400 and a bar of 16 give 418. It is worked out once, so the panels
  // must be complete by now.
  controlsScroll_->setMinimumWidth(panels->sizeHint().width() +
                                   controlsScroll_->verticalScrollBar()->sizeHint().width() + 2);
  // The control column keeps its width when the window grows; the extra width goes to the picture,
  // which is added with stretch 1 below.
  controlsScroll_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
  // A scroll area would be a Tab stop that shows no focus; the wheel and its bar scroll it.
  controlsScroll_->setFocusPolicy(Qt::NoFocus);

  // Right: the picture.
  pictureView_ = new PictureViewWidget;
  pictureScroll_ = new QScrollArea;
  pictureScroll_->setObjectName("pictureScroll");
  pictureScroll_->setWidget(pictureView_);
  // The view keeps its own size and is scrolled when it is larger than the area. Resizing it with
  // the area would tie the picture's size to the window's.
  pictureScroll_->setWidgetResizable(false);
  pictureScroll_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  pictureScroll_->setBackgroundRole(QPalette::Dark);
  pictureScroll_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  pictureScroll_->setFocusPolicy(Qt::NoFocus);

  auto* top = new QHBoxLayout;
  top->setSpacing(4);
  top->addWidget(controlsScroll_);
  top->addWidget(pictureScroll_, 1);
  // Only this row has a stretch factor, so the extra height of a taller window goes to the
  // controls and the picture.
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

// Works through the command table once, from top to bottom. A row without a menu is skipped, a row
// that opens a menu adds it to menus_, and any other row becomes an item of a menu already there.
// A menu's row must therefore stand before the rows inside it. The tool items come from the mode
// table afterwards and are not entered in actions_.
void MainWindow::BuildMenus() {
  commands_ = CommandTable();
  QHash<QString, QActionGroup*> groups;
  for (const Command& command : commands_) {
    const QString id = QString::fromLatin1(command.id);
    // Such a command has a button alone; BuildCommandButton finds its row by id later.
    if (!command.menu) {
      continue;
    }
    QMenu* parent = Menu(command.menu);
    if (parent && command.separatorBefore) {
      parent->addSeparator();
    }
    const QString text = tr(command.menuText);
    if (command.opensMenu) {
      // A menu whose parent is not in menus_ goes on the menu bar. A submenu row placed before its
      // parent's row would end up there too.
      QMenu* menu = parent ? parent->addMenu(text) : menuBar()->addMenu(text);
      menu->setObjectName(id + "Menu");
      menus_.insert(id, menu);
      continue;
    }
    // An item, unlike a menu, cannot fall back to the menu bar: its menu must already have been
    // built by an earlier row.
    Q_ASSERT(parent);
    QAction* action = parent->addAction(text);
    action->setObjectName(id + "Action");
    action->setShortcuts(command.keys);
    if (command.icon) {
      action->setIcon(QIcon(QString::fromLatin1(command.icon)));
    }
    if (command.setting) {
      BindCheck(settings_, *command.setting, action);
    }
    // A row with a setting gets its check mark even when it does not set checkable itself.
    action->setCheckable(command.checkable || command.setting);
    if (command.exclusiveGroup) {
      // The reference points into the hash, so the group made for the first row of a name is
      // stored there and later rows of that name join it. A new name starts as a null pointer.
      QActionGroup*& group = groups[QString::fromLatin1(command.exclusiveGroup)];
      if (!group) {
        group = new QActionGroup(this);
        group->setExclusive(true);
      }
      group->addAction(action);
    }
    if (command.run) {
      // The lambda holds its own copy of the function, so the item does not depend on the row
      // staying where it is in commands_. The signal comes when the user picks the item, not when
      // code sets its check mark.
      connect(action, &QAction::triggered, this, [this, run = command.run] { run(*this); });
    }
    actions_.insert(id, action);
  }
  // This matches the starting value of interfaceLanguage_. Setting the mark does not run the
  // command, and the table must hold an item with this id.
  Action("japanese")->setChecked(true);

  // The tools, each on a number key; the menu and the tool buttons always agree.
  QMenu* tools = Menu("tool");
  toolActions_ = new QActionGroup(this);
  toolActions_->setExclusive(true);
  for (const ModeInfo& mode : ModeTable()) {
    // BuildToolPanel skips the same modes, so each tool item has its button and the other way
    // round.
    if (!mode.hasToolButton) {
      continue;
    }
    QAction* action = tools->addAction(ToolHintText(mode.code));
    action->setObjectName(QStringLiteral("toolAction%1").arg(mode.code));
    action->setCheckable(true);
    // The item carries its tool code as a number, so one handler for the whole group can tell
    // which tool was picked.
    action->setData(int(mode.code));
    action->setShortcut(QKeySequence(ToolKey(mode.code)));
    toolActions_->addAction(action);
  }
}

// A command's button, running what its menu item runs. Tab reaches every command; a click
// leaves the focus on the grid.
QPushButton* MainWindow::BuildCommandButton(const char* id) {
  // The ids are C strings, so their characters are compared; comparing the pointers could miss an
  // equal id.
  const auto row = std::find_if(commands_.begin(), commands_.end(),
                                [id](const Command& c) { return std::strcmp(c.id, id) == 0; });
  // The id must be in the table and its row must have a button text. A command that is only in a
  // menu cannot be built here.
  Q_ASSERT(row != commands_.end() && row->buttonText);
  auto* button = new QPushButton(tr(row->buttonText));
  button->setObjectName(QString::fromLatin1(id) + "Button");
  if (row->hint) {
    button->setToolTip(tr(row->hint));
  }
  if (row->icon) {
    button->setIcon(QIcon(QString::fromLatin1(row->icon)));
  }
  button->setFocusPolicy(Qt::TabFocus);
  if (row->run) {
    // The button keeps its own copy of the row's function, as the menu item does, so both run the
    // same command without either triggering the other.
    connect(button, &QPushButton::clicked, this, [this, run = row->run] { run(*this); });
  }
  // Button() finds the button through this entry. A second button for the same id would take the
  // first one's place in it.
  buttons_.insert(QString::fromLatin1(id), button);
  return button;
}

QWidget* MainWindow::BuildCommandButtons() {
  auto* box = new QGroupBox(tr("コマンド"));
  box->setObjectName("commandPanel");
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(6, 4, 6, 6);
  grid->setSpacing(4);
  // The order reads row by row, two buttons to a row, so inserting an id moves every button after
  // it.
  const char* const order[] = {"newBackground", "openBackground", "pasteBackground", "openMask",
                               "pasteMask",     "openPenPicture", "saveAnimation",   "copyPicture",
                               "loadScore",     "saveScore",      "copyScore",       "pasteScore",
                               "cutScore",      "deleteScore"};
  for (int i = 0; i < int(std::size(order)); ++i) {
    // Index 5, openPenPicture, goes to row 2, column 1, both counted from 0.
    grid->addWidget(BuildCommandButton(order[i]), i / 2, i % 2);
  }
  return box;
}

// Stacks three blocks: the tool buttons, the pair that switches between background and mask, and
// the colour swatches.
QWidget* MainWindow::BuildToolPanel() {
  auto* box = new QGroupBox(tr("ツール"));
  box->setObjectName("toolPanel");
  auto* layout = new QVBoxLayout(box);
  layout->setContentsMargins(6, 4, 6, 6);
  layout->setSpacing(6);

  auto* tools = new QGridLayout;
  tools->setSpacing(2);
  // The window is the group's parent, but the group only coordinates the buttons; the panel they
  // are laid out in owns them.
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
    // The tool code doubles as the button's id in the group, so the checked id is the tool itself.
    toolGroup_->addButton(button, mode.code);
    // The array is indexed by tool code and has 13 places, so a mode with a button needs a code
    // from 0 to 12. The places of modes without a button stay null.
    toolButtons_[mode.code] = button;
    // The count covers placed buttons, not modes, so a skipped mode leaves no gap. The eighth
    // button, with placed at 7, goes to row 1, column 1.
    tools->addWidget(button, placed / 6, placed % 6);
    ++placed;
  }
  // This agrees with the starting value of tool_, and it needs the pen to have a tool button.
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
  // The order in this list is the order on screen, with the background button on the left.
  for (QToolButton* b : {hideMaskButton_, showMaskButton_}) {
    b->setCheckable(true);
    b->setFocusPolicy(Qt::TabFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    maskViewGroup_->addButton(b);
    mask->addWidget(b);
  }
  // One button of the exclusive pair has to be down from the start, and it is the background. The
  // mask button starts disabled, so a click cannot switch to the mask until other code enables it.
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
      tr("そのスコアで使われた背景色です。クリックすると現在の背景色になります。"));
  colors->addWidget(Label("", tr("描画色")), 0, 0, Qt::AlignHCenter);
  colors->addWidget(Label("", tr("背景色")), 0, 1, Qt::AlignHCenter);
  // One caption spans columns 2 and 3, above both swatches of the current cell.
  colors->addWidget(Label("", tr("スコアの色")), 0, 2, 1, 2, Qt::AlignHCenter);
  colors->addWidget(drawColorSwatch_, 1, 0, Qt::AlignHCenter);
  colors->addWidget(backgroundColorSwatch_, 1, 1, Qt::AlignHCenter);
  colors->addWidget(cellDrawColorSwatch_, 1, 2, Qt::AlignHCenter);
  colors->addWidget(cellBackgroundColorSwatch_, 1, 3, Qt::AlignHCenter);
  layout->addLayout(colors);
  return box;
}

// Fills a grid of four columns, mostly caption, box, caption, box; check boxes and buttons take
// two columns each. The row counter moves on after each line, so a line can be inserted without
// renumbering the others.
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

  // The pace is the time given to a frame whose wait is 0, so its own range starts at 1 while the
  // wait box allows 0. It counts in hundredths of a second: 10 is a tenth of a second.
  zeroWaitPaceBox_ = new SpinEdit("zeroWaitPaceBox", 1, 1000, kDefaultZeroWaitPace, 4);
  zeroWaitPaceBox_->setToolTip(
      tr("待ち時間 0 のコマを表示する長さ（1/100 秒）。テスト表示とすべての書き出しで使います。"
         "10 はブラウザが GIF の待ち時間 0 を再生する長さです"));
  auto* paceLabel = Label("", tr("待ち0の長さ"));
  // The buddy ties the caption to its box for assistive tools. The longer caption takes two
  // columns, which puts the box in the third.
  paceLabel->setBuddy(zeroWaitPaceBox_);
  grid->addWidget(paceLabel, row, 0, 1, 2);
  grid->addWidget(zeroWaitPaceBox_, row, 2);
  ++row;

  zoomGroup_ = new RadioGroup("zoomGroup", tr("拡大"), {"1", "2", "3", "4", "5", "6"});
  // The index counts from 0 and the zoom from 1, so index 0 is zoom 1 and index 5 is zoom 6.
  zoomGroup_->SetItemIndex(0);
  grid->addWidget(zoomGroup_, row, 0, 1, 4);
  ++row;

  colorReductionBox_ = new QComboBox;
  colorReductionBox_->setObjectName("colorReductionBox");
  colorReductionBox_->setToolTip(tr("減色設定"));
  // The entries are numbered from 0 in the order they are added: the dithered 256 is 0, the plain
  // 256 is 1, 8 is 6 and the exact colours are 7. An entry inserted in between would shift the
  // index of those after it.
  colorReductionBox_->addItem(tr("256デイザ"));
  for (const char* item : {"256", "128", "64", "32", "16", "8"}) {
    // The plain numbers read the same in every language, so they do not go through tr.
    colorReductionBox_->addItem(QString::fromLatin1(item));
  }
  // Every colour as it is when the frames hold 256 or fewer; the ones that matter most
  // otherwise.
  colorReductionBox_->addItem(tr("正確な色"));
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
  // The swatch stands on the row of the check box whose colour it sets; left alignment keeps it
  // next to that box.
  grid->addWidget(unchangedPixelsColorSwatch_, row, 2, Qt::AlignLeft);
  ++row;
  // The hint tells the user that this works only with size optimisation on by itself. This method
  // leaves the box enabled whatever the other boxes say.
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

  const char* const buttons[] = {"adjustInterval", "setColors",     "setPenSize",
                                 "setPoint",       "laserSettings", "testPlayback"};
  for (int i = 0; i < int(std::size(buttons)); ++i) {
    // Each button spans two of the four columns. Index 3, setPoint, goes one row below the first,
    // starting at column 2.
    grid->addWidget(BuildCommandButton(buttons[i]), row + i / 2, (i % 2) * 2, 1, 2);
  }
  row += 3;
  return box;
}

// Shows the current cell, the mouse and the selection. Only the two point boxes can be edited; the
// other values are text fields, filled here with starting texts until the display is refreshed.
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

  // The minimum width leaves room for longer numbers than the starting 0, since BuildLayout takes
  // the width of the control column only once, from the panels as they are built.
  mouseXLabel_ = StaticText("mouseXLabel", QStringLiteral("0"), QString(), 50);
  mouseYLabel_ = StaticText("mouseYLabel", QStringLiteral("0"), QString(), 50);
  grid->addWidget(Label("", tr("X")), row, 0);
  grid->addWidget(mouseXLabel_, row, 1);
  grid->addWidget(Label("", tr("Y")), row, 2);
  grid->addWidget(mouseYLabel_, row, 3);
  ++row;

  const QString pointHint = tr("フレームにセットされたアクションのポインタ位置です");
  // Both point boxes accept negative numbers, so a point left of or above the picture's corner can
  // be shown and typed.
  pointXBox_ = new SpinEdit("pointXBox", -99999, 99999, 0, 6);
  pointXBox_->setToolTip(pointHint);
  pointYBox_ = new SpinEdit("pointYBox", -99999, 99999, 0, 6);
  pointYBox_->setToolTip(pointHint);
  grid->addWidget(Label("", tr("点X")), row, 0);
  grid->addWidget(pointXBox_, row, 1);
  grid->addWidget(Label("", tr("点Y")), row, 2);
  grid->addWidget(pointYBox_, row, 3);
  ++row;

  // The pattern is translated before the numbers are put in, so a translation must keep all three
  // place marks. The start text stands for a single cell: start 1, end 1, width 1.
  selectionLabel_ = StaticText("selectionLabel", tr("L=%1 R=%2 W=%3").arg(1).arg(1).arg(1),
                               tr("スコアの選択開始位置、終了位置、選択幅を表示しています"), 140);
  grid->addWidget(selectionLabel_, row, 0, 1, 4);
  ++row;
  gridMouseLabel_ =
      StaticText("gridMouseLabel", tr("P=%1").arg(0), tr("マウスのあるスコアの位置です"), 140);
  grid->addWidget(gridMouseLabel_, row, 0, 1, 4);
  ++row;

  // Both ids need a row with a button text in the command table, like the buttons of the other
  // panels.
  grid->addWidget(BuildCommandButton("exit"), row, 0, 1, 2);
  grid->addWidget(BuildCommandButton("clearScore"), row, 2, 1, 2);
  // The value columns 1 and 3 share the spare width equally, while the caption columns 0 and 2
  // stay as narrow as their texts.
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(3, 1);
  return box;
}

}  // namespace pirukado

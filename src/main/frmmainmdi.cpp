/*
 * Builds the frame window, its menu actions and its four children, then restores their placement
 * from the settings file. On a first run it instead lays them out maximised and cascaded, and
 * saves at once. The children are reached through the shared ProgramWindows registry, which the
 * frame clears on close and in its destructor. Menu commands toggle, arrange or redraw the
 * children, change the magnification in the shared state, or open dialogs that are made on first
 * use and shown modally. Help topics come from a context number stored as a property on each
 * action and menu, and are read when F1 is pressed.
 */
#include "frmmainmdi.h"

#include "picturecommands.h"

#include "dlgconfig.h"
#include "dlgreadcsvfile.h"
#include "dlgsearch.h"
#include "dlgstation.h"
#include "dlgversion.h"
#include "filelocations.h"
#include "formsettings.h"
#include "frminforoute.h"
#include "frminfostation.h"
#include "frminfotrain.h"
#include "frmmap.h"
#include "helptopics.h"
#include "helpviewer.h"
#include "listgrid.h"
#include "logicaldpi.h"
#include "numbers.h"
#include "profilefile.h"
#include "publicmodule.h"
#include "startup.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace {

// Name of the dynamic property holding a help context number on each action and menu; a value of
// 0, or no property at all, reads as 0 and means the item has no topic of its own.
const char *const kHelpProperty = "helpContextId";

} // namespace

// Members are initialised in their declared order, which puts m_windows before m_pictures, which
// receives it by reference.
frmMainMDI::frmMainMDI(PublicModule &state, const QString &appPath, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_appPath(appPath), m_mdiArea(new QMdiArea(this)),
      m_windows(state), m_placement(*this), m_pictures(new PictureCommands(state, m_windows, this))
{
    setObjectName(QStringLiteral("frmMainMDI"));
    setCentralWidget(m_mdiArea);
    // The registry's help hook lets the children open a topic through this frame's single help
    // viewer.
    m_windows.showHelpTopic = [this](int contextId) { showHelpTopic(contextId); };
    // The order matters: createMenus() places the actions that createActions() made, and
    // loadWindows() gives the map the pop-up menu built in createMenus().
    createActions();
    createMenus();
    loadWindows();
}

frmMainMDI::~frmMainMDI()
{
    // The children go with the area; nothing may reach them through the registry after that.
    m_windows.map = nullptr;
    m_windows.station = nullptr;
    m_windows.route = nullptr;
    m_windows.train = nullptr;
}

// Only direct children are searched. Every action made here is parented to the frame, while
// separators belong to their menus and are not found. Example: "mnuPopupScale(4)" finds the 4×
// magnification item.
QAction *frmMainMDI::action(const QString &name) const
{
    return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QMdiSubWindow *frmMainMDI::mapSubWindow() const
{
    return m_windows.map ? m_windows.map->subWindow() : nullptr;
}

void frmMainMDI::createActions()
{
    // The slot may be a member function pointer or a lambda, and the generic parameter lets
    // connect() take either. Each action gets its object name for action() and its help number for
    // F1.
    auto add = [this](const char *name, const QString &caption, const QKeySequence &shortcut,
                      int helpId, auto slot) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        // The frame's shortcuts work whichever child window has the focus.
        action->setShortcutContext(Qt::ApplicationShortcut);
        // A helpId of 0, as on mnuConfig, leaves the item without a topic, so F1 on it in an open
        // menu falls back to the menu's number, here kHelpFileMenu.
        action->setProperty(kHelpProperty, helpId);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // An empty key sequence, so the item has no shortcut.
    const QKeySequence none;
    mnuFileReadCSVFile =
        add("mnuFileReadCSVFile", QStringLiteral("データファイルの再読込（CSV形式）(&O)..."), none,
            kHelpFileMenu, &frmMainMDI::mnuFileReadCSVFile_Click);
    mnuConfig = add("mnuConfig", QStringLiteral("設定(&C)..."), QKeySequence(Qt::CTRL | Qt::Key_S),
                    0, &frmMainMDI::mnuConfig_Click);
    mnuFileSavePicture = add("mnuFileSavePicture", QStringLiteral("地図を画像として保存(&G)..."),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), kHelpFileMenu,
                             [this] { m_pictures->savePicture(); });
    mnuFileCopyMap = add("mnuFileCopyMap", QStringLiteral("地図をコピー(&Y)"),
                         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), kHelpFileMenu,
                         [this] { m_pictures->copyMap(); });
    mnuFilePrint =
        add("mnuFilePrint", QStringLiteral("印刷(&P)..."), QKeySequence(Qt::CTRL | Qt::Key_P),
            kHelpFileMenu, [this] { m_pictures->printMap(); });
    mnuFileExit = add("mnuFileExit", QStringLiteral("終了(&X)"), none, kHelpFileMenu,
                      &frmMainMDI::mnuFileExit_Click);
    mnuInfoMap =
        add("mnuInfoMap", QStringLiteral("路線地図(&M)"), QKeySequence(Qt::CTRL | Qt::Key_V),
            kHelpInfoMenu, &frmMainMDI::mnuInfoMap_Click);
    mnuInfoStation =
        add("mnuInfoStation", QStringLiteral("駅一覧(&S)"), QKeySequence(Qt::CTRL | Qt::Key_Z),
            kHelpInfoMenu, &frmMainMDI::mnuInfoStation_Click);
    mnuInfoRoute =
        add("mnuInfoRoute", QStringLiteral("路線一覧(&R)"), QKeySequence(Qt::CTRL | Qt::Key_X),
            kHelpInfoMenu, &frmMainMDI::mnuInfoRoute_Click);
    mnuInfoTrain =
        add("mnuInfoTrain", QStringLiteral("列車一覧(&T)"), QKeySequence(Qt::CTRL | Qt::Key_C),
            kHelpInfoMenu, &frmMainMDI::mnuInfoTrain_Click);
    mnuSearch = add("mnuSearch", QStringLiteral("検索(&S)..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                    kHelpInfoMenu, &frmMainMDI::mnuSearch_Click);
    mnuWindowStandard = add("mnuWindowStandard", QStringLiteral("標準配置(&S)"), none,
                            kHelpWindowMenu, &frmMainMDI::mnuWindowStandard_Click);
    mnuWindowCascade = add("mnuWindowCascade", QStringLiteral("重ねて表示(&C)"), none,
                           kHelpWindowMenu, &frmMainMDI::mnuWindowCascade_Click);
    mnuWindowFour = add("mnuWindowFour", QStringLiteral("４分割表示(&F)"), none, kHelpWindowMenu,
                        &frmMainMDI::mnuWindowFour_Click);
    mnuMapExpand =
        add("mnuMapExpand", QStringLiteral("地図拡大(&E)"), QKeySequence(Qt::CTRL | Qt::Key_E),
            kHelpWindowMenu, &frmMainMDI::mnuMapExpand_Click);
    mnuMapReduce =
        add("mnuMapReduce", QStringLiteral("地図縮小(&R)"), QKeySequence(Qt::CTRL | Qt::Key_R),
            kHelpWindowMenu, &frmMainMDI::mnuMapReduce_Click);
    mnuHelpFirst = add("mnuHelpFirst", QStringLiteral("はじめに(&F)"), none, kHelpHelpMenu,
                       &frmMainMDI::mnuHelpFirst_Click);
    // The full-width opening parenthesis is part of the caption.
    mnuHelpTopic = add("mnuHelpTopic", QStringLiteral("トピックの検索（&H)"), none, kHelpHelpMenu,
                       &frmMainMDI::mnuHelpTopic_Click);
    mnuHelpVersion = add("mnuHelpVersion", QStringLiteral("バージョン情報(&A)..."), none,
                         kHelpHelpMenu, &frmMainMDI::mnuHelpVersion_Click);

    // F1: the topic of the active window, or of the highlighted item of an open menu.
    helpContextAction = add("helpContext", QStringLiteral("ヘルプ"), QKeySequence(Qt::Key_F1), 0,
                            [this] { showHelpTopic(activeHelpContext()); });
    // Added to the frame itself so its F1 shortcut is active even though the action is in no menu.
    addAction(helpContextAction);

    // Magnification and caption for each pop-up item; its length must match mnuPopupScale, whose
    // size bounds the loop.
    const std::pair<int, QString> scales[] = {{1, QStringLiteral("等倍表示")},
                                              {2, QStringLiteral("２倍表示")},
                                              {4, QStringLiteral("４倍表示")},
                                              {8, QStringLiteral("８倍表示")}};
    for (std::size_t i = 0; i < mnuPopupScale.size(); ++i) {
        const auto &[index, caption] = scales[i];
        auto *action = new QAction(caption, this);
        // Named by magnification, not position: the second item (i = 1) is "mnuPopupScale(2)" and
        // sets the magnification to 2 when chosen.
        action->setObjectName(QStringLiteral("mnuPopupScale(%1)").arg(index));
        connect(action, &QAction::triggered, this,
                [this, index = index] { mnuPopupScale_Click(index); });
        mnuPopupScale[i] = action;
    }
}

void frmMainMDI::createMenus()
{
    // Each menu carries its own help number and is watched by eventFilter(), which handles F1
    // while that menu is open.
    auto addMenu = [this](const char *name, const QString &caption, int helpId) {
        QMenu *menu = menuBar()->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->setProperty(kHelpProperty, helpId);
        menu->installEventFilter(this);
        return menu;
    };
    auto separator = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    QMenu *file = addMenu("mnuFile", QStringLiteral("ファイル(&F)"), kHelpFileMenu);
    file->addAction(mnuFileReadCSVFile);
    separator(file, "mnuFileSeparator1");
    file->addAction(mnuConfig);
    separator(file, "mnuFileSeparator2");
    file->addAction(mnuFileSavePicture);
    file->addAction(mnuFileCopyMap);
    file->addAction(mnuFilePrint);
    separator(file, "mnuFileSeparator3");
    file->addAction(mnuFileExit);

    QMenu *info = addMenu("mnuInfo", QStringLiteral("情報(&I)"), kHelpInfoMenu);
    info->addAction(mnuInfoMap);
    separator(info, "mnuInfoSeparator1");
    info->addAction(mnuInfoStation);
    info->addAction(mnuInfoRoute);
    info->addAction(mnuInfoTrain);
    separator(info, "mnuInfoSeparator2");
    info->addAction(mnuSearch);

    QMenu *window = addMenu("mnuWindow", QStringLiteral("ウィンドウ(&W)"), kHelpWindowMenu);
    window->addAction(mnuWindowStandard);
    window->addAction(mnuWindowCascade);
    window->addAction(mnuWindowFour);
    separator(window, "mnuWindowSeparator1");
    window->addAction(mnuMapExpand);
    window->addAction(mnuMapReduce);

    QMenu *help = addMenu("mnuHelp", QStringLiteral("ヘルプ(&H)"), kHelpHelpMenu);
    help->addAction(mnuHelpFirst);
    help->addAction(mnuHelpTopic);
    separator(help, "mnuHelpSeparator1");
    help->addAction(mnuHelpVersion);

    // Never in the menu bar: the map window opens it at the cursor.
    m_mnuPopup = new QMenu(QStringLiteral("ポップアップメニュー（非表示）"), this);
    // Not added to the menu bar and given no help property, so F1 inside it falls to
    // kHelpIntroduction.
    m_mnuPopup->setObjectName(QStringLiteral("mnuPopup"));
    for (QAction *scale : mnuPopupScale)
        m_mnuPopup->addAction(scale);
}

// Creates the map window and the three lists as hidden subwindows and records each in m_windows as
// it is made.
void frmMainMDI::createChildren()
{
    auto addChild = [this](QWidget *child) {
        QMdiSubWindow *sub = m_mdiArea->addSubWindow(child);
        sub->setWindowTitle(child->windowTitle());
        // Keeps each subwindow's title in step with its child's caption after later changes.
        connect(child, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
        // Hidden until the settings file or the first layout says otherwise.
        sub->hide();
        return sub;
    };

    auto *map = new frmMap(m_state);
    m_windows.map = map;
    addChild(map);
    map->setPopupMenu(m_mnuPopup);
    // The map canvas reaches the lists through the registry to highlight their rows.
    map->canvas().setListHighlight(&m_windows);
    connect(map, &frmMap::frameCaptionChanged, this, &QWidget::setWindowTitle);
    // Pressing a station on the map opens the station dialog, made on first use, for that station.
    connect(map, &frmMap::stationPressed, this,
            [this](qint16 station) { stationDialog()->showForStation(station); });

    m_windows.station = new frmInfoStation(m_state, m_windows);
    m_windows.route = new frmInfoRoute(m_state, m_windows);
    m_windows.train = new frmInfoTrain(m_state, m_windows);
    // Each list is cast to its common base so one loop adds all three, in station, route, train
    // order.
    for (frmInfoList *list :
         {static_cast<frmInfoList *>(m_windows.station),
          static_cast<frmInfoList *>(m_windows.route), static_cast<frmInfoList *>(m_windows.train)})
        addChild(list);
}

void frmMainMDI::loadWindows()
{
    setWindowTitle(m_state.strAppTitle);
    // The settings file path is set before the children exist and before the existence test below
    // reads it.
    m_state.strIniFile = SettingsFilePath(m_appPath);
    createChildren();

    // Defaults are set first; when a settings file exists they are then replaced by the saved
    // placement.
    m_placement.setDefault();
    // The same children load in both branches. LoadSettings() runs only when the settings file
    // exists, and for each list only after its setUpGrid().
    if (ProfileFile(m_state.strIniFile).exists()) {
        m_placement.restore(m_state);
        // Each child's own load runs before its settings are applied.
        m_windows.map->loadSettings();
        m_windows.station->setUpGrid();
        m_windows.station->LoadSettings();
        m_windows.route->setUpGrid();
        m_windows.route->LoadSettings();
        m_windows.train->setUpGrid();
        m_windows.train->LoadSettings();
    } else {
        m_windows.map->loadSettings();
        m_windows.station->setUpGrid();
        m_windows.route->setUpGrid();
        m_windows.train->setUpGrid();
        // First run: a maximised frame with its children cascaded, saved at once so that the
        // settings file exists from now on. The cascade is laid out again when the window
        // system has given the frame its maximised size.
        m_placement.showMaximized();
        mnuWindowCascade_Click();
        saveAllSections();
        m_firstRunLayoutPending = true;
    }
    // The map is made active and focused only if the restored or first-run state left it visible.
    if (QMdiSubWindow *sub = mapSubWindow(); sub && !sub->isHidden()) {
        m_mdiArea->setActiveSubWindow(sub);
        m_windows.map->setFocus();
    }

    // The run starts with nothing selected.
    m_state.ClearSelection();
}

// Writes the frame's placement and then each child's section; used on a first run and when the
// maximised first-run layout settles.
void frmMainMDI::saveAllSections()
{
    m_placement.save(m_state);
    m_windows.map->SaveSettings();
    m_windows.station->SaveSettings();
    m_windows.route->SaveSettings();
    m_windows.train->SaveSettings();
}

// The placement object is told of every show, move, resize and window state change through these
// four handlers.
void frmMainMDI::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    m_placement.shown();
}

void frmMainMDI::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_placement.moved();
    // While the first-run layout is pending, each resize that finds the frame maximised or filling
    // the available area cascades again. Only once the area is filled is the flag cleared and
    // everything saved, so an early maximised resize at a smaller size cascades but does not save.
    if (m_firstRunLayoutPending && (isMaximized() || m_placement.fillsAvailableArea())) {
        mnuWindowCascade_Click();
        if (m_placement.fillsAvailableArea()) {
            m_firstRunLayoutPending = false;
            saveAllSections();
        }
    }
}

void frmMainMDI::moveEvent(QMoveEvent *event)
{
    QMainWindow::moveEvent(event);
    m_placement.moved();
}

void frmMainMDI::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only window state changes are passed on, together with the state the frame had before.
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Back from maximised the first-run layout is no longer waited for.
        if ((change->oldState() & Qt::WindowMaximized) && windowState() == Qt::WindowNoState)
            m_firstRunLayoutPending = false;
        m_placement.stateChanged(change->oldState());
    }
}

// The caption is derived from the magnification held in the shared state.
void frmMainMDI::showScaleCaption()
{
    setWindowTitle(ScaleCaption(m_state));
}

// Brings the map window forward and then redraws it.
void frmMainMDI::showAndDrawMap()
{
    m_windows.showMapInFront();
    m_windows.map->DrawMap();
}

void frmMainMDI::openOnRequest(const ViewRequest &request)
{
    // An empty request does nothing at all, not even raising the map.
    if (request.empty())
        return;
    // The magnification first: centring clamps the centre for the magnification in force.
    if (request.scale != 0) {
        // A scale of 0 means the magnification is left as it is.
        m_state.nMapScale = request.scale;
        showScaleCaption();
    }
    // A pick of 0 means there is no pick.
    if (request.pick != 0)
        m_windows.pickAndCentre(request.pickKind, request.pick);
    // The explicit centre is applied after the pick, so it wins when both are given.
    if (request.center)
        SetMapCenter(m_state, m_windows.map->view(), request.center->x, request.center->y);
    // As the search dialog leaves the map when it closes on a choice.
    if (QMdiSubWindow *sub = mapSubWindow(); sub && sub->isMinimized())
        sub->showNormal();
    showAndDrawMap();
}

// Menu commands -------------------------------------------------------------------------------

template <typename Dialog> Dialog *frmMainMDI::dialog(QPointer<Dialog> &slot)
{
    // The QPointer empties if the dialog is destroyed, so the next request makes a new one.
    // Otherwise the same dialog, parented to the frame, is returned each time.
    if (!slot)
        slot = new Dialog(m_state, m_windows, this);
    return slot;
}

dlgSearch *frmMainMDI::searchDialog()
{
    return dialog(m_dlgSearch);
}

dlgConfig *frmMainMDI::configDialog()
{
    return dialog(m_dlgConfig);
}

dlgVersion *frmMainMDI::versionDialog()
{
    return dialog(m_dlgVersion);
}

dlgStation *frmMainMDI::stationDialog()
{
    return dialog(m_dlgStation);
}

dlgReadCSVFile *frmMainMDI::readCSVFileDialog()
{
    return dialog(m_dlgReadCSVFile);
}

// Shows a dialog modally; exec() blocks until the dialog closes.
void frmMainMDI::showModalDialog(QuelbrinDialog *dialog)
{
    // Cleared before every dialog; the magnification commands redraw the map only when this flag
    // is set.
    m_state.bDialogClosed = false;
    // Hidden first, so exec() always shows the dialog again from a hidden state.
    dialog->hide();
    dialog->exec();
}

void frmMainMDI::mnuFileReadCSVFile_Click()
{
    // Cleared before the reload, so only this reload's outcome decides whether the run ends.
    bExitFlag = false;
    dlgReadCSVFile *dialog = readCSVFileDialog();
    showModalDialog(dialog);
    // A file that could not be read may have left its table half overwritten: the run ends,
    // with the settings saved as at any other end.
    bExitFlag = dialog->readFailed();
    // close() goes through closeEvent(), which closes the children, each saving its own section,
    // and then saves the placement.
    if (bExitFlag)
        close();
}

void frmMainMDI::mnuConfig_Click()
{
    showModalDialog(configDialog());
}

void frmMainMDI::mnuSearch_Click()
{
    showModalDialog(searchDialog());
}

void frmMainMDI::mnuHelpVersion_Click()
{
    showModalDialog(versionDialog());
}

void frmMainMDI::mnuFileExit_Click()
{
    // The children are closed before the frame, so closeEvent()'s own call finds m_childrenClosed
    // set and returns at once.
    closeChildrenForExit();
    close();
}

void frmMainMDI::closeChildrenForExit()
{
    // The Exit command closes the children before the frame; the frame's own close then finds
    // them closed and leaves their saved sections alone.
    if (m_childrenClosed)
        return;
    // Set before anything is closed, so a second call, from closeEvent() after the Exit command,
    // does nothing.
    m_childrenClosed = true;
    // The lists, then the map; each saves its own section as it closes.
    for (frmInfoList *list : {static_cast<frmInfoList *>(m_windows.station),
                              static_cast<frmInfoList *>(m_windows.route),
                              static_cast<frmInfoList *>(m_windows.train)}) {
        // Each list is closed only if it and its subwindow exist, and it is marked as closing for
        // exit before the close happens.
        if (list && list->subWindow()) {
            list->setClosingForExit(true);
            list->subWindow()->close();
        }
    }
    // The map is closed after the lists.
    if (m_windows.map && mapSubWindow()) {
        m_windows.map->setClosingForExit(true);
        mapSubWindow()->close();
    }
    // Then the dialogs that exist, closed for good.
    for (QuelbrinDialog *dialog :
         {static_cast<QuelbrinDialog *>(m_dlgSearch), static_cast<QuelbrinDialog *>(m_dlgVersion),
          static_cast<QuelbrinDialog *>(m_dlgConfig), static_cast<QuelbrinDialog *>(m_dlgStation),
          static_cast<QuelbrinDialog *>(m_dlgReadCSVFile)}) {
        // Only dialogs already made are closed; the QPointers of the others are null.
        if (dialog) {
            dialog->setClosingForExit(true);
            dialog->close();
        }
    }
    // The help viewer is closed too, if it was ever opened.
    if (m_helpViewer)
        m_helpViewer->close();
}

// Runs both for the Exit command and for any other close of the frame.
void frmMainMDI::closeEvent(QCloseEvent *event)
{
    // Placement tracking stops and the pending first-run layout is dropped before the children
    // close, so a resize during shutdown cannot cascade and save the sections again.
    m_placement.stopTracking();
    m_firstRunLayoutPending = false;
    closeChildrenForExit();
    // Only the placement is saved here; the children saved their own sections as they closed.
    m_placement.save(m_state);
    // The registry is cleared once the children are closed, so no later event reaches them through
    // it.
    m_windows.map = nullptr;
    m_windows.station = nullptr;
    m_windows.route = nullptr;
    m_windows.train = nullptr;
    event->accept();
}

// Index is the magnification itself (1, 2, 4 or 8), not the item's position.
void frmMainMDI::mnuPopupScale_Click(int Index)
{
    // The point that was right-clicked, clamped for the magnification before the change.
    const MapPoint point =
        ScreenToMap(m_state, m_windows.map->view(), m_windows.map->nDragX, m_windows.map->nDragY);
    // Recentring happens while the old magnification is still in force; only then is the new one
    // stored and the map drawn.
    SetMapCenter(m_state, m_windows.map->view(), point.x, point.y);
    m_state.nMapScale = qint16(Index);
    showScaleCaption();
    m_windows.map->DrawMap();
}

void frmMainMDI::mnuMapExpand_Click()
{
    // Example: 4 becomes 8 and the map is redrawn. 8 becomes 16, is set back to 8, and the command
    // returns with the caption and the map unchanged.
    m_state.nMapScale = qint16(m_state.nMapScale * 2);
    if (m_state.nMapScale > 8) {
        m_state.nMapScale = 8;
        return;
    }
    showScaleCaption();
    if (m_state.bDialogClosed)
        showAndDrawMap();
}

void frmMainMDI::mnuMapReduce_Click()
{
    // The halved magnification is rounded to a whole number: 8 gives 4, and 2 gives 1.
    m_state.nMapScale = qint16(roundHalfEven(m_state.nMapScale / 2.0));
    // Below 1 the magnification is held at 1, and neither the caption nor the map is redrawn.
    if (m_state.nMapScale < 1) {
        m_state.nMapScale = 1;
        return;
    }
    showScaleCaption();
    if (m_state.bDialogClosed)
        showAndDrawMap();
}

// Toggles the map in three cases. If it is visible and active, it is hidden. If it is visible but
// behind, it is brought forward and redrawn. If it is hidden, it is shown and activated.
void frmMainMDI::mnuInfoMap_Click()
{
    QMdiSubWindow *sub = mapSubWindow();
    if (!sub)
        return;
    if (!sub->isHidden()) {
        if (m_mdiArea->activeSubWindow() == sub) {
            sub->hide();
        } else {
            m_mdiArea->setActiveSubWindow(sub);
            m_windows.map->DrawMap();
        }
        return;
    }
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
}

// The same three cases as the map command, for a list; a null list, or one without a subwindow, is
// ignored.
void frmMainMDI::toggleList(frmInfoList *list)
{
    QMdiSubWindow *sub = list ? list->subWindow() : nullptr;
    if (!sub)
        return;
    if (!sub->isHidden()) {
        if (m_mdiArea->activeSubWindow() == sub) {
            // The row highlight is turned off before the list is hidden.
            list->grdInfo->setHighlightMode(HighlightMode::Never);
            sub->hide();
        } else {
            m_mdiArea->setActiveSubWindow(sub);
            list->grdInfo->setFocus();
        }
        return;
    }
    sub->show();
    m_mdiArea->setActiveSubWindow(sub);
    list->grdInfo->setFocus();
}

void frmMainMDI::mnuInfoStation_Click()
{
    toggleList(m_windows.station);
}

void frmMainMDI::mnuInfoRoute_Click()
{
    toggleList(m_windows.route);
}

void frmMainMDI::mnuInfoTrain_Click()
{
    toggleList(m_windows.train);
}

void frmMainMDI::mnuWindowStandard_Click()
{
    arrangeWindows(WindowArrangement::Standard);
}

void frmMainMDI::mnuWindowCascade_Click()
{
    arrangeWindows(WindowArrangement::Cascade);
}

void frmMainMDI::mnuWindowFour_Click()
{
    arrangeWindows(WindowArrangement::Four);
}

// Every child is hidden, placed, and then shown again.
void frmMainMDI::arrangeWindows(WindowArrangement arrangement)
{
    // The children in their fixed order: station list, route list, train list, map window.
    const std::array<QMdiSubWindow *, 4> children = {
        m_windows.station ? m_windows.station->subWindow() : nullptr,
        m_windows.route ? m_windows.route->subWindow() : nullptr,
        m_windows.train ? m_windows.train->subWindow() : nullptr, mapSubWindow()};
    for (QMdiSubWindow *child : children) {
        if (child)
            child->hide();
    }
    // The frame's client area (ScaleWidth, ScaleHeight) is the multiple-document area's viewport.
    const QSize client = m_mdiArea->viewport()->size();
    const double dpiX = LogicalDpiX(*this);
    const double dpiY = LogicalDpiY(*this);
    const auto rects = ArrangementRects(arrangement, float(PixelsToTwips(client.width(), dpiX)),
                                        float(PixelsToTwips(client.height(), dpiY)));
    // The window system takes whole pixels: the unrounded twips are rounded only here.
    auto pixels = [](float twips, double dpi) { return int(roundHalfEven(twips * dpi / 1440.0)); };
    // Each rectangle is converted back as twips × dpi / 1440, so at 96 dpi, 1440 twips give 96
    // pixels; negative sizes are held at 0.
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (!children[i])
            continue;
        // A maximised or minimised child is made normal first so that the geometry applies.
        children[i]->setWindowState(Qt::WindowNoState);
        const QRectF &r = rects[i];
        children[i]->setGeometry(pixels(float(r.x()), dpiX), pixels(float(r.y()), dpiY),
                                 std::max(pixels(float(r.width()), dpiX), 0),
                                 std::max(pixels(float(r.height()), dpiY), 0));
    }
    // Shown and activated in the array's order, so the map, being last, ends up as the active
    // window.
    for (QMdiSubWindow *child : children) {
        if (child) {
            child->show();
            m_mdiArea->setActiveSubWindow(child);
        }
    }
}

// Help ----------------------------------------------------------------------------------------

HelpViewer *frmMainMDI::helpViewer()
{
    // Made on first use with the help file path from the shared state; the QPointer lets a new
    // viewer be made if the old one was destroyed.
    if (!m_helpViewer)
        m_helpViewer = new HelpViewer(m_state.strHelpFile, this);
    return m_helpViewer;
}

void frmMainMDI::showHelpTopic(int contextId)
{
    helpViewer()->showTopic(contextId);
}

void frmMainMDI::mnuHelpFirst_Click()
{
    showHelpTopic(kHelpIntroduction);
}

// Opens the viewer's finder rather than a single topic.
void frmMainMDI::mnuHelpTopic_Click()
{
    helpViewer()->showFinder();
}

// Takes the highlighted item's number if it has one, else the menu's own, and closes the menu.
// Example: F1 on the Config item (number 0) in the File menu gives kHelpFileMenu; in the pop-up
// menu, which has no number, it gives kHelpIntroduction.
int frmMainMDI::menuHelpContext(QMenu *menu)
{
    int contextId = menu->property(kHelpProperty).toInt();
    if (const QAction *item = menu->activeAction()) {
        if (const int itemId = item->property(kHelpProperty).toInt(); itemId != 0)
            contextId = itemId;
    }
    menu->close();
    return contextId != 0 ? contextId : kHelpIntroduction;
}

// Used by the F1 action: an open pop-up is checked first, then the active subwindow.
int frmMainMDI::activeHelpContext()
{
    // Inside an open menu: the highlighted item's topic, or the menu's own.
    if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()))
        return menuHelpContext(menu);

    const QMdiSubWindow *active = m_mdiArea->activeSubWindow();
    if (!active)
        return kHelpIntroduction;
    // The map gives kHelpMap and a list gives its own number; no active window, or any other
    // widget, gives the introduction.
    if (active->widget() == m_windows.map)
        return kHelpMap;
    if (const auto *list = qobject_cast<const frmInfoList *>(active->widget()))
        return list->helpContextId();
    return kHelpIntroduction;
}

// Catches F1 in the menus watched since createMenus(); returning true consumes the key so the menu
// does not act on it.
bool frmMainMDI::eventFilter(QObject *watched, QEvent *event)
{
    // F1 in an open menu: the topic of the highlighted item, or of the menu itself.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            showHelpTopic(menuHelpContext(menu));
            return true;
        }
    }
    // Every other event goes on to the normal handling.
    return QMainWindow::eventFilter(watched, event);
}

#pragma once

#include "frameplacement.h"
#include "programwindows.h"
#include "viewoptions.h"
#include "windowarrangement.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

struct PublicModule;
class HelpViewer;
class PictureCommands;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class frmInfoList;
class frmMap;
class QuelbrinDialog;
class dlgConfig;
class dlgReadCSVFile;
class dlgSearch;
class dlgStation;
class dlgVersion;

// The frame window: a multiple-document area holding the map window and the three lists, the
// menus, and the hidden pop-up menu the map opens. Its caption shows the map's magnification.
class frmMainMDI : public QMainWindow
{
    Q_OBJECT

public:
    // appPath: the folder of the settings file, with "/" at its end.
    frmMainMDI(PublicModule &state, const QString &appPath, QWidget *parent = nullptr);
    ~frmMainMDI() override;

    QMdiArea *mdiArea() const { return m_mdiArea; }
    ProgramWindows &windows() { return m_windows; }
    frmMap *map() const { return m_windows.map; }
    QMdiSubWindow *mapSubWindow() const;
    QMenu *mnuPopup() const { return m_mnuPopup; }
    // A menu item by its object name ("mnuInfoStation", "mnuPopupScale(2)", …), for tests.
    QAction *action(const QString &name) const;
    HelpViewer *helpViewer();

    // Set by the data file reload when a file could not be read: the frame then ends the run.
    bool bExitFlag = false;

    // Menu commands.
    void mnuFileReadCSVFile_Click();
    void mnuConfig_Click();
    void mnuFileExit_Click();
    void mnuInfoMap_Click();
    void mnuInfoStation_Click();
    void mnuInfoRoute_Click();
    void mnuInfoTrain_Click();
    void mnuSearch_Click();
    void mnuWindowStandard_Click();
    void mnuWindowCascade_Click();
    void mnuWindowFour_Click();
    void mnuMapExpand_Click();
    void mnuMapReduce_Click();
    void mnuHelpFirst_Click();
    void mnuHelpTopic_Click();
    void mnuHelpVersion_Click();
    void mnuPopupScale_Click(int Index);

    // Applies a view asked for on the command line, once the frame is shown: the magnification,
    // then the pick as a choice in the search dialog makes it (selected, its list row selected
    // and scrolled into view, the map centred on it), then the centre given; the map then comes
    // forward and is drawn. An empty request changes nothing.
    void openOnRequest(const ViewRequest &request);

    // Opens the help topic of a context number.
    void showHelpTopic(int contextId);

    // The dialogs, each made the first time it is asked for and kept until the run ends.
    dlgSearch *searchDialog();
    dlgConfig *configDialog();
    dlgVersion *versionDialog();
    dlgStation *stationDialog();
    dlgReadCSVFile *readCSVFileDialog();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void createActions();
    void createMenus();
    void createChildren();
    void loadWindows();
    void showScaleCaption();
    void showAndDrawMap();
    void toggleList(frmInfoList *list);
    void arrangeWindows(WindowArrangement arrangement);
    void closeChildrenForExit();
    void saveAllSections();
    int activeHelpContext();
    static int menuHelpContext(QMenu *menu);
    void showModalDialog(QuelbrinDialog *dialog);
    template <typename Dialog> Dialog *dialog(QPointer<Dialog> &slot);

    PublicModule &m_state;
    QString m_appPath;
    QMdiArea *m_mdiArea;
    ProgramWindows m_windows;
    FramePlacement m_placement;
    PictureCommands *m_pictures;

    // The menu commands, each made once in createActions() and placed in createMenus().
    QAction *mnuFileReadCSVFile = nullptr;
    QAction *mnuConfig = nullptr;
    // Pictures of the map: save, copy and print.
    QAction *mnuFileSavePicture = nullptr;
    QAction *mnuFileCopyMap = nullptr;
    QAction *mnuFilePrint = nullptr;
    QAction *mnuFileExit = nullptr;
    QAction *mnuInfoMap = nullptr;
    QAction *mnuInfoStation = nullptr;
    QAction *mnuInfoRoute = nullptr;
    QAction *mnuInfoTrain = nullptr;
    QAction *mnuSearch = nullptr;
    QAction *mnuWindowStandard = nullptr;
    QAction *mnuWindowCascade = nullptr;
    QAction *mnuWindowFour = nullptr;
    QAction *mnuMapExpand = nullptr;
    QAction *mnuMapReduce = nullptr;
    QAction *mnuHelpFirst = nullptr;
    QAction *mnuHelpTopic = nullptr;
    QAction *mnuHelpVersion = nullptr;
    // F1, in the frame but in no menu.
    QAction *helpContextAction = nullptr;
    // The pop-up menu's magnifications 1, 2, 4 and 8.
    std::array<QAction *, 4> mnuPopupScale{};
    QMenu *m_mnuPopup = nullptr;

    QPointer<HelpViewer> m_helpViewer;
    QPointer<dlgSearch> m_dlgSearch;
    QPointer<dlgConfig> m_dlgConfig;
    QPointer<dlgVersion> m_dlgVersion;
    QPointer<dlgStation> m_dlgStation;
    QPointer<dlgReadCSVFile> m_dlgReadCSVFile;
    // On a first run the cascade is laid out again once the frame has its maximised size.
    bool m_firstRunLayoutPending = false;
    bool m_childrenClosed = false;
};

#pragma once

#include "programwindows.h"
#include "windowarrangement.h"

#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <map>

struct PublicModule;
class HelpViewer;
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
    // A menu item by its name ("mnuInfoStation", "mnuPopupScale(2)", …).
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
    void Form_Load();
    void showScaleCaption();
    void showAndDrawMap();
    void toggleList(frmInfoList *list);
    void arrangeWindows(WindowArrangement arrangement);
    void closeChildrenForExit();
    void saveAllSections();
    void rememberNormalGeometry();
    void showFrameMaximized();
    void keepFrameReachable();
    bool fillsAvailableArea() const;
    int activeHelpContext();
    static int menuHelpContext(QMenu *menu);
    void showModalDialog(QuelbrinDialog *dialog);
    template <typename Dialog> Dialog *dialog(QPointer<Dialog> &slot);

    PublicModule &m_state;
    QString m_appPath;
    QMdiArea *m_mdiArea;
    ProgramWindows m_windows;
    QMenu *m_mnuPopup = nullptr;
    std::map<QString, QAction *> m_actions;
    QPointer<HelpViewer> m_helpViewer;
    QPointer<dlgSearch> m_dlgSearch;
    QPointer<dlgConfig> m_dlgConfig;
    QPointer<dlgVersion> m_dlgVersion;
    QPointer<dlgStation> m_dlgStation;
    QPointer<dlgReadCSVFile> m_dlgReadCSVFile;
    // The frame's outer placement in the normal state, kept while it is maximised.
    QRect m_normalGeometry;
    // On a first run the cascade is laid out again once the frame has its maximised size.
    bool m_firstRunLayoutPending = false;
    bool m_closing = false;
    bool m_childrenClosed = false;
    bool m_shownBefore = false;
    // Until the window system has placed the shown frame, its moves are not the user's.
    bool m_placementSettled = false;
};

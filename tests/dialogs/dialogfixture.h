#pragma once

// The windows a dialog works on, built as the frame builds them: the map window and the three
// lists in sub-windows of a multiple-document area, on the sample data, and the registry that
// links them. Dialogs are opened modally the way the frame opens them, with a zero timer that
// acts on the dialog while it runs.

#include "course.h"
#include "frminfolist.h"
#include "frminforoute.h"
#include "frminfostation.h"
#include "frminfotrain.h"
#include "frmmap.h"
#include "listgrid.h"
#include "mapcanvas.h"
#include "mapview.h"
#include "programwindows.h"
#include "publicmodule.h"
#include "quelbrindialog.h"
#include "startup.h"
#include "testsupport.h"

#include <QApplication>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace testsupport {

class DialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        copySampleData(dir.path());
        prepareData();
        appPath = AppPathFromFolder(dir.path());
        ASSERT_TRUE(RunStartup(state, appPath, log.sink()));
        state.strIniFile = appPath + u8("Quelbrin.ini");

        area = std::make_unique<QMdiArea>();
        area->resize(1200, 900);
        map = new frmMap(state);
        mapSub = area->addSubWindow(map);
        map->canvas().setListHighlight(&windows);
        windows.map = map;
        QObject::connect(map, &QWidget::windowTitleChanged, mapSub, &QWidget::setWindowTitle);
        map->loadSettings();

        windows.station = new frmInfoStation(state, windows);
        windows.route = new frmInfoRoute(state, windows);
        windows.train = new frmInfoTrain(state, windows);
        int x = 640;
        for (frmInfoList *list : lists()) {
            QMdiSubWindow *sub = area->addSubWindow(list);
            list->setUpGrid();
            sub->setGeometry(x, 0, 500, 300);
            x += 20;
        }
        area->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        mapSub->setGeometry(0, 0, 640, 480);
        mapSub->show();
        map->repaint();
        area->setActiveSubWindow(mapSub);
    }

    // Runs before start-up reads the data folder; a test may rewrite a file here.
    virtual void prepareData() {}

    std::array<frmInfoList *, 3> lists() const
    {
        return {windows.station, windows.route, windows.train};
    }

    // Opens the dialog the way the frame does and runs `act` while it is shown modally. A
    // dialog still open after `act` is a failure; it is then hidden so the test goes on.
    void runModal(QuelbrinDialog &dialog, const std::function<void()> &act,
                  const std::function<void()> &open = {})
    {
        bool acted = false;
        QTimer::singleShot(0, &dialog, [&] {
            acted = true;
            EXPECT_TRUE(dialog.isVisible());
            // A press moves the focus only in the active window; the offscreen platform does
            // not activate windows by itself.
            QApplication::setActiveWindow(&dialog);
            act();
            if (dialog.isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                dialog.hide();
            }
        });
        if (open) {
            open();
        } else {
            state.bDialogClosed = false;
            dialog.hide();
            dialog.exec();
        }
        EXPECT_TRUE(acted);
    }

    // The pixel of the map picture at a station's centre.
    QRgb stationPixel(qint16 n) const
    {
        const StationRecord &station = state.StationTable[n];
        const QPoint at = MapToScreen(state, station.nStationX, station.nStationY);
        return map->canvas().image().pixel(at);
    }

    // Paints a station point in a colour no drawing uses, so that a later redraw shows.
    static constexpr ColorValue kMarker = 0x123456;
    void markStation(qint16 n) { map->DrawMapPoint(n, kMarker); }
    bool stationMarked(qint16 n) const { return stationPixel(n) == PixelColor(kMarker); }

    qint16 stationNo(const char *name) const { return FindStationNo(state, u8(name)); }

    static QStringList itemTexts(const QListWidget *list)
    {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // Clicks an item of a list box as the user does (press, release on the item).
    static void clickItem(QListWidget *list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    static void doubleClickItem(QListWidget *list, int row)
    {
        const QRect rect = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

    QTemporaryDir dir;
    QString appPath;
    MessageLog log;
    PublicModule state;
    ProgramWindows windows{state};
    std::unique_ptr<QMdiArea> area;
    frmMap *map = nullptr;
    QMdiSubWindow *mapSub = nullptr;
};

} // namespace testsupport

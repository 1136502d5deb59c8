#pragma once

// The whole program on the sample data: a fresh folder with the data files and the help file,
// start-up run on it and the frame shown, as the tests that drive windows need it.

#include "frmmainmdi.h"
#include "frmmap.h"
#include "publicmodule.h"
#include "startup.h"
#include "testsupport.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class FrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        testsupport::copySampleData(dir.path());
        QFile::copy(testsupport::sourcePath("assets/QUELBRIN.HLP"),
                    dir.filePath(QStringLiteral("QUELBRIN.HLP")));
        appPath = AppPathFromFolder(dir.path());
    }

    // Runs start-up on a fresh state and shows the frame, active and exposed.
    void showFrame()
    {
        state = PublicModule();
        ASSERT_TRUE(RunStartup(state, appPath, testsupport::MessageLog().sink()));
        frame = std::make_unique<frmMainMDI>(state, appPath);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    }

    // Gives the map window a known size; its own repaint composes the picture for it.
    void placeMap(int width, int height)
    {
        map()->subWindow()->setGeometry(0, 0, width, height);
        map()->repaint();
    }

    frmMap *map() const { return frame->map(); }
    QString ini() const { return appPath + QStringLiteral("Quelbrin.ini"); }

    QTemporaryDir dir;
    QString appPath;
    PublicModule state;
    std::unique_ptr<frmMainMDI> frame;
};

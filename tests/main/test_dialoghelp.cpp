// Help asked for from each dialog, and a dialog shown a second time, as a user meets them. The
// same tests run under the offscreen platform and, through run_with_openbox.sh, on an X server
// with a window manager, where stacking and placement are the window manager's.

#include "dlgstation.h"
#include "framefixture.h"
#include "helpviewer.h"
#include "qttranslations.h"
#include "quelbrindialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include <functional>

void PrintTo(const QPoint &point, std::ostream *os)
{
    *os << "(" << point.x() << ", " << point.y() << ")";
}

namespace {

struct DialogCommand
{
    const char *name;
    std::function<void(frmMainMDI &)> open;
    int helpTopic;
};

const DialogCommand kCommands[] = {
    {"search", [](frmMainMDI &f) { f.mnuSearch_Click(); }, 22},
    {"colours", [](frmMainMDI &f) { f.mnuConfig_Click(); }, 21},
    {"reload", [](frmMainMDI &f) { f.mnuFileReadCSVFile_Click(); }, 20},
    {"version", [](frmMainMDI &f) { f.mnuHelpVersion_Click(); }, 15},
    {"station", [](frmMainMDI &f) { f.stationDialog()->showForStation(1); }, 23},
};

bool underWindowManager()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The client windows in the window manager's stacking order, bottom first.
QList<WId> stackingOrder()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    xprop.waitForFinished();
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> ids;
    const qsizetype hash = out.indexOf(QLatin1Char('#'));
    for (const QString &item : out.mid(hash + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.append(item.trimmed().toULongLong(nullptr, 16));
    return ids;
}

// Types text into the window as the window system would deliver it: a window blocked by a modal
// dialog drops it.
void typeInto(QWindow *window, const char *text)
{
    for (const char *c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Runs the dialog command; `act` runs inside the dialog's modal loop with the dialog, which it
// must dismiss.
void runDialog(frmMainMDI &frame, const DialogCommand &command,
               const std::function<void(QuelbrinDialog &)> &act)
{
    bool acted = false;
    QTimer::singleShot(0, &frame, [&] {
        auto *dialog = qobject_cast<QuelbrinDialog *>(QApplication::activeModalWidget());
        acted = true;
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog open";
            return;
        }
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
        QApplication::setActiveWindow(dialog);
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog->hide();
        }
    });
    command.open(frame);
    EXPECT_TRUE(acted);
}

class DialogHelp : public FrameFixture
{
};

} // namespace

TEST_F(DialogHelp, F1InEachDialogShowsItsTopicInFrontAndUsableAndItStaysAfterTheDialog)
{
    showFrame();
    HelpViewer *help = frame->helpViewer();
    for (const DialogCommand &command : kCommands) {
        SCOPED_TRACE(command.name);
        help->hide();
        help->searchField()->clear();
        runDialog(*frame, command, [&](QuelbrinDialog &dialog) {
            QTest::keyClick(&dialog, Qt::Key_F1);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
            EXPECT_EQ(help->currentTopic(), command.helpTopic);

            // The help window takes typing while the dialog is still open.
            QApplication::setActiveWindow(help);
            help->searchField()->setFocus();
            typeInto(help->windowHandle(), "abc");
            EXPECT_EQ(help->searchField()->text(), QStringLiteral("abc"));

            if (underWindowManager()) {
                QTest::qWait(300);
                const QList<WId> order = stackingOrder();
                EXPECT_GT(order.indexOf(help->windowHandle()->winId()),
                          order.indexOf(dialog.windowHandle()->winId()))
                    << "the help window is below the dialog";
            }
            QApplication::setActiveWindow(&dialog);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });

        // Still open and usable once the dialog is gone, and an ordinary window again.
        EXPECT_TRUE(help->isVisible());
        EXPECT_FALSE(help->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        QApplication::setActiveWindow(help);
        help->searchField()->setFocus();
        typeInto(help->windowHandle(), "d");
        EXPECT_EQ(help->searchField()->text(), QStringLiteral("abcd"));
    }
}

TEST_F(DialogHelp, ADialogShownAgainComesBackWhereItWas)
{
    showFrame();
    // A window manager places a mapped window a little later; wait until it stays put.
    auto settle = [](QWidget &dialog) {
        if (!underWindowManager())
            return;
        QPoint seen = dialog.pos();
        for (int i = 0; i < 40; ++i) {
            QTest::qWait(150);
            if (dialog.pos() == seen)
                return;
            seen = dialog.pos();
        }
    };
    for (const DialogCommand &command : kCommands) {
        SCOPED_TRACE(command.name);
        QPoint last;
        runDialog(*frame, command, [&](QuelbrinDialog &dialog) {
            settle(dialog);
            last = dialog.pos();
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        // Where it first came up, then where the user moved it.
        for (const QPoint moveBy : {QPoint(0, 0), QPoint(37, 23)}) {
            runDialog(*frame, command, [&](QuelbrinDialog &dialog) {
                settle(dialog);
                EXPECT_EQ(dialog.pos(), last);
                dialog.move(dialog.pos() + moveBy);
                settle(dialog);
                last = dialog.pos();
                QTest::keyClick(&dialog, Qt::Key_Escape);
            });
        }
        runDialog(*frame, command, [&](QuelbrinDialog &dialog) {
            settle(dialog);
            EXPECT_EQ(dialog.pos(), last);
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
    }
}

TEST(QtTranslations, TheToolkitsOwnButtonsAndPickerSpeakJapanese)
{
    ASSERT_TRUE(InstallQtTranslations(*QCoreApplication::instance()));
    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_TRUE(
        buttons.button(QDialogButtonBox::Cancel)->text().contains(QStringLiteral("キャンセル")))
        << buttons.button(QDialogButtonBox::Cancel)->text().toStdString();
    QColorDialog picker;
    picker.setOption(QColorDialog::DontUseNativeDialog);
    EXPECT_NE(picker.windowTitle(), QStringLiteral("Select Color"));
    EXPECT_FALSE(picker.windowTitle().isEmpty());
}

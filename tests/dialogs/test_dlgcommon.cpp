/*
 * Runs the behaviour shared by the five dialogs through one table: each row names a dialog type,
 * the help context id it must report and a factory that builds it on the fixture's state, windows
 * and multiple-document area. The first test checks the fixed, topmost window, F1 help, and that
 * the close box and Esc hide the dialog with bDialogClosed set and the map redrawn, then that a
 * hidden map is left alone and that a close for exit deletes the dialog. The others check client
 * sizes converted from twips and the version dialog's texts.
 */
#include "dialogfixture.h"
#include "dlgconfig.h"
#include "dlgreadcsvfile.h"
#include "dlgsearch.h"
#include "dlgstation.h"
#include "dlgversion.h"

#include <QLabel>
#include <QPushButton>

using namespace testsupport;

namespace {

// A table row: the name used in traces, the help id F1 must report, and a factory returning the
// dialog through its common base so the loop treats every kind alike.
struct DialogKind
{
    const char *name;
    int helpContextId;
    std::function<std::unique_ptr<QuelbrinDialog>(PublicModule &, ProgramWindows &, QWidget *)>
        make;
};

// Wraps a constructor in a captureless lambda so rows differ only by the template argument; the
// caller owns the result through unique_ptr.
template <typename Dialog> DialogKind kind(const char *name, int help)
{
    return {name, help, [](PublicModule &state, ProgramWindows &windows, QWidget *parent) {
                return std::unique_ptr<QuelbrinDialog>(new Dialog(state, windows, parent));
            }};
}

// The first test visits these five rows in order; a dialog without a row here is not covered.
const DialogKind kKinds[] = {
    kind<dlgStation>("dlgStation", 23), kind<dlgSearch>("dlgSearch", 22),
    kind<dlgConfig>("dlgConfig", 21),   kind<dlgReadCSVFile>("dlgReadCSVFile", 20),
    kind<dlgVersion>("dlgVersion", 15),
};

// An empty subclass, so these tests share DialogFixture's set-up under their own suite name.
class EveryDialog : public DialogFixture
{
};

} // namespace

TEST_F(EveryDialog, FixedTopmostWindowWithHelpAndEveryCloseHidingAndRedrawing)
{
    std::vector<int> topics;
    // Replaces the help handler so each F1 press is recorded by the id it asks for.
    windows.showHelpTopic = [&](int id) { topics.push_back(id); };
    for (const DialogKind &k : kKinds) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<QuelbrinDialog> dialog = k.make(state, windows, area.get());
        EXPECT_EQ(dialog->helpContextId(), k.helpContextId);
        const Qt::WindowFlags flags = dialog->windowFlags();
        // Stays on top, offers no minimise or maximise button, and cannot be resized, since its
        // minimum size equals its maximum.
        EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());

        // The close box and Esc: hidden with bDialogClosed set, still loaded, the map redrawn.
        for (int path = 0; path < 2; ++path) {
            // The marker colour is painted over only if the map is redrawn after the close, so an
            // unmarked station proves the redraw.
            markStation(1);
            topics.clear();
            runModal(*dialog, [&] {
                QTest::keyClick(dialog.get(), Qt::Key_F1);
                if (path == 0)
                    dialog->close();
                else
                    QTest::keyClick(dialog.get(), Qt::Key_Escape);
            });
            // Exactly one help request per showing, whichever way the dialog was closed.
            EXPECT_EQ(topics, std::vector<int>({k.helpContextId}));
            EXPECT_TRUE(state.bDialogClosed);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_FALSE(stationMarked(1));
        }

        // A hidden map is not redrawn.
        mapSub->hide();
        // The marker survives this close because a map whose sub-window is hidden is not redrawn.
        markStation(1);
        runModal(*dialog, [&] { dialog->close(); });
        EXPECT_TRUE(stationMarked(1));
        mapSub->show();
        map->repaint(); // a map shown again composes its picture at its next paint

        // At the end of the run the close is real and touches nothing else.
        bool destroyed = false;
        // With delete-on-close and the exit flag set, the close goes through instead of becoming a
        // hide.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog.get(), &QObject::destroyed, [&] { destroyed = true; });
        dialog->setClosingForExit(true);
        state.bDialogClosed = false;
        markStation(1);
        runModal(*dialog, [&] { dialog->close(); });
        // The deletion is deferred, so posted DeferredDelete events are delivered before the
        // destroyed flag is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The dialog has deleted itself; releasing it keeps the unique_ptr from deleting it a
        // second time.
        dialog.release();
        EXPECT_TRUE(destroyed);
        EXPECT_TRUE(stationMarked(1));
    }
}

TEST_F(EveryDialog, ClientSizesAreTheirTwipsAtNinetySixDotsPerInch)
{
    // 15 twips to the pixel: the search dialog's 5532 x 4764 twips are 368.8 x 317.6 pixels, and
    // its check box row adds 252 twips (5016 twips, 334.4 pixels); the station dialog's
    // 5544 x 5388 twips are 369.6 x 359.2.
    dlgSearch search(state, windows, area.get());
    // The sizes below hold only at 96 dots per inch, so the test stops if the screen reports
    // another density.
    ASSERT_EQ(search.logicalDpiX(), 96);
    ASSERT_EQ(search.logicalDpiY(), 96);
    EXPECT_EQ(search.size(), QSize(369, 334));
    dlgStation station(state, windows, area.get());
    // Rounded to the nearest pixel: 369.6 becomes 370 and 359.2 becomes 359, so truncating would
    // give a width of 369.
    EXPECT_EQ(station.size(), QSize(370, 359));
}

TEST_F(EveryDialog, VersionDialogShowsTheBuildsVersionAndNoticeEveryTime)
{
    dlgVersion dialog(state, windows, area.get());
    // Opened twice to show the texts are set again on each showing.
    for (int opening = 0; opening < 2; ++opening) {
        runModal(dialog, [&] {
            EXPECT_EQ(dialog.windowTitle(), u8("Quelbrinのバージョン情報"));
            // The title label joins the application title and the version read at start-up with a
            // space.
            EXPECT_EQ(dialog.lbrTitleVersion->text(), u8("Quelbrin v1.02"));
            EXPECT_FALSE(dialog.lbrCopyright->text().isEmpty());
            QTest::mouseClick(dialog.OKButton, Qt::LeftButton);
        });
        EXPECT_TRUE(state.bDialogClosed);
    }
}

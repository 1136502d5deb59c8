/*
 * Tests the frame's picture commands: copying the map view to the clipboard, saving it as an image
 * or PDF, cancelling a save from its progress dialog, reporting a failed write, and print preview.
 * Each command is triggered through the frame's actions. Each command runs modal dialogs with
 * their own event loops, so a test first queues whenModal handlers that poll for the active modal
 * widget of a given type and answer it, then triggers the action. Handlers for different dialog
 * types poll side by side, and each ignores modal widgets of other types. The fixture shows the
 * frame with a 400 by 300 map window.
 */
#include "framefixture.h"
#include "frmmainmdi.h"
#include "frmmap.h"
#include "picturecommands.h"
#include "profilefile.h"
#include "savepicturedialog.h"
#include "testsupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using testsupport::u8;

namespace {

// Runs `handle` on each modal widget of the given type as it comes up, until it returns true,
// while the command that opened it runs its own loop.
template <typename Widget> void whenModal(std::function<bool(Widget *)> handle, int attempts = 400)
{
    // Polls every 20 ms. With the default 400 attempts that makes 401 tries, about 8 seconds,
    // before giving up.
    QTimer::singleShot(20, [handle, attempts] {
        auto *widget = qobject_cast<Widget *>(QApplication::activeModalWidget());
        // A modal widget of another type, or a handler that returns false because the widget is
        // not ready, leads to another try.
        if (widget && handle(widget))
            return;
        // Once the attempts are used up, any open dialog is rejected so that the command's loop
        // can return.
        if (attempts > 0) {
            whenModal<Widget>(handle, attempts - 1);
        } else if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            // Never answered as expected: fail rather than leave the command waiting.
            ADD_FAILURE() << "modal dialog not handled: " << dialog->metaObject()->className();
            dialog->reject();
        }
    });
}

// Every test starts from a shown frame whose map window is 400 by 300.
class PictureCommandsTest : public FrameFixture
{
protected:
    void SetUp() override
    {
        FrameFixture::SetUp();
        showFrame();
        placeMap(400, 300);
    }

    // Searches the train table from index 1 to nTrainCount, returning the first matching name or 0
    // when none matches.
    qint16 trainNamed(const char *name) const
    {
        for (qint16 i = 1; i <= state.nTrainCount; ++i) {
            if (state.TrainTable[std::size_t(i)].strTrainName == u8(name))
                return i;
        }
        return 0;
    }

    // The map is redrawn so the picked train appears in the view before it is copied, saved or
    // printed.
    void selectTrain(const char *name)
    {
        state.nSelectTrain = trainNamed(name);
        ASSERT_NE(state.nSelectTrain, 0);
        map()->DrawMap();
    }

    // Fills the save dialog as a user does and presses OK.
    static void answerSaveDialog(bool japan, int magnification, bool legend)
    {
        // Chooses whole Japan or the view, picks the magnification by its item data, and clicks
        // the legend box only when its state differs. It then presses OK.
        whenModal<SavePictureDialog>([=](SavePictureDialog *dialog) {
            (japan ? dialog->japanButton() : dialog->viewButton())->click();
            dialog->magnificationBox()->setCurrentIndex(
                dialog->magnificationBox()->findData(magnification));
            if (dialog->legendBox()->isChecked() != legend)
                dialog->legendBox()->click();
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
            return true;
        });
    }

    // Types the path into the file chooser and accepts it once the chooser has taken it: the
    // chooser reads its folder in the background and may reset the name meanwhile.
    static void answerFileDialog(const QString &path, const QString &filter = {},
                                 std::function<void()> afterAccept = {})
    {
        // Returning false while the chooser's selection differs from the path makes whenModal
        // retry on the next tick, after typing the path again.
        whenModal<QFileDialog>([=](QFileDialog *chooser) {
            if (!filter.isEmpty() && chooser->selectedNameFilter() != filter)
                chooser->selectNameFilter(filter);
            if (chooser->selectedFiles().value(0) != path) {
                // Typed into the name field, as a user does.
                if (auto *name = chooser->findChild<QLineEdit *>(u8("fileNameEdit")))
                    name->setText(path);
                return false;
            }
            // Called through the QDialog base; since accept is virtual, the chooser's own accept
            // still runs.
            static_cast<QDialog *>(chooser)->accept();
            // Runs after the chooser is accepted, so it can change the disk between choosing and
            // writing.
            if (afterAccept)
                afterAccept();
            return true;
        });
    }

    // Returns only after the command's dialogs and loops have finished.
    void runSave() { frame->action(u8("mnuFileSavePicture"))->trigger(); }
};

} // namespace

TEST_F(PictureCommandsTest, CommandsSitAboveExitAfterASeparator)
{
    QAction *save = frame->action(u8("mnuFileSavePicture"));
    QAction *copy = frame->action(u8("mnuFileCopyMap"));
    QAction *print = frame->action(u8("mnuFilePrint"));
    ASSERT_TRUE(save && copy && print);
    EXPECT_EQ(save->shortcut(), QKeySequence(u8("Ctrl+Shift+S")));
    EXPECT_EQ(copy->shortcut(), QKeySequence(u8("Ctrl+Shift+C")));
    EXPECT_EQ(print->shortcut(), QKeySequence(u8("Ctrl+P")));
    auto *file = frame->findChild<QMenu *>(u8("mnuFile"));
    ASSERT_TRUE(file);
    const QList<QAction *> items = file->actions();
    const qsizetype exit = items.indexOf(frame->action(u8("mnuFileExit")));
    // At least five items must come before Exit for the indexed checks below to stay inside the
    // list.
    ASSERT_GE(exit, 5);
    EXPECT_EQ(items[exit - 1]->isSeparator(), true);
    EXPECT_EQ(items[exit - 2], print);
    EXPECT_EQ(items[exit - 3], copy);
    EXPECT_EQ(items[exit - 4], save);
    EXPECT_TRUE(items[exit - 5]->isSeparator());
}

TEST_F(PictureCommandsTest, CopyPutsTheViewOnTheClipboard)
{
    selectTrain("のぞみ");
    // Cleared first, so a picture left on the clipboard from before cannot make the test pass.
    QGuiApplication::clipboard()->clear();
    frame->action(u8("mnuFileCopyMap"))->trigger();
    // Both images are converted to RGB32 so that the comparison is of pixels, not of storage
    // formats.
    const QImage copied =
        QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
    const QImage shown = map()->canvas().image().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(copied.size(), shown.size());
    EXPECT_TRUE(copied == shown);
}

TEST_F(PictureCommandsTest, SaveThroughTheDialogsWritesThePictureAndKeepsTheChoices)
{
    selectTrain("のぞみ");
    const QString path = dir.filePath(u8("全国.png"));
    // saveFinished carries whether the save succeeded and a message, read below as arguments 0 and
    // 1.
    QSignalSpy finished(frame->findChild<PictureCommands *>(), &PictureCommands::saveFinished);
    answerSaveDialog(true, 1, false);
    answerFileDialog(path);
    runSave();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_TRUE(finished.at(0).at(0).toBool()) << finished.at(0).at(1).toString().toStdString();
    // The whole-Japan picture at magnification 1 is 2800 by 3000 pixels.
    EXPECT_EQ(QImageReader(path).size(), QSize(2800, 3000));
    const ProfileFile settings(ini());
    // Whole Japan is stored as Extent 1 and the cleared legend as 0. ScaleBar reads 1 even though
    // the handler never touched it.
    EXPECT_EQ(settings.readInt(u8("SavePicture"), u8("Extent"), -1), 1);
    EXPECT_EQ(settings.readInt(u8("SavePicture"), u8("Magnification"), -1), 1);
    EXPECT_EQ(settings.readInt(u8("SavePicture"), u8("Legend"), -1), 0);
    EXPECT_EQ(settings.readInt(u8("SavePicture"), u8("ScaleBar"), -1), 1);

    // The view without an extension and the PDF filter: a PDF of the window's picture.
    whenModal<SavePictureDialog>([](SavePictureDialog *dialog) {
        // The choices of the last save come back, legend off.
        EXPECT_TRUE(dialog->japanButton()->isChecked());
        // The second dialog opens with the choices of the first save.
        EXPECT_FALSE(dialog->legendBox()->isChecked());
        dialog->viewButton()->click();
        // The view extent takes the window's magnification, which is 1 here.
        EXPECT_EQ(dialog->magnificationBox()->currentData().toInt(), 1); // the window's
        dialog->accept();
        return true;
    });
    // A name without an extension plus the PDF filter should produce view.pdf.
    answerFileDialog(dir.filePath(u8("view")), u8("PDF 文書 (*.pdf)"));
    runSave();
    ASSERT_EQ(finished.count(), 2);
    QFile pdf(dir.filePath(u8("view.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // "%PDF-" is the signature every PDF file starts with.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST_F(PictureCommandsTest, CancelInTheProgressDialogLeavesNoFile)
{
    const QString path = dir.filePath(u8("cancelled.png"));
    QSignalSpy finished(frame->findChild<PictureCommands *>(), &PictureCommands::saveFinished);
    // The progress dialog is given 2000 attempts, about 40 seconds, to come up.
    answerSaveDialog(true, 4, true);
    answerFileDialog(path);
    bool sawProgress = false;
    whenModal<QProgressDialog>(
        [&sawProgress](QProgressDialog *progress) {
            sawProgress = true;
            EXPECT_GT(progress->maximum(), 1);
            // Clicks the dialog's push button, its cancel button.
            QTest::mouseClick(progress->findChild<QPushButton *>(), Qt::LeftButton);
            return true;
        },
        2000);
    runSave();
    EXPECT_TRUE(sawProgress);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_FALSE(QFile::exists(path));
    // No file starting "cancelled" may remain, including any partly written one.
    const QStringList left = QDir(dir.path()).entryList({u8("cancelled*")}, QDir::Files);
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

TEST_F(PictureCommandsTest, WriteFailureIsShownWithTheFileName)
{
    // The folder chosen is gone by the time the picture is written, as a removed drive is.
    const QString folder = dir.filePath(u8("消えるフォルダ"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + u8("/地図.png");
    answerSaveDialog(false, 1, true);
    // The folder is removed right after the chooser is accepted, before the picture is written.
    answerFileDialog(path, {}, [folder] { QDir(folder).removeRecursively(); });
    QString message;
    // The message box is read and dismissed, so the command can finish its loop.
    whenModal<QMessageBox>([&message](QMessageBox *box) {
        message = box->text();
        box->accept();
        return true;
    });
    runSave();
    // The message names the failed file in native separators.
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(path))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PictureCommandsTest, PrintPreviewShowsThePage)
{
    selectTrain("のぞみ");
    int pages = -1;
    QImage shown;
    whenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
        auto *widget = preview->findChild<QPrintPreviewWidget *>();
        // The preview widget may not exist yet, so returning false leads to another try.
        if (!widget)
            return false;
        pages = widget->pageCount();
        // Fitting the view puts the whole page in the captured image.
        widget->fitInView();
        shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        preview->reject();
        return true;
    });
    frame->action(u8("mnuFilePrint"))->trigger();
    EXPECT_EQ(pages, 1);
    ASSERT_FALSE(shown.isNull());
    // The page shows the map: its dark sea, its white land, and the train's red line.
    int sea = 0, red = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Counts pixels within 20 of the sea colour (102, 51, 51) on each channel, and
            // strongly red pixels for the train's line.
            const QRgb pixel = shown.pixel(x, y);
            sea += std::abs(qRed(pixel) - 102) < 20 && std::abs(qGreen(pixel) - 51) < 20 &&
                   std::abs(qBlue(pixel) - 51) < 20;
            red += qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
        }
    }
    EXPECT_GT(sea, 1000);
    EXPECT_GT(red, 5);
    // The footer printed on the page names the data files, among them the station file.
    EXPECT_TRUE(
        frame->findChild<PictureCommands *>()->dataFilesFooter().contains(u8("駅データ.csv")));
}

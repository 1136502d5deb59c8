#include "picturecommands.h"

#include "frmmap.h"
#include "mapexporter.h"
#include "mappage.h"
#include "messagebox.h"
#include "picturefile.h"
#include "picturesettings.h"
#include "profilefile.h"
#include "programwindows.h"
#include "publicmodule.h"
#include "savepicturedialog.h"

#include <QClipboard>
#include <QDateTime>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

namespace {

const QString kPngFilter = QStringLiteral("PNG 画像 (*.png)");
const QString kPdfFilter = QStringLiteral("PDF 文書 (*.pdf)");

// A picture this large (in pixels) takes seconds: it is made behind a progress dialog. A smaller
// one takes a moment and is made at once.
constexpr qint64 kLargePicture = 16ll * 1000 * 1000;

bool hasPick(const PublicModule &state)
{
    return state.nSelectStation != 0 || state.nSelectRoute != 0 || state.nSelectTrain != 0;
}

} // namespace

PictureCommands::PictureCommands(PublicModule &state, ProgramWindows &windows, QWidget *frame)
    : QObject(frame), m_state(state), m_windows(windows), m_frame(frame)
{
}

void PictureCommands::savePicture()
{
    if (m_busy || !m_windows.map)
        return;
    ProfileFile settings(m_state.strIniFile);
    SavePictureDialog options(LoadPictureRequest(settings), hasPick(m_state), m_state.nMapScale,
                              m_frame);
    if (options.exec() != QDialog::Accepted)
        return;
    const PictureRequest request = options.request();
    SavePictureRequest(settings, request);

    QFileDialog chooser(m_frame, QStringLiteral("地図を画像として保存"));
    chooser.setObjectName(QStringLiteral("savePictureFileDialog"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setNameFilters({kPngFilter, kPdfFilter});
    chooser.selectFile(QStringLiteral("地図.png"));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return;
    // The extension chooses the format; a name without .png or .pdf takes the filter's.
    QString path = chooser.selectedFiles().constFirst();
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != QStringLiteral("png") && suffix != QStringLiteral("pdf"))
        path += chooser.selectedNameFilter() == kPdfFilter ? QStringLiteral(".pdf")
                                                           : QStringLiteral(".png");

    auto exporter = std::make_shared<MapExporter>(m_state, m_windows.map->view(), request);
    if (!exporter->refusal().isEmpty()) {
        ShowPlainMessage(m_frame, m_state.strAppTitle, exporter->refusal());
        emit saveFinished(false, exporter->refusal());
        return;
    }

    // A small picture is made at once. A large one is drawn and written on a thread of its own
    // from the exporter's copy of the state, behind a modal progress dialog: this thread keeps
    // the window painting and the dialog's Cancel answering.
    m_busy = true;
    auto result = std::make_shared<ExportResult>();
    const qint64 pixels = qint64(exporter->size().width()) * exporter->size().height();
    if (pixels < kLargePicture) {
        *result = WritePictureFile(*exporter, path);
    } else {
        auto done = std::make_shared<std::atomic<int>>(0);
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        const int total = std::max(1, exporter->bandCount());
        QThread *worker = QThread::create([=] {
            *result = WritePictureFile(*exporter, path, [=](int bands, int) {
                done->store(bands);
                return !cancelled->load();
            });
        });

        QProgressDialog progress(QStringLiteral("地図を画像として保存しています…"),
                                 QStringLiteral("キャンセル"), 0, total, m_frame);
        progress.setObjectName(QStringLiteral("savePictureProgress"));
        progress.setWindowTitle(QStringLiteral("地図を画像として保存"));
        progress.setWindowModality(Qt::ApplicationModal);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        progress.setMinimumDuration(0);
        progress.setValue(0);
        connect(&progress, &QProgressDialog::canceled, this,
                [cancelled] { cancelled->store(true); });

        QEventLoop loop;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &progress,
                [&progress, done] { progress.setValue(*done); });
        connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
        poll.start(50);
        worker->start();
        loop.exec();
        worker->wait();
        delete worker;
        poll.stop();
        progress.hide();
    }
    m_busy = false;

    if (result->status == ExportResult::Failed)
        ShowPlainMessage(m_frame, m_state.strAppTitle, result->error);
    emit saveFinished(result->status == ExportResult::Written, result->error);
}

void PictureCommands::copyMap()
{
    if (m_busy || !m_windows.map)
        return;
    MapExporter exporter(m_state, m_windows.map->view(),
                         {PictureExtent::View, m_state.nMapScale, false, false});
    const QImage picture = exporter.image();
    if (!picture.isNull())
        QGuiApplication::clipboard()->setImage(picture);
}

QString PictureCommands::dataFilesFooter() const
{
    QStringList parts;
    for (const QString &path :
         {m_state.strStationFile, m_state.strRouteFile, m_state.strTrainFile}) {
        const QFileInfo file(path);
        parts << QStringLiteral("%1 %2").arg(
            file.fileName(), file.exists()
                                 ? file.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                                 : QStringLiteral("（なし）"));
    }
    return QStringLiteral("データ: ") + parts.join(QStringLiteral("　"));
}

void PictureCommands::printMap()
{
    if (m_busy || !m_windows.map)
        return;
    PictureRequest request = LoadPictureRequest(ProfileFile(m_state.strIniFile));
    if (request.extent == PictureExtent::Pick && !hasPick(m_state))
        request.extent = PictureExtent::View;
    // The view as the window shows it; a larger extent at a magnification that suits a page.
    request.magnification = m_state.nMapScale;
    if (request.extent != PictureExtent::View) {
        const MapExporter probe(m_state, m_windows.map->view(), request);
        request.magnification =
            PageMagnification(std::max(probe.mapRect().width(), probe.mapRect().height()));
    }
    const QString title = m_windows.map->windowTitle();
    const QString footer = dataFilesFooter();
    const MapView view = m_windows.map->view();
    const PublicModule &state = m_state;

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    // The paper turned the way the picture is, which the preview lets the user change.
    const QSize size = MapExporter(m_state, view, request).size();
    printer.setPageOrientation(size.width() > size.height() ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, m_frame);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("印刷プレビュー"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
            [&state, view, request, title, footer](QPrinter *target) {
                MapExporter exporter(state, view, request);
                QPainter painter(target);
                // The painter's origin is the printable area's corner, inside the margins.
                PaintMapPage(painter, QRectF(0, 0, target->width(), target->height()), exporter,
                             title, footer);
            });
    preview.exec();
}

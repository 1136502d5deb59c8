#include "dlgreadcsvfile.h"

#include "filelocations.h"
#include "frminfolist.h"
#include "helptopics.h"
#include "messagebox.h"
#include "programwindows.h"
#include "publicmodule.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

struct DataFileRow
{
    const char *objectName;
    const char *caption;
    QString PublicModule::*path;
    qint16 PublicModule::*selection;
    bool (*read)(PublicModule &, const QString &, const ReadMessageSink &, std::vector<int> *);
    ListWindow list;
};

// In the order the files must be read: the route reader needs the stations.
const DataFileRow kRows[3] = {
    {"frmDataFileStation", "駅データファイル：", &PublicModule::strStationFile,
     &PublicModule::nSelectStation, ReadStationData, ListWindow::Station},
    {"frmDataFileRoute", "路線データファイル：", &PublicModule::strRouteFile,
     &PublicModule::nSelectRoute, ReadRouteData, ListWindow::Route},
    {"frmDataFileTrain", "列車データファイル：", &PublicModule::strTrainFile,
     &PublicModule::nSelectTrain, ReadTrainData, ListWindow::Train},
};

// Layout in twips.
constexpr int kFrameLeft = 120;
constexpr int kFrameWidth = 6600;
constexpr int kFrameHeight = 720;
constexpr int kFrameStep = 840;
constexpr int kButtonTop = 120 + 3 * kFrameStep + 60;

} // namespace

QString dlgReadCSVFile::fileFilter()
{
    return QStringLiteral("CSVファイル(*.csv);;すべてのファイル(*.*)");
}

dlgReadCSVFile::dlgReadCSVFile(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : QuelbrinDialog(state, windows, parent, kHelpReadCSVFileDialog, kFrameLeft * 2 + kFrameWidth,
                     kButtonTop + 375 + 180),
      ReadButton(new QPushButton(QStringLiteral("再読込(&O)"), this)),
      CancelButton(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this))
{
    setObjectName(QStringLiteral("dlgReadCSVFile"));
    setWindowTitle(QStringLiteral("データファイルの再読込（CSV形式）"));
    pickFile = [](QWidget *owner, const QString &initial) {
        return QFileDialog::getOpenFileName(owner, QString(), initial, fileFilter());
    };
    showMessage = [this](const QString &title, const QString &text) {
        ShowPlainMessage(this, title, text);
    };

    for (int i = 0; i < 3; ++i) {
        m_frames[i] = new QGroupBox(QString::fromUtf8(kRows[i].caption), this);
        m_frames[i]->setObjectName(QString::fromLatin1(kRows[i].objectName));
        place(m_frames[i], kFrameLeft, 120 + i * kFrameStep, kFrameWidth, kFrameHeight);
        txtDataFileName[i] = new QLineEdit(m_frames[i]);
        place(txtDataFileName[i], 120, 300, 4920, 300);
        btnDataFile[i] = new QPushButton(QStringLiteral("..."), m_frames[i]);
        btnDataFile[i]->setAutoDefault(false);
        place(btnDataFile[i], 5100, 285, 480, 330);
        chkDataFile[i] = new QCheckBox(QStringLiteral("読込"), m_frames[i]);
        chkDataFile[i]->setChecked(true);
        place(chkDataFile[i], 5700, 300, 840, 300);
        connect(btnDataFile[i], &QPushButton::clicked, this, [this, i] { browseDataFile(i); });
        connect(chkDataFile[i], &QCheckBox::clicked, this, &dlgReadCSVFile::updateEnabledRows);
    }
    place(ReadButton, 1800, kButtonTop, 1215, 375);
    place(CancelButton, 3720, kButtonTop, 1215, 375);
    ReadButton->setDefault(true);

    connect(ReadButton, &QPushButton::clicked, this, &dlgReadCSVFile::readCheckedFiles);
    connect(CancelButton, &QPushButton::clicked, this, &dlgReadCSVFile::dismiss);
}

void dlgReadCSVFile::dialogShown()
{
    m_readFailed = false;
    for (int i = 0; i < 3; ++i)
        txtDataFileName[i]->setText(m_state.*kRows[i].path);
}

void dlgReadCSVFile::browseDataFile(int i)
{
    if (!pickFile)
        return;
    const QString remembered = txtDataFileName[i]->text();
    // The folder the row's data came from, should the box hold no usable path.
    const QString dataFolder = QFileInfo(m_state.*kRows[i].path).absolutePath();
    const QString chosen = pickFile(this, DataFilePickStart(remembered, dataFolder));
    txtDataFileName[i]->setText(chosen.isEmpty() ? remembered : chosen);
}

void dlgReadCSVFile::updateEnabledRows()
{
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        const bool checked = chkDataFile[i]->isChecked();
        txtDataFileName[i]->setEnabled(checked);
        btnDataFile[i]->setEnabled(checked);
        any = any || checked;
    }
    ReadButton->setEnabled(any);
}

void dlgReadCSVFile::readCheckedFiles()
{
    for (int i = 0; i < 3; ++i) {
        if (!chkDataFile[i]->isChecked())
            continue;
        const DataFileRow &row = kRows[i];
        m_state.*row.path = txtDataFileName[i]->text();
        if (!row.read(m_state, m_state.*row.path, showMessage, nullptr)) {
            // The files after the failed one are not read; the run ends.
            m_readFailed = true;
            hide();
            return;
        }
        // Cleared before the list is refilled, so that nothing draws an index of the old table.
        m_state.*row.selection = 0;
        if (frmInfoList *list = m_windows.list(row.list))
            list->SetData();
    }
    // The search's folded names and readings, built again now rather than at the next search.
    m_state.FoldedSearch();
    dismiss();
}

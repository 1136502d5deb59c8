/*
 * Builds the save-picture dialog from the last PictureRequest and reads the user's choices back as
 * a new one. The constructor sets up three widget groups from the request: three extent radio
 * buttons, a magnification combo box whose item data holds the factor, and legend and scale-bar
 * check boxes. request() turns the widget states back into a PictureRequest, so it reports
 * whatever is checked at the moment it is called.
 */
#include "savepicturedialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

SavePictureDialog::SavePictureDialog(const PictureRequest &request, bool hasPick,
                                     int viewMagnification, QWidget *parent)
    : QDialog(parent), m_view(new QRadioButton(QStringLiteral("表示中の範囲(&V)"))),
      m_japan(new QRadioButton(QStringLiteral("日本全体(&J)"))),
      m_pick(new QRadioButton(QStringLiteral("選択した駅・路線・列車の範囲(&P)"))),
      m_magnification(new QComboBox), m_legend(new QCheckBox(QStringLiteral("凡例(&L)"))),
      m_scaleBar(new QCheckBox(QStringLiteral("縮尺(&S)")))
{
    setObjectName(QStringLiteral("dlgSavePicture"));
    setWindowTitle(QStringLiteral("地図を画像として保存"));

    auto *extentGroup = new QGroupBox(QStringLiteral("保存する範囲"));
    auto *extentLayout = new QVBoxLayout(extentGroup);
    for (QRadioButton *button : {m_view, m_japan, m_pick})
        extentLayout->addWidget(button);
    // The pick button is disabled without a pick.
    m_pick->setEnabled(hasPick);
    PictureExtent extent = request.extent;
    // A saved Pick extent falls back to View when there is no pick, so that no disabled button
    // starts checked.
    if (extent == PictureExtent::Pick && !hasPick)
        extent = PictureExtent::View;
    (extent == PictureExtent::Japan  ? m_japan
     : extent == PictureExtent::Pick ? m_pick
                                     : m_view)
        ->setChecked(true);

    // Each item's data is the factor itself, which request() reads back with currentData(); the
    // texts are for display only.
    for (const int magnification : {1, 2, 4, 8})
        m_magnification->addItem(magnification == 1 ? QStringLiteral("等倍")
                                                    : QStringLiteral("%1倍").arg(magnification),
                                 magnification);
    auto showMagnification = [this](int magnification) {
        // findData returns -1 for a factor not in the list, such as 3; std::max turns that into
        // index 0, the first item, magnification 1.
        m_magnification->setCurrentIndex(std::max(0, m_magnification->findData(magnification)));
    };
    // The view starts at the window's magnification, and the other extents start at the one last
    // asked for.
    showMagnification(extent == PictureExtent::View ? viewMagnification : request.magnification);
    // Only choosing the view resets the magnification. Moving to Japan or the pick keeps whatever
    // the box shows.
    connect(m_view, &QRadioButton::toggled, this, [=](bool checked) {
        if (checked)
            showMagnification(viewMagnification);
    });
    m_legend->setChecked(request.legend);
    m_scaleBar->setChecked(request.scaleBar);

    auto *options = new QFormLayout;
    options->addRow(QStringLiteral("倍率(&M):"), m_magnification);
    options->addRow(m_legend);
    options->addRow(m_scaleBar);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(extentGroup);
    layout->addLayout(options);
    layout->addWidget(buttons);
}

PictureRequest SavePictureDialog::request() const
{
    PictureRequest request;
    // Japan and pick are tested first; with neither checked the extent is View.
    request.extent = m_japan->isChecked()  ? PictureExtent::Japan
                     : m_pick->isChecked() ? PictureExtent::Pick
                                           : PictureExtent::View;
    request.magnification = m_magnification->currentData().toInt();
    request.legend = m_legend->isChecked();
    request.scaleBar = m_scaleBar->isChecked();
    return request;
}

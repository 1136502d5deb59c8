#include "dlgversion.h"

#include "helptopics.h"
#include "publicmodule.h"
#include "quelbrinversion.h"
#include "startup.h"

#include <QLabel>
#include <QPushButton>

QString BuildCopyrightText()
{
    return QString::fromUtf8(QUELBRIN_COPYRIGHT);
}

dlgVersion::dlgVersion(PublicModule &state, ProgramWindows &windows, QWidget *parent)
    : QuelbrinDialog(state, windows, parent, kHelpVersionDialog, 5520, 1200),
      lbrTitleVersion(new QLabel(this)), lbrCopyright(new QLabel(this)),
      OKButton(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("dlgVersion"));
    // Set once: the texts do not change while the program runs.
    setWindowTitle(m_state.strAppTitle + QStringLiteral("のバージョン情報"));
    lbrTitleVersion->setText(m_state.strAppTitle + u' ' + BuildVersionText());
    lbrCopyright->setText(BuildCopyrightText());
    place(lbrTitleVersion, 240, 240, 3720, 300);
    // Below the OK button, so the notice may take the whole width.
    place(lbrCopyright, 240, 720, 5040, 300);
    place(OKButton, 4080, 240, 1215, 375);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &dlgVersion::dismiss);
}

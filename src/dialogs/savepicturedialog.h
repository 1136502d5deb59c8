#pragma once

#include "mapexporter.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QRadioButton;

// What to save as a picture: the view, the whole of Japan or the pick's extent, the
// magnification, and whether to add the legend and the scale bar. Set up with the last choices,
// it reports the new ones through request(); the caller keeps them.
class SavePictureDialog : public QDialog
{
    Q_OBJECT

public:
    // hasPick: whether a station, route or train is selected; the pick's extent is offered
    // only then. viewMagnification: the map window's; choosing the view sets the magnification
    // to it, so that the picture is the window's unless the user asks for another.
    SavePictureDialog(const PictureRequest &request, bool hasPick, int viewMagnification,
                      QWidget *parent = nullptr);

    PictureRequest request() const;

    QRadioButton *viewButton() const { return m_view; }
    QRadioButton *japanButton() const { return m_japan; }
    QRadioButton *pickButton() const { return m_pick; }
    QComboBox *magnificationBox() const { return m_magnification; }
    QCheckBox *legendBox() const { return m_legend; }
    QCheckBox *scaleBarBox() const { return m_scaleBar; }

private:
    QRadioButton *m_view;
    QRadioButton *m_japan;
    QRadioButton *m_pick;
    QComboBox *m_magnification;
    QCheckBox *m_legend;
    QCheckBox *m_scaleBar;
};

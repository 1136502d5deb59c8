#pragma once

#include "formsettings.h"

#include <QPointer>

class QWidget;

// The settings file's view of a window: the frame itself, or a child window through the
// sub-window that frames it in the multiple-document area. Column widths are left to subclasses
// with a grid.
class WindowSettingsAdapter : public FormSettingsWindow
{
public:
    // window: the frame, or the sub-window around a child; name: its section in the file.
    WindowSettingsAdapter(QWidget *window, QString name);

    QString formName() const override { return m_name; }
    QRect formGeometry() const override;
    void setFormGeometry(const QRect &geometry) override;
    double formLogicalDpiX() const override;
    double formLogicalDpiY() const override;
    FormWindowState formWindowState() const override;
    void setFormWindowState(FormWindowState state) override;
    bool isFormVisible() const override;
    void setFormVisible(bool visible) override;

private:
    QPointer<QWidget> m_window;
    QString m_name;
};

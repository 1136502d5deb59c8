#pragma once

#include <QString>

class QWidget;

// A message box with the given title and text, an OK button and no icon; returns when the user
// has closed it.
void ShowPlainMessage(QWidget *parent, const QString &title, const QString &text);

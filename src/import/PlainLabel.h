#pragma once

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

/// The static texts of the progress windows: placed by hand, plain text, vertically centred.
class PlainLabel
{
public:
    static QLabel* create(QWidget* parent, const char* objectName, const QString& text, const QRect& geometry,
        Qt::Alignment alignment);
};

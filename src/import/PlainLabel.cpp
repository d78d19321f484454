/*
 * Creates a hand-placed QLabel that shows its text literally rather than as rich text, vertically
 * centred whatever horizontal alignment is passed.
 */
#include "PlainLabel.h"

#include <QLabel>

QLabel* PlainLabel::create(QWidget* parent, const char* objectName, const QString& text,
    const QRect& geometry, Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(objectName));
    label->setGeometry(geometry);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

/*
 * Returns a copy of a font set to the fixed laid-out pixel size; apply ignores a null widget.
 */
#include "LaidOutFont.h"

#include <QWidget>

namespace LaidOutFont {

QFont font(const QFont& base)
{
    QFont result = base;
    result.setPixelSize(Pixels);
    return result;
}

void apply(QWidget* widget)
{
    if (widget)
        widget->setFont(font(widget->font()));
}

} // namespace LaidOutFont

#include "ElidedTipDelegate.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>

namespace {

// A tool tip takes a text that looks like markup as rich text; the text is the file's, so such
// a text is escaped to show as written. Pre-wrap keeps its spaces and still wraps it.
QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return QStringLiteral("<p style='white-space:pre-wrap'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

ElidedTipDelegate::ElidedTipDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

void ElidedTipDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideRight;
}

QString ElidedTipDelegate::cutText(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    if (!(item.features & QStyleOptionViewItem::HasDisplay) || item.text.isEmpty())
        return {};
    const QWidget* view = item.widget;
    QStyle* style = view ? view->style() : nullptr;
    if (!style)
        return {};
    // The style draws the text inside this rectangle, less a margin on each side, and elides
    // what does not fit there.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int width = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view).width() - 2 * margin;
    if (item.fontMetrics.horizontalAdvance(item.text) <= width)
        return {};
    return item.text;
}

bool ElidedTipDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A column wider than the list is cut at the list's edge as well.
    QStyleOptionViewItem visible = option;
    visible.rect &= view->viewport()->rect();
    const QString whole = cutText(visible, index);
    if (whole.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return false;
    }
    QToolTip::showText(event->globalPos(), plainToolTip(whole), view, option.rect);
    return true;
}

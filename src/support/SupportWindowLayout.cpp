#include "SupportWindowLayout.h"

#include "app/LaidOutFont.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QWidget>

namespace SupportWindowLayout {

namespace {

QWidget* make(QWidget* window, const Control& control)
{
    switch (control.kind) {
    case Kind::Label: {
        auto* label = new QLabel(control.text, window);
        // Every label may show outside text (a report's reason, an address): never rich text.
        label->setTextFormat(Qt::PlainText);
        Qt::Alignment horizontal = Qt::AlignLeft;
        if (control.flags & RightAligned)
            horizontal = Qt::AlignRight;
        else if (control.flags & Centred)
            horizontal = Qt::AlignHCenter;
        const bool multiLine = control.flags & MultiLine;
        label->setWordWrap(multiLine);
        label->setAlignment(horizontal | (multiLine ? Qt::AlignTop : Qt::AlignVCenter));
        return label;
    }
    case Kind::TextField: {
        auto* field = new QLineEdit(control.text, window);
        return field;
    }
    case Kind::TextArea: {
        auto* area = new QPlainTextEdit(window);
        area->setReadOnly(true);
        area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setPlainText(control.text);
        return area;
    }
    case Kind::PushButton: {
        auto* button = new QPushButton(control.text, window);
        button->setAutoDefault(false);
        if (control.flags & DefaultButton) {
            button->setDefault(true);
            for (const int key : { Qt::Key_Return, Qt::Key_Enter }) {
                auto* shortcut = new QShortcut(QKeySequence(key), window);
                QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
            }
        }
        if (control.flags & CancelButton) {
            auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), window);
            QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
        }
        return button;
    }
    case Kind::PopupMenu: {
        auto* popup = new QComboBox(window);
        popup->addItems(control.rows);
        return popup;
    }
    case Kind::Separator: {
        auto* line = new QFrame(window);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case Kind::Canvas: {
        auto* canvas = new QLabel(window);
        canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return canvas;
    }
    }
    return nullptr;
}

void setFont(QWidget* widget, const Control& control)
{
    if (!(control.flags & (Bold | SmallFont | Arial)))
        return;
    QFont font = widget->font();
    if (control.flags & Arial)
        font.setFamily(QStringLiteral("Arial"));
    if (control.flags & SmallFont)
        font.setPixelSize(LaidOutFont::kPixels - 1);
    if (control.flags & Bold)
        font.setBold(true);
    widget->setFont(font);
}

} // namespace

void prepareWindow(QWidget* window, const char* objectName, const QString& title, QSize size)
{
    window->setObjectName(QLatin1String(objectName));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    window->resize(size);
    LaidOutFont::apply(window);
}

void bringToFront(QWidget* window)
{
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

QHash<QString, QWidget*> build(QWidget* window, const QList<Control>& controls)
{
    auto* follower = new EdgeFollower(window, window->size());
    QHash<QString, QWidget*> byName;
    for (const Control& control : controls) {
        QWidget* widget = make(window, control);
        widget->setObjectName(QLatin1String(control.name));
        setFont(widget, control);
        widget->setGeometry(control.rect);
        follower->follow(widget, control.rect, control.edges);
        byName.insert(widget->objectName(), widget);
    }
    return byName;
}

EdgeFollower::EdgeFollower(QWidget* window, QSize laidOutSize)
    : QObject(window)
    , m_laidOutSize(laidOutSize)
{
    window->installEventFilter(this);
}

void EdgeFollower::follow(QWidget* control, const QRect& laidOut, int edges)
{
    m_entries.append({ control, laidOut, edges });
}

bool EdgeFollower::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize) {
        const QSize size = static_cast<QWidget*>(watched)->size();
        for (const Entry& entry : std::as_const(m_entries))
            place(entry, size);
    }
    return QObject::eventFilter(watched, event);
}

void EdgeFollower::place(const Entry& entry, QSize windowSize) const
{
    if (!entry.control)
        return;
    const int growX = windowSize.width() - m_laidOutSize.width();
    const int growY = windowSize.height() - m_laidOutSize.height();
    QRect rect = entry.laidOut;
    // Following only the right (bottom) edge moves the control; following both stretches it.
    if (entry.edges & Right) {
        if (entry.edges & Left)
            rect.setWidth(qMax(0, rect.width() + growX));
        else
            rect.moveLeft(rect.left() + growX);
    }
    if (entry.edges & Bottom) {
        if (entry.edges & Top)
            rect.setHeight(qMax(0, rect.height() + growY));
        else
            rect.moveTop(rect.top() + growY);
    }
    entry.control->setGeometry(rect);
}

} // namespace SupportWindowLayout

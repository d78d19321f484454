#include "SupportWindowLayout.h"

#include "app/LaidOutFont.h"

#include <QAbstractButton>
#include <QComboBox>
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
        follower->follow(widget, control.rect, control.edges);
        byName.insert(widget->objectName(), widget);
    }
    return byName;
}

} // namespace SupportWindowLayout

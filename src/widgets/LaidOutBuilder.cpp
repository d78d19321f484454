/*
 * Turns layout-table rows into Qt widgets. make chooses the widget class and its set-up through
 * makeOfKind, then applies the object name, rectangle, font and flag-driven state. create
 * substitutes the bound member's subclass where that derives from the kind's class. The header's
 * build templates call make for each row and then bind the result. describe and describeUnbound
 * turn binding results into messages, and fail ends the program with qFatal.
 */
#include "LaidOutBuilder.h"

#include "widgets/LaidOutFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>

namespace LaidOut {

namespace {

// A control of the kind's class, or of the bound member's class where that derives from it.
template <class T> T* create(const Control& row, QWidget* parent)
{
    // When the member's class is exactly T, a plain T is made. When it is a subclass, makeOwn is
    // tried, and a null result (an abstract class, or no QWidget* constructor) or a failed cast
    // falls back to new T.
    const QMetaObject* member = row.slot.memberClass();
    if (member && member != &T::staticMetaObject && member->inherits(&T::staticMetaObject)) {
        if (auto* own = qobject_cast<T*>(row.slot.makeOwn(parent)))
            return own;
    }
    return new T(parent);
}

// Makes one QShortcut per key as a child of parent, each clicking the button, so the shortcuts
// live and die with parent.
void pressOn(QWidget* parent, QAbstractButton* button, std::initializer_list<int> keys)
{
    for (const int key : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), parent);
        QObject::connect(shortcut, &QShortcut::activated, button, &QAbstractButton::click);
    }
}

QWidget* makeOfKind(const Control& row, QWidget* parent)
{
    const int flags = row.flags;
    switch (row.kind) {
    case Kind::Label: {
        auto* label = create<QLabel>(row, parent);
        label->setText(row.text);
        // Plain text shows any markup in the row's text literally.
        label->setTextFormat(Qt::PlainText);
        // RightAligned wins when both it and Centred are set.
        Qt::Alignment horizontal = Qt::AlignLeft;
        if (flags & RightAligned)
            horizontal = Qt::AlignRight;
        else if (flags & Centred)
            horizontal = Qt::AlignHCenter;
        const bool multiLine = flags & MultiLine;
        label->setWordWrap(multiLine);
        label->setAlignment(horizontal | (multiLine ? Qt::AlignTop : Qt::AlignVCenter));
        return label;
    }
    case Kind::TextField: {
        auto* field = create<QLineEdit>(row, parent);
        field->setText(row.text);
        field->setReadOnly(flags & ReadOnly);
        if (flags & Password)
            field->setEchoMode(QLineEdit::Password);
        return field;
    }
    case Kind::TextArea: {
        auto* area = create<QPlainTextEdit>(row, parent);
        area->setReadOnly(true);
        area->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        area->setPlainText(row.text);
        return area;
    }
    case Kind::PushButton: {
        auto* button = create<QPushButton>(row, parent);
        button->setText(row.text);
        // With auto-default off, a focused button does not take over Return. Only a DefaultButton
        // row gets the default look and the Return and Enter shortcuts.
        button->setAutoDefault(false);
        if (flags & DefaultButton) {
            button->setDefault(true);
            // Return and Enter are separate keys (main keyboard and keypad), so both get a
            // shortcut.
            pressOn(parent, button, { Qt::Key_Return, Qt::Key_Enter });
        }
        if (flags & CancelButton)
            pressOn(parent, button, { Qt::Key_Escape });
        return button;
    }
    case Kind::PopupMenu: {
        auto* popup = create<QComboBox>(row, parent);
        popup->addItems(row.rows);
        // The current index is set only when there are rows to choose from.
        if (!row.rows.isEmpty())
            popup->setCurrentIndex(row.selectedRow);
        return popup;
    }
    case Kind::ComboBox: {
        auto* combo = create<QComboBox>(row, parent);
        combo->setEditable(true);
        // Typed text is never added as an item, and removing the completer stops suggestions.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        return combo;
    }
    case Kind::CheckBox: {
        auto* box = create<QCheckBox>(row, parent);
        box->setText(row.text);
        // Any set Checked bit converts to true.
        box->setChecked(flags & Checked);
        return box;
    }
    case Kind::RadioButton: {
        auto* radio = create<QRadioButton>(row, parent);
        radio->setText(row.text);
        radio->setChecked(flags & Checked);
        return radio;
    }
    case Kind::Separator: {
        auto* line = create<QFrame>(row, parent);
        line->setFrameShape(QFrame::HLine);
        if (!(flags & PlainLine))
            line->setFrameShadow(QFrame::Sunken);
        return line;
    }
    case Kind::Canvas: {
        auto* canvas = create<QLabel>(row, parent);
        // Centred centres in both directions; otherwise the content sits at the top left.
        canvas->setAlignment((flags & Centred) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
        return canvas;
    }
    case Kind::ProgressBar: {
        auto* bar = create<QProgressBar>(row, parent);
        bar->setTextVisible(false);
        bar->setRange(0, 100);
        bar->setValue(0);
        return bar;
    }
    // makeOwn returns nullptr for an empty slot or a class that cannot be made, and make turns
    // that into a fatal failure.
    case Kind::Own:
        return row.slot.makeOwn(parent);
    }
    // A kind outside the enum also yields nullptr and meets the same failure in make.
    return nullptr;
}

void setFont(QWidget* control, int flags)
{
    // Returning early keeps the control inheriting its parent's font instead of fixing an explicit
    // one.
    if (!(flags & (Bold | Italic | SmallFont | Arial | DefaultFontSize)))
        return;
    QFont font = control->font();
    if (flags & DefaultFontSize) {
        const QFont standard = QApplication::font();
        // The application font may be sized in pixels or in points; pixelSize() is -1 for a
        // point-sized font, so whichever unit is set is copied.
        if (standard.pixelSize() > 0)
            font.setPixelSize(standard.pixelSize());
        else
            font.setPointSizeF(standard.pointSizeF());
    }
    if (flags & Arial)
        font.setFamily(QStringLiteral("Arial"));
    // This runs after DefaultFontSize, so SmallFont wins when both are set: LaidOutFont::Pixels -
    // 1 = 11 pixels.
    if (flags & SmallFont)
        font.setPixelSize(LaidOutFont::Pixels - 1);
    if (flags & Bold)
        font.setBold(true);
    if (flags & Italic)
        font.setItalic(true);
    control->setFont(font);
}

} // namespace

QWidget* make(const Control& row, QWidget* parent)
{
    // fail does not return, so the lines below never see a null control.
    QWidget* control = makeOfKind(row, parent);
    if (!control)
        fail({ QStringLiteral("%1: a control of its own class needs a member of a class that can be made")
                   .arg(QLatin1String(row.name)) });
    control->setObjectName(QLatin1String(row.name));
    // A place callback in build may move the control after this.
    control->setGeometry(row.rect);
    setFont(control, row.flags);
    if (!row.toolTip.isEmpty())
        control->setToolTip(row.toolTip);
    if (row.flags & NoFocus)
        control->setFocusPolicy(Qt::NoFocus);
    if (row.flags & ClickThrough)
        control->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (row.flags & Disabled)
        control->setEnabled(false);
    // Hiding now means the control stays hidden when its parent is later shown.
    if (row.flags & Hidden)
        control->hide();
    return control;
}

// The lambda keeps only the raw pointer, so the follower must outlive the returned function.
std::function<void(QWidget*, const Control&)> followEdges(EdgeFollower* follower)
{
    return
        [follower](QWidget* control, const Control& row) { follower->follow(control, row.rect, row.edges); };
}

QString describe(const Control& row, Slot::Result result)
{
    // A row named "digit" in array slot 3 is described as "digit[3]". A single member has index -1
    // and keeps the bare name.
    const QString name = QLatin1String(row.name)
        + (row.slot.index() >= 0 ? QStringLiteral("[%1]").arg(row.slot.index()) : QString());
    switch (result) {
    // Bound yields only the name; Binder never asks for a description of a Bound result.
    case Slot::Result::Bound:
        break;
    case Slot::Result::WrongClass:
        return name + QStringLiteral(": the control is not of its member's class");
    case Slot::Result::Taken:
        return name + QStringLiteral(": its member is bound already");
    case Slot::Result::OutOfRange:
        return name + QStringLiteral(": no such element in its member array");
    case Slot::Result::WrongStruct:
        return name + QStringLiteral(": its member belongs to another window's controls");
    }
    return name;
}

QString describeUnbound(const QList<int>& unbound, const char* ui)
{
    QStringList places;
    // Member positions are 0-based and shown 1-based: unbound {0, 2} reads "member 1, 3". The type
    // name comes from typeid, whose spelling depends on the compiler.
    for (const int place : unbound)
        places << QString::number(place + 1);
    return QStringLiteral("no row binds member %1 of %2")
        .arg(places.join(QStringLiteral(", ")), QLatin1String(ui));
}

void fail(const Problems& problems)
{
    // All problems are joined with "; " into one fatal message, and qFatal ends the program.
    qFatal("Laid-out window: %s", qPrintable(problems.join(QStringLiteral("; "))));
}

} // namespace LaidOut

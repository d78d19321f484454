#pragma once

#include "widgets/EdgeFollower.h"

#include <QList>
#include <QMetaObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>

class QWidget;

/// Builds the controls of a laid-out window from its layout table, the way uic-generated code
/// does from a form: one row per control, and each control the window's code touches bound to
/// a typed member of the window's control struct (its `Ui`).
///
/// A row names its member by pointer-to-member, so a misspelt member does not compile. A row
/// whose control is not of the member's class, a member bound twice and a member no row binds
/// stop the program as the window is built, so any test that opens the window finds them.
namespace LaidOut {

enum class Kind {
    Label, // plain text, never rich text: labels may show outside text
    TextField, // one line, editable unless ReadOnly
    TextArea, // read-only text that can be selected and copied, with a vertical scroll bar
    PushButton,
    PopupMenu, // a pop-up of fixed rows
    ComboBox, // an editable combo box that completes nothing and inserts nothing
    CheckBox,
    RadioButton,
    Separator, // a sunken horizontal line
    Canvas, // a picture, from its top left corner (centred with Centred)
    ProgressBar, // 0 to 100 without a text
    /// A control of the bound member's own class (a list view, a busy indicator); the window
    /// sets it up further.
    Own,
};
// A row of another kind whose member's class derives from the kind's class (a button that
// takes drops) makes a control of the member's class.

enum Flag {
    Bold = 1 << 0,
    Italic = 1 << 1,
    RightAligned = 1 << 2,
    Centred = 1 << 3,
    MultiLine = 1 << 4, // a label's text wraps and starts at the top
    Hidden = 1 << 5,
    Disabled = 1 << 6,
    ReadOnly = 1 << 7,
    Checked = 1 << 8,
    Password = 1 << 9,
    DefaultButton = 1 << 10, // drawn as the default, and Return and Enter press it
    CancelButton = 1 << 11, // Escape presses it
    NoFocus = 1 << 12,
    ClickThrough = 1 << 13, // clicks go through to the control below
    PlainLine = 1 << 14, // a separator without the sunken shadow
    SmallFont = 1 << 15, // 11 pixels instead of 12
    Arial = 1 << 16,
    DefaultFontSize = 1 << 17, // the toolkit's font size instead of the laid-out 12 pixels
};

/// Where a row's control goes in the window's control struct: a member, or one element of a
/// member array. A default Slot binds nothing.
class Slot
{
public:
    Slot() = default;

    template <class Ui, class T>
    Slot(T* Ui::*member)
        : m_ui(&typeid(Ui))
        , m_class(&T::staticMetaObject)
        , m_make(&makeOwn<T>)
        , m_bind(
              [member](void* ui, QWidget* control) { return bindTo(static_cast<Ui*>(ui)->*member, control); })
    { }

    template <class Ui, class T, std::size_t N>
    Slot(std::array<T*, N> Ui::*members, int index)
        : m_ui(&typeid(Ui))
        , m_class(&T::staticMetaObject)
        , m_make(&makeOwn<T>)
        , m_index(index)
        , m_bind([members, index](void* ui, QWidget* control) {
            if (index < 0 || std::size_t(index) >= N)
                return Result::OutOfRange;
            return bindTo((static_cast<Ui*>(ui)->*members)[std::size_t(index)], control);
        })
    { }

    bool isEmpty() const { return !m_bind; }
    /// The element of a member array; -1 for a single member.
    int index() const { return m_index; }

    enum class Result { Bound, WrongClass, Taken, OutOfRange, WrongStruct };

    /// Puts the control into `ui`'s member when the control is of the member's class and
    /// the member is still empty.
    template <class Ui> Result bind(Ui& ui, QWidget* control) const
    {
        if (!m_ui || *m_ui != typeid(Ui))
            return Result::WrongStruct;
        return m_bind(&ui, control);
    }

    /// The member's class; nullptr for an empty slot.
    const QMetaObject* memberClass() const { return m_class; }
    /// A new control of the member's class; nullptr when that class cannot be made on its own.
    QWidget* makeOwn(QWidget* parent) const { return m_make ? m_make(parent) : nullptr; }

private:
    template <class T> static QWidget* makeOwn(QWidget* parent)
    {
        if constexpr (std::is_abstract_v<T> || !std::is_constructible_v<T, QWidget*>)
            return nullptr;
        else
            return new T(parent);
    }

    template <class T> static Result bindTo(T*& member, QWidget* control)
    {
        T* typed = qobject_cast<T*>(control);
        if (!typed)
            return Result::WrongClass;
        if (member)
            return Result::Taken;
        member = typed;
        return Result::Bound;
    }

    const std::type_info* m_ui = nullptr;
    const QMetaObject* m_class = nullptr;
    QWidget* (*m_make)(QWidget*) = nullptr;
    int m_index = -1;
    std::function<Result(void*, QWidget*)> m_bind;
};

/// One row of a layout table.
struct Control
{
    Kind kind;
    const char* name; // the control's object name
    QRect rect; // for the laid-out size of the window (or of the widget the control sits in)
    QString text = {}; // caption, label text or initial text
    int flags = 0;
    Slot slot = {};
    /// The window edges the control keeps its distance to as the window is resized, for
    /// windows that resize.
    int edges = EdgeFollower::LeftTop;
    QStringList rows = {}; // a pop-up's rows
    int selectedRow = 0; // the pop-up row chosen first
    QString toolTip = {};
    int page = 0; // the 1-based tab of the window's tab panel the control sits on; 0 for none
};

/// Makes the row's control as a child of `parent`: its class and its set-up by the row's kind
/// and flags, its object name, font and rectangle. Binds nothing.
QWidget* make(const Control& row, QWidget* parent);

/// What went wrong with the bindings of a window's rows; empty when nothing did.
using Problems = QStringList;

/// Binds each of the made controls (`controls[i]` made from `rows[i]`) into `ui`, and checks
/// that every member of `ui` is bound but the last `optional` ones may stay empty. `Ui` holds
/// nothing but control pointers (single members and std::array members).
template <class Ui>
Problems bindAll(const QList<Control>& rows, const QList<QWidget*>& controls, Ui& ui, int optional = 0);

/// Makes every row as a child of `parent`, in table order, and binds it into `ui`; stops the
/// program on a binding problem. `place` puts a made control at its row's rectangle (an edge
/// follower, a tab page); without it the control keeps the row's rectangle. Returns the
/// controls in table order.
template <class Ui>
QList<QWidget*> build(const QList<Control>& rows, QWidget* parent, Ui& ui,
    const std::function<void(QWidget*, const Control&)>& place = {}, int optional = 0);

/// The same with each row's parent chosen by `parentOf` (a tab page).
template <class Ui>
QList<QWidget*> build(const QList<Control>& rows, const std::function<QWidget*(const Control&)>& parentOf,
    Ui& ui, const std::function<void(QWidget*, const Control&)>& place = {}, int optional = 0);

/// A place function that keeps each control on its row's edges as `window` is resized.
std::function<void(QWidget*, const Control&)> followEdges(EdgeFollower* follower);

// --- Implementation ----------------------------------------------------------------------------

QString describe(const Control& row, Slot::Result result);
QString describeUnbound(const QList<int>& unbound, const char* ui);
[[noreturn]] void fail(const Problems& problems);

/// Binds rows one by one and counts what it bound.
template <class Ui> class Binder
{
public:
    // The check that every member is bound counts them: Ui must be control pointers only.
    static_assert(std::is_standard_layout_v<Ui> && sizeof(Ui) % sizeof(QWidget*) == 0);
    static constexpr int Members = int(sizeof(Ui) / sizeof(QWidget*));

    explicit Binder(Ui& ui)
        : m_ui(ui)
    { }

    /// The problem with binding this row's control; empty when there is none.
    QString bind(const Control& row, QWidget* control)
    {
        if (row.slot.isEmpty())
            return {};
        const Slot::Result result = row.slot.bind(m_ui, control);
        if (result != Slot::Result::Bound)
            return describe(row, result);
        return {};
    }

    /// The problem with the members left empty; empty when all but the last `optional` are bound.
    QString checkAllBound(int optional) const
    {
        // Ui is control pointers only, so its bytes are so many pointers in declaration order.
        std::array<void*, Members> members {};
        std::memcpy(members.data(), &m_ui, sizeof(Ui));
        QList<int> unbound;
        for (int i = 0; i < Members - optional; ++i) {
            if (!members[std::size_t(i)])
                unbound << i;
        }
        return unbound.isEmpty() ? QString() : describeUnbound(unbound, typeid(Ui).name());
    }

private:
    Ui& m_ui;
};

template <class Ui>
Problems bindAll(const QList<Control>& rows, const QList<QWidget*>& controls, Ui& ui, int optional)
{
    Binder<Ui> binder(ui);
    Problems problems;
    for (qsizetype i = 0; i < rows.size() && i < controls.size(); ++i) {
        if (const QString problem = binder.bind(rows.at(i), controls.at(i)); !problem.isEmpty())
            problems << problem;
    }
    if (const QString problem = binder.checkAllBound(optional); !problem.isEmpty())
        problems << problem;
    return problems;
}

template <class Ui>
QList<QWidget*> build(const QList<Control>& rows, const std::function<QWidget*(const Control&)>& parentOf,
    Ui& ui, const std::function<void(QWidget*, const Control&)>& place, int optional)
{
    Binder<Ui> binder(ui);
    QList<QWidget*> controls;
    controls.reserve(rows.size());
    for (const Control& row : rows) {
        QWidget* control = make(row, parentOf(row));
        controls.append(control);
        // Bound before it is placed: placing may look at the members bound so far.
        if (const QString problem = binder.bind(row, control); !problem.isEmpty())
            fail({ problem });
        if (place)
            place(control, row);
    }
    if (const QString problem = binder.checkAllBound(optional); !problem.isEmpty())
        fail({ problem });
    return controls;
}

template <class Ui>
QList<QWidget*> build(const QList<Control>& rows, QWidget* parent, Ui& ui,
    const std::function<void(QWidget*, const Control&)>& place, int optional)
{
    return build(
        rows, [parent](const Control&) { return parent; }, ui, place, optional);
}

} // namespace LaidOut

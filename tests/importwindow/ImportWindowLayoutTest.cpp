/*
 * Checks the window built from the ImportWindowLayout table against the table itself. It checks
 * the count and order of creation numbers, each control's rectangle and tab, and that no two shown
 * controls overlap. It also checks the properties each row sets, the start state of a fresh window
 * and the room the summary label has. The last tests cover the encoding pop-up's item data and
 * which window Ctrl+W closes.
 */
#include "ImportWindowFixture.h"

#include "importwindow/ImportWindowLayout.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSet>
#include <QTabWidget>

using LaidOut::Control;
using LaidOut::Kind;

namespace {

// Gives the name, or the name with its index, for example "PhoneDetail(2)", for failure messages.
QString describe(const Control& c)
{
    const QString name = QLatin1String(c.name);
    return c.slot.index() < 0 ? name : QStringLiteral("%1(%2)").arg(name).arg(c.slot.index());
}

} // namespace

using ImportWindowLayoutTest = ImportWindowFixture;

TEST_F(ImportWindowLayoutTest, CreatesEveryControlOnceInCreationOrder)
{
    const QList<int>& creation = ImportWindowLayout::creationNumbers();
    // 141 in all: the tab panel and the engine are the two not in the table.
    ASSERT_EQ(ImportWindowLayout::controls().size(), creation.size());
    ASSERT_EQ(creation.size() + 2, 141);
    // The set starts with the tab panel's number 1 and the engine's number, so a table row that
    // reuses either is reported.
    QSet<int> numbers { 1, ImportWindowLayout::engineCreationNo };
    for (const int no : creation) {
        EXPECT_FALSE(numbers.contains(no)) << no;
        numbers.insert(no);
    }
    EXPECT_EQ(numbers.size(), 141);
    // 141 distinct numbers whose largest is 141; with the sort check, the table lists controls in
    // the order they are created.
    EXPECT_EQ(*std::max_element(numbers.cbegin(), numbers.cend()), 141);
    EXPECT_TRUE(std::is_sorted(creation.cbegin(), creation.cend()));
}

TEST_F(ImportWindowLayoutTest, PlacesEveryControlAtItsWindowRectangleOnItsTab)
{
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("TabPanel1"));
    ASSERT_TRUE(tabs);
    QWidget* content = window->centralWidget();
    // The central widget has a fixed size; the tab panel's rectangle is given in its coordinates.
    EXPECT_EQ(content->size(), QSize(683, 660));
    EXPECT_EQ(tabs->geometry(), QRect(20, 14, 643, 626));

    // Every tab in turn, so that each page has been laid out as the user would see it.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (const Control& c : ImportWindowLayout::controls()) {
            // Pages in the table count from 1, while tab indexes count from 0.
            if (c.page != tab + 1)
                continue;
            SCOPED_TRACE(describe(c).toStdString());
            QWidget* w = window->control(QLatin1String(c.name), c.slot.index());
            ASSERT_TRUE(w);
            EXPECT_EQ(w->parentWidget(), tabs->widget(tab));
            // Positions are compared in central-widget coordinates, the same frame the table's
            // rectangles use.
            EXPECT_EQ(QRect(w->mapTo(content, QPoint(0, 0)), w->size()), c.rect);
            // Nothing sticks out of its page.
            EXPECT_TRUE(tabs->widget(tab)->rect().contains(w->geometry()));
        }
    }
}

TEST_F(ImportWindowLayoutTest, NoTwoShownControlsOfATabOverlap)
{
    const QList<Control>& controls = ImportWindowLayout::controls();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting j after i visits each pair of controls once.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            const Control& a = controls[i];
            const Control& b = controls[j];
            if (a.page != b.page)
                continue;
            // A pair with a hidden control is skipped, so hidden controls may share space with
            // shown ones.
            if ((a.flags | b.flags) & LaidOut::Hidden)
                continue;
            EXPECT_FALSE(a.rect.intersects(b.rect))
                << describe(a).toStdString() << " and " << describe(b).toStdString();
        }
    }
}

TEST_F(ImportWindowLayoutTest, BuildsEachControlFromItsTableRow)
{
    for (const Control& c : ImportWindowLayout::controls()) {
        SCOPED_TRACE(describe(c).toStdString());
        QWidget* w = window->control(QLatin1String(c.name), c.slot.index());
        ASSERT_TRUE(w);
        EXPECT_EQ(w->objectName(), QLatin1String(c.name));
        EXPECT_EQ(w->toolTip(), c.toolTip);
        // The duplicate options are enabled by the layout, then follow their unticked box.
        const bool followsItsBox = QLatin1String(c.name) == QLatin1String("SkipDuplicatesEmailMatchOption");
        // Enabled exactly when the row lacks the Disabled flag, except for the email-match option.
        EXPECT_EQ(w->isEnabled(), !(c.flags & LaidOut::Disabled) && !followsItsBox);
        EXPECT_EQ(w->isHidden(), bool(c.flags & LaidOut::Hidden));
        EXPECT_EQ(w->font().bold(), bool(c.flags & LaidOut::Bold));
        EXPECT_EQ(w->font().italic(), bool(c.flags & LaidOut::Italic));
        switch (c.kind) {
        case Kind::Label: {
            auto* label = qobject_cast<QLabel*>(w);
            ASSERT_TRUE(label);
            EXPECT_EQ(label->text(), c.text);
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            EXPECT_EQ(bool(label->alignment() & Qt::AlignRight), bool(c.flags & LaidOut::RightAligned));
            break;
        }
        case Kind::CheckBox:
        case Kind::RadioButton:
        case Kind::PushButton: {
            auto* button = qobject_cast<QAbstractButton*>(w);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text(), c.text);
            EXPECT_EQ(button->isChecked(), bool(c.flags & LaidOut::Checked));
            break;
        }
        case Kind::PopupMenu: {
            auto* popup = qobject_cast<QComboBox*>(w);
            ASSERT_TRUE(popup);
            EXPECT_FALSE(popup->isEditable());
            if (QLatin1String(c.name) == QLatin1String("TextEncodingPopupMenu"))
                break; // filled when the window opens
            QStringList rows;
            for (int i = 0; i < popup->count(); ++i)
                rows << popup->itemText(i);
            EXPECT_EQ(rows, c.rows);
            // A pop-up with no rows has no current item (-1); otherwise the row marked in the
            // table is selected.
            EXPECT_EQ(popup->currentIndex(), c.rows.isEmpty() ? -1 : c.selectedRow);
            break;
        }
        case Kind::TextField: {
            auto* field = qobject_cast<QLineEdit*>(w);
            ASSERT_TRUE(field);
            EXPECT_TRUE(field->text().isEmpty());
            EXPECT_EQ(field->isReadOnly(), bool(c.flags & LaidOut::ReadOnly));
            break;
        }
        case Kind::ComboBox: {
            auto* combo = qobject_cast<QComboBox*>(w);
            ASSERT_TRUE(combo);
            EXPECT_TRUE(combo->isEditable());
            // Editable, but without the completion a combo box would otherwise offer.
            EXPECT_EQ(combo->completer(), nullptr);
            break;
        }
        default:
            break;
        }
    }
}

TEST_F(ImportWindowLayoutTest, FreshWindowShowsTheStartState)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Import to Address Book"));
    EXPECT_TRUE(window->isVisible());
    // Closing deletes the window, which the close tests rely on; equal minimum and maximum sizes
    // make the window fixed-size.
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("TabPanel1"));
    EXPECT_EQ(tabs->currentIndex(), 0);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    EXPECT_EQ(titles, (QStringList { "Intro", "Data Source", "Fields I", "Fields II", "Import" }));

    // These stay disabled until there is data to preview or import, or until filing is ticked.
    for (const char* name : { "PreviewBevelButton", "PreviewButton2", "RunImportButton",
             "ExistingGroupComboBox", "NewGroupNameField" })
        EXPECT_FALSE(window->control(name)->isEnabled()) << name;
    EXPECT_TRUE(window->control("BevelButton3")->isEnabled());
    EXPECT_FALSE(window->control("GroupCreateRadio", 0)->isEnabled());
    EXPECT_FALSE(window->control("GroupCreateRadio", 1)->isEnabled());
    // The duplicate options follow their (unticked) check box.
    EXPECT_FALSE(window->control("SkipDuplicatesEmailMatchOption", 0)->isEnabled());
    EXPECT_TRUE(window->control<QRadioButton>("SkipDuplicatesEmailMatchOption", 0)->isChecked());
    EXPECT_TRUE(window->control<QRadioButton>("GroupCreateRadio", 0)->isChecked());

    const QStringList phoneLabels { "Main", "Mobile", "Work", "Home" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->control<QComboBox>("PhoneDetailType", i)->currentText(), phoneLabels[i]);
    const QStringList addressLabels { "Work", "Home", "Other", "Other" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(window->control<QComboBox>("AddressDetailType", i)->currentText(), addressLabels[i]);

    // Icon names are used as spelled in the table; the if skips indices where control returns
    // nullptr.
    for (const char* icon : { "PhoneTypeErrorIcon", "EmailErrorIcom", "EmailTypeErrorIcon",
             "ChatTypeErrorIcon", "AddressTypeErrorIcon" }) {
        for (int i = 0; i < 4; ++i) {
            if (QWidget* w = window->control(icon, i)) {
                EXPECT_TRUE(w->isHidden()) << icon << i;
            }
        }
    }
    // Indices beyond a control's last slot give nullptr: phone pop-ups stop before index 4 and
    // email pop-ups before index 2.
    EXPECT_EQ(window->control("PhoneDetail", 4), nullptr);
    EXPECT_EQ(window->control("EmailDetail", 2), nullptr);
    EXPECT_EQ(window->control<QLabel>("FileLineNumber")->text(), QStringLiteral(" "));
    EXPECT_EQ(window->errorIcon().size(), QSize(18, 18));
}

TEST_F(ImportWindowLayoutTest, FileLineNumberShowsWholeSummariesRightAlignedWhereItStood)
{
    auto* label = window->control<QLabel>("FileLineNumber");
    QWidget* content = window->centralWidget();
    const QRect shown(label->mapTo(content, QPoint(0, 0)), label->size());
    const QWidget* preview = window->control("PreviewBevelButton");
    const QRect button(preview->mapTo(content, QPoint(0, 0)), preview->size());
    // Its right edge and its line stay; it takes the width up to the preview button.
    EXPECT_EQ(shown.right(), 367 + 263 - 1);
    EXPECT_EQ(shown.top(), 600);
    // The label grows leftwards to start at most 16 px past the preview button, which gives long
    // summaries room.
    EXPECT_GT(shown.left(), button.right());
    EXPECT_LE(shown.left(), button.right() + 16);
    EXPECT_TRUE(label->alignment() & Qt::AlignRight);

    const QStringList summaries {
        "400001 records [43 fields].",
        "12345 email addresses. 1234 files could not be read. 56 message headers were too long and were "
        "read in part.",
        "12345 email addresses from 67890 messages; the scan stopped at 1234567890.12345.emlx.",
    };
    for (const QString& summary : summaries) {
        SCOPED_TRACE(summary.toStdString());
        label->setText(summary);
        // Each summary is measured at the label's width, wrapped when the label wraps; it must fit
        // both across and down.
        const int flags = label->wordWrap() ? Qt::TextWordWrap : 0;
        const QRect needed
            = QFontMetrics(label->font()).boundingRect(QRect(0, 0, label->width(), 1000), flags, summary);
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height());
    }
}

TEST_F(ImportWindowLayoutTest, EncodingRowsCarryTheirEncodingPastTheSeparators)
{
    auto* popup = window->control<QComboBox>("TextEncodingPopupMenu");
    EXPECT_EQ(popup->currentText(), QStringLiteral("Macintosh Roman"));
    EXPECT_EQ(setting("encoding").toString(), QStringLiteral("macintosh"));

    int textRows = 0;
    for (int row = 0; row < popup->count(); ++row) {
        const QString name = popup->itemData(row).toString();
        // Separator rows have no text and carry no encoding name, so choosing them could set no
        // encoding.
        if (popup->itemText(row).isEmpty()) {
            EXPECT_TRUE(name.isEmpty()) << "separator row " << row;
            continue;
        }
        ++textRows;
        SCOPED_TRACE(popup->itemText(row).toStdString());
        popup->setCurrentIndex(row);
        // Each text row's item data is the name the engine stores as its encoding setting.
        EXPECT_EQ(setting("encoding").toString(), name);
    }
    EXPECT_EQ(textRows, 21);
    popup->setCurrentIndex(popup->findText(QStringLiteral("ISO Latin 9")));
    EXPECT_EQ(setting("encoding").toString(), QStringLiteral("ISO-8859-15"));
}

TEST_F(ImportWindowLayoutTest, ControlWCommandClosesTheActiveWindowOnly)
{
    QPointer<ImportWindow> other = new ImportWindow(book.get(), nullptr);
    // Ctrl with another key does not close the window.
    QKeyEvent otherKey(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(window, &otherKey);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());

    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    // Ctrl+W sent to the window that is not active leaves it open.
    QKeyEvent inactive(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
    QCoreApplication::sendEvent(other, &inactive);
    EXPECT_TRUE(other->isVisible());

    QKeyEvent closeKey(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("w"));
    QCoreApplication::sendEvent(window, &closeKey);
    // The window may already be deleted after closing, so a null pointer also counts as closed.
    EXPECT_FALSE(window && window->isVisible());
    // TearDown deletes only the fixture window and preview windows, so this second window is
    // deleted here.
    delete other.data();
}

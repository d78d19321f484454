/*
 * Checks each of the six export windows against a table of its object name, title, fixed size and
 * controls. Each control is checked for its class, geometry, 12-pixel font, text and creation
 * order. The same pass also checks the defaults that every window shares: All Records checked, the
 * group popup disabled, and a bold, right-aligned count. A second test checks that Ctrl+W and
 * Escape each close and delete every window.
 */
#include "ExportWindowFixture.h"
#include "widgets/QuStandardEvent.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using Id = ExportTarget::Id;

// One control as the window must create it: object name, exact class name, geometry within the
// window, and text. The text is checked only when it is not empty.
struct ExpectedControl
{
    const char* name;
    const char* className;
    QRect rect;
    QString text;
};

struct ExpectedWindow
{
    Id id;
    const char* objectName;
    QString title;
    QSize size;
    QList<ExpectedControl> controls; // creation order
};

// The seven controls that the WebDe, Csv, Excel and Yahoo windows share. Plaxo and Gmx list their
// own controls, with geometry a pixel or more off and extra labels.
QList<ExpectedControl> standardControls()
{
    return {
        { "ExportAllRecords", "QRadioButton", { 33, 46, 136, 20 }, "Export all Records" },
        { "ExportGroup", "QRadioButton", { 33, 78, 136, 20 }, "Export Group" },
        { "GroupPopUp", "QComboBox", { 181, 78, 240, 20 }, "" },
        { "StaticText1", "QLabel", { 20, 14, 199, 20 }, "Select Address Range" },
        { "PushButton1", "QPushButton", { 352, 120, 69, 20 }, "Export" },
        { "PushButton2", "QPushButton", { 271, 120, 69, 20 }, "Close" },
        { "CountField", "QLabel", { 269, 19, 156, 20 }, "" },
    };
}

const QList<ExpectedWindow>& expectedWindows()
{
    // Built once, on the first call; the tests open the windows in this order.
    static const QList<ExpectedWindow> windows = {
        { Id::WebDe, "WebDeExportWindow", "WEB.DE CSV Export", { 441, 160 }, standardControls() },
        { Id::Plaxo, "PlaxoExportWindow", "Plaxo CSV Export", { 440, 153 },
            {
                { "ExportAllRecords", "QRadioButton", { 33, 46, 136, 20 }, "Export all Records" },
                { "ExportGroup", "QRadioButton", { 33, 78, 136, 20 }, "Export Group" },
                { "GroupPopUp", "QComboBox", { 181, 78, 239, 20 }, "" },
                { "StaticText1", "QLabel", { 20, 14, 232, 20 }, "Select Address Range" },
                { "PushButton1", "QPushButton", { 351, 113, 69, 20 }, "Export" },
                { "PushButton2", "QPushButton", { 265, 113, 69, 20 }, "Close" },
                { "CountField", "QLabel", { 264, 14, 156, 20 }, "" },
                { "StaticText2", "QLabel", { 20, 113, 232, 20 }, "Note: Import in plaxo as 'Outlook'" },
            } },
        { Id::Csv, "CSVExportWindow", "CSV Export", { 441, 160 }, standardControls() },
        { Id::Gmx, "GMXExportWindow", "GMX CSV Export", { 440, 212 },
            {
                { "ExportAllRecords", "QRadioButton", { 33, 46, 136, 20 }, "Export all Records" },
                { "ExportGroup", "QRadioButton", { 33, 78, 136, 20 }, "Export Group" },
                { "GroupPopUp", "QComboBox", { 181, 78, 239, 20 }, "" },
                { "StaticText1", "QLabel", { 20, 14, 232, 20 }, "Select Address Range" },
                { "PushButton1", "QPushButton", { 351, 172, 69, 20 }, "Export" },
                { "PushButton2", "QPushButton", { 265, 172, 69, 20 }, "Close" },
                { "LocaleSettings", "QComboBox", { 33, 142, 179, 20 }, "English" },
                { "StaticText2", "QLabel", { 20, 110, 400, 20 }, "Language (Column Headings)" },
                { "CountField", "QLabel", { 264, 14, 156, 20 }, "" },
            } },
        { Id::Excel, "ExcelExportWindow", "Excel Export", { 441, 160 }, standardControls() },
        { Id::Yahoo, "YahooExportWindow", "Yahoo-Mail TSV Export", { 441, 160 }, standardControls() },
    };
    return windows;
}

// The text a user sees: a button's caption, a label's text or a combo box's current item. Any
// other widget gives an empty string.
QString textOf(QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<QLabel*>(widget))
        return label->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        return combo->currentText();
    return QString();
}

class ExportWindowLayout : public ExportWindowFixture
{
};

} // namespace

TEST_F(ExportWindowLayout, EveryWindowHasItsTitleSizeControlsAndTexts)
{
    // One contact, so every count field should read 1 contacts.
    addContact("Ada", "Lovelace");
    for (const ExpectedWindow& expected : expectedWindows()) {
        SCOPED_TRACE(expected.objectName);
        ExportWindow* window = open(expected.id);
        EXPECT_EQ(window->objectName(), expected.objectName);
        EXPECT_EQ(window->windowTitle(), expected.title);
        EXPECT_EQ(window->size(), expected.size);
        // Equal minimum and maximum sizes mean the window cannot be resized.
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable";
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(window->isVisible());

        QStringList created;
        // children() lists objects in the order they were parented. Non-widget children are
        // skipped so that only controls are compared with the table's order.
        for (QObject* child : window->children()) {
            if (child->isWidgetType())
                created.append(child->objectName());
        }
        QStringList expectedOrder;
        for (const ExpectedControl& control : expected.controls) {
            SCOPED_TRACE(control.name);
            expectedOrder.append(control.name);
            QWidget* widget = window->findChild<QWidget*>(control.name);
            // ASSERT returns from the test at a missing control, since the checks below would
            // otherwise dereference null.
            ASSERT_NE(widget, nullptr);
            EXPECT_STREQ(widget->metaObject()->className(), control.className);
            EXPECT_EQ(widget->geometry(), control.rect);
            EXPECT_EQ(widget->font().pixelSize(), 12);
            // An empty expected text skips the check. This covers the count field and the popup,
            // whose text depends on the book.
            if (!control.text.isEmpty()) {
                EXPECT_EQ(textOf(widget), control.text);
            }
        }
        EXPECT_EQ(created, expectedOrder);

        auto* all = window->findChild<QRadioButton*>("ExportAllRecords");
        EXPECT_TRUE(all->isChecked());
        EXPECT_FALSE(window->findChild<QComboBox*>("GroupPopUp")->isEnabled());
        auto* count = window->findChild<QLabel*>("CountField");
        EXPECT_EQ(count->text(), "1 contacts");
        EXPECT_TRUE(count->font().bold());
        EXPECT_TRUE(count->alignment() & Qt::AlignRight);
        // Only Plaxo's StaticText2 is the italic note; Gmx's StaticText2 is its language heading.
        if (auto* note = window->findChild<QLabel*>("StaticText2"); note && expected.id == Id::Plaxo) {
            EXPECT_TRUE(note->font().italic());
        }
        // Only the Gmx window has LocaleSettings. Its first item's text, English, was already
        // checked through the table.
        if (auto* language = window->findChild<QComboBox*>("LocaleSettings")) {
            ASSERT_EQ(language->count(), 2);
            EXPECT_EQ(language->itemText(1), "German");
            EXPECT_EQ(language->itemData(0).toString(), "EN");
            EXPECT_EQ(language->itemData(1).toString(), "DE");
        }
    }
}

TEST_F(ExportWindowLayout, EscapePressesCloseAndCtrlWClosesEveryWindow)
{
    for (const ExpectedWindow& expected : expectedWindows()) {
        SCOPED_TRACE(expected.objectName);
        // QPointer becomes null once the window is deleted, which is how closing is observed.
        QPointer<ExportWindow> window = open(expected.id);
        QApplication::setActiveWindow(window);
        QCoreApplication::processEvents();
        // The text argument is the control character that Ctrl+W types.
        QKeyEvent ctrlW(QEvent::KeyPress, Qt::Key_W, Qt::ControlModifier, QStringLiteral("\x17"));
        QApplication::sendEvent(window, &ctrlW);
        // Delivers pending deleteLater requests so that a closed window is gone before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "Ctrl+W closes it";

        // If Ctrl+W failed to close the window, the same window is reused; otherwise a fresh one
        // is opened for Escape.
        if (!window)
            window = open(expected.id);
        QApplication::setActiveWindow(window);
        // keyClick sends both the press and the release.
        QTest::keyClick(window, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "Escape presses Close";
    }
}

#include "ExportWindow.h"

#include "addressbook/AddressBook.h"
#include "addressbook/CardMapper.h"
#include "base/FileTypes.h"
#include "export/ExportProgressProtocol.h"
#include "export/QuABExporter.h"
#include "export/excel/QuABExcelExporter.h"
#include "exportwindows/ExportProgressRelay.h"
#include "platform/UiServices.h"
#include "widgets/BusyIndicator.h"
#include "widgets/LaidOutFont.h"
#include "widgets/QuStandardEvent.h"
#include "widgets/WindowJobCloser.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStandardPaths>

#include <optional>

namespace {

/// An export job: what the window asked for, read on the GUI thread as it starts, and what
/// the job hands back.
struct ExportRequest
{
    QString fileName;
    std::optional<QString> groupId; // none: every contact
    qsizetype limit = -1; // the most contacts to export; -1: no limit

    std::optional<ExportResult> result;
    bool fileWritten = false; // false: stopped before the file was opened
    QString firstReplacedName;
    QString firstCutName;
};

/// "1 contact", "2 contacts": for messages (the count field says "1 contacts").
QString contactsText(int count)
{
    return count == 1 ? QStringLiteral("1 contact") : QStringLiteral("%1 contacts").arg(count);
}

/// How a message names a contact: its full name, else its first e-mail address.
QString contactName(const Contact& contact)
{
    const QString name = CardMapper::formattedName(contact);
    if (!name.isEmpty())
        return name;
    if (!contact.emails.isEmpty() && !contact.emails.first().value.isEmpty())
        return contact.emails.first().value;
    return QStringLiteral("a contact without a name");
}

/// The UID of the group with that unique ID, compared without regard to case; empty for an
/// unknown ID. Any thread.
QString groupUid(const AddressBook& book, const QString& groupId)
{
    if (groupId.isEmpty())
        return {};
    for (const ContactGroup& group : book.groups()) {
        if (group.uid.compare(groupId, Qt::CaseInsensitive) == 0)
            return group.uid;
    }
    return {};
}

QString proposedFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? documents : QDir::homePath();
}

} // namespace

ExportWindow::ExportWindow(ExportTarget::Id target, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , myTarget(ExportTarget::get(target))
    , myRunner(QStringLiteral("ExportWindow"))
{
    myJobCloser = new WindowJobCloser(this, myRunner, [this] {
        // Closing is Cancel: the export stops at its next check and says what it wrote.
        if (myProgress)
            myProgress->cancel();
        myRunner.cancel();
    });
    if (myTarget.isExcel())
        myExcelExporter = std::make_unique<QuABExcelExporter>();
    else if (!myTarget.exporterPerExport)
        myExporter = myTarget.makeExporter(QString());
    build();
    UpdateControls(); // the window's open event
    show();
}

ExportWindow::~ExportWindow()
{
    if (myProgress)
        myProgress->cancel();
    myRunner.cancelAndWait();
    delete myProgress;
}

void ExportWindow::build()
{
    setObjectName(QLatin1String(myTarget.className));
    setWindowTitle(myTarget.title);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint);
    setFixedSize(myTarget.size);
    LaidOutFont::apply(this);

    LaidOut::build(myTarget.controls, this, myUi, {}, 1);

    connect(myUi.ExportAllRecords, &QRadioButton::clicked, this, &ExportWindow::ExportAllRecords_Action);
    connect(myUi.ExportGroup, &QRadioButton::clicked, this, &ExportWindow::ExportGroup_Action);
    connect(myUi.GroupPopUp, &QComboBox::currentIndexChanged, this, &ExportWindow::GroupPopUp_Change);
    connect(myUi.PushButton1, &QPushButton::clicked, this, &ExportWindow::PushButton1_Action);
    connect(myUi.PushButton2, &QPushButton::clicked, this, &ExportWindow::PushButton2_Action);
    if (myUi.LocaleSettings)
        LocaleSettings_Open();
}

// --- Control events -------------------------------------------------------------------------

void ExportWindow::ExportAllRecords_Action()
{
    UpdateControls();
}

void ExportWindow::ExportGroup_Action()
{
    UpdateControls();
}

void ExportWindow::GroupPopUp_Change()
{
    UpdateCountField();
}

void ExportWindow::PushButton2_Action()
{
    close();
}

void ExportWindow::LocaleSettings_Open()
{
    myUi.LocaleSettings->addItem(QStringLiteral("English"), QStringLiteral("EN"));
    myUi.LocaleSettings->addItem(QStringLiteral("German"), QStringLiteral("DE"));
    myUi.LocaleSettings->setCurrentIndex(0);
}

void ExportWindow::PushButton1_Action()
{
    if (isExporting())
        return;
    if (!AddressBook::isSharedOpen()) {
        myExportWaitsForBook = true;
        myUi.PushButton1->setEnabled(false);
        waitForAddressBook();
        return;
    }
    if (const AddressBook& book = AddressBook::shared(); !book.isAvailable()) {
        // Nothing to export from: no file is asked for, and none is written.
        QString text
            = QStringLiteral("Sorry, but we failed to connect to your address book. Nothing was exported.");
        if (!book.errorString().isEmpty())
            text += QStringLiteral("\n\n") + book.errorString();
        message(QMessageBox::Warning, text);
        return;
    }
    if (myTarget.exporterPerExport)
        myExporter = myTarget.makeExporter(
            myUi.LocaleSettings ? myUi.LocaleSettings->currentData().toString() : QString());
    if (myTarget.isExcel() && !askToFitWorksheet())
        return;

    const QString date = QDate::currentDate().toString(Qt::ISODate);
    const QString proposed
        = myTarget.fileName.contains(QLatin1String("%1")) ? myTarget.fileName.arg(date) : myTarget.fileName;
    const FileType* type
        = myTarget.fileTypeName.isEmpty() ? nullptr : FileTypes::byName(myTarget.fileTypeName);
    const QString fileName = UiServices::instance().saveFile(this, myTarget.title,
        QDir(proposedFolder()).filePath(proposed), type ? type->nameFilter() : QString());
    if (fileName.isEmpty()) {
        close();
        return;
    }

    startExport(fileName);
}

// --- Range and count ------------------------------------------------------------------------

void ExportWindow::UpdateControls()
{
    if (!AddressBook::isSharedOpen()) {
        waitForAddressBook();
        return;
    }
    AddressBook& book = AddressBook::shared();
    const bool reachable = book.isAvailable();
    if (reachable || !myTarget.rangeNeedsAddressBook) {
        myUi.ExportAllRecords->setChecked(!myUi.ExportGroup->isChecked());
        myUi.GroupPopUp->setEnabled(myUi.ExportGroup->isChecked());
    }
    if (reachable) {
        const QSignalBlocker blocker(myUi.GroupPopUp);
        myUi.GroupPopUp->clear();
        for (const ContactGroup& group : book.groups())
            myUi.GroupPopUp->addItem(group.name, group.uid);
        myUi.GroupPopUp->setCurrentIndex(0);
    }
    UpdateCountField();
}

void ExportWindow::waitForAddressBook()
{
    if (myBookBusy)
        return;
    myUi.CountField->clear();
    myBookBusy = new BusyIndicator(this);
    myBookBusy->setObjectName(QStringLiteral("AddressBookBusy"));
    const QRect count = myUi.CountField->geometry();
    const QSize size = myBookBusy->sizeHint();
    myBookBusy->setGeometry(
        QRect(QPoint(count.right() - size.width() + 1, count.center().y() - size.height() / 2), size));
    myBookBusy->show();
    AddressBook::whenSharedOpen(this, [this] {
        delete std::exchange(myBookBusy, nullptr);
        UpdateControls();
        if (std::exchange(myExportWaitsForBook, false)) {
            myUi.PushButton1->setEnabled(true);
            PushButton1_Action();
        }
    });
}

QList<Contact> ExportWindow::FindContactsForUniqueGroupID(const QString& groupId) const
{
    const AddressBook& book = AddressBook::shared();
    return book.members(groupUid(book, groupId));
}

void ExportWindow::UpdateCountField()
{
    myUi.CountField->setText(QString::number(chosenCount()) + QStringLiteral(" contacts"));
}

int ExportWindow::chosenCount() const
{
    const AddressBook& book = AddressBook::shared();
    if (myUi.ExportAllRecords->isChecked())
        return book.contactCount();
    // Counted in the store, under its lock: copying a large group's members would stall the
    // window at every change of the pop-up.
    return book.contactMemberCount(myUi.GroupPopUp->currentData().toString());
}

bool ExportWindow::askToFitWorksheet()
{
    const int count = chosenCount();
    const int fit = QuABExcelExporter::maxContacts();
    if (count <= fit)
        return true;
    const QString text
        = QStringLiteral("You are exporting %1 contacts, but an Excel worksheet holds only %2. "
                         "Export the first %2 contacts?\n\n"
                         "The CSV exports have no such limit.")
              .arg(count)
              .arg(fit);
    return UiServices::instance().message(this, QMessageBox::Question, myTarget.title, text,
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

// --- The export -----------------------------------------------------------------------------

void ExportWindow::startExport(const QString& fileName)
{
    setControlsEnabled(false);
    myProgress = new ExportProgressRelay(this);

    ExportRequest request;
    request.fileName = fileName;
    if (myUi.ExportGroup->isChecked())
        request.groupId = myUi.GroupPopUp->currentData().toString();
    if (myTarget.isExcel())
        request.limit = QuABExcelExporter::maxContacts();
    ExportProgressRelay* progress = myProgress;
    QuABExporter* textExporter = myExporter.get();
    QuABExcelExporter* excelExporter = myExcelExporter.get();
    const std::optional<ExportEncoding> encoding = myTarget.encoding;
    // The job copies the chosen contacts from the store as it starts: the store is thread-safe
    // and copies under its lock, and 100,000 contacts take longer to copy than the GUI thread
    // may stand still. What is chosen is read here, from the window.
    AddressBook* book = &AddressBook::shared();
    auto work = [=](ExportRequest& job, const std::atomic<bool>&) {
        // The copy is part of the export: it takes seconds in a large book, and Cancel and a
        // close stop it as they stop the writing. The user agreed to export what fits into a
        // worksheet (the limit).
        const AddressBook::StopCheck stop = [progress] { return progress->IsCanceled(); };
        const std::optional<QList<Contact>> chosen = job.groupId
            ? book->members(groupUid(*book, *job.groupId), stop, job.limit)
            : book->contacts(stop, job.limit);
        if (!chosen) {
            job.result = ExportResult::canceled();
            return;
        }
        const QList<Contact>& contacts = *chosen;
        job.fileWritten = true;
        job.result = excelExporter ? excelExporter->DoExport(contacts, job.fileName, *progress)
                                   : textExporter->DoExport(contacts, job.fileName, *encoding, *progress);
        const int first = job.result->firstReplacedIndex();
        if (first >= 0 && first < contacts.size())
            job.firstReplacedName = contactName(contacts[first]);
        const int firstCut = job.result->firstCutIndex();
        if (firstCut >= 0 && firstCut < contacts.size())
            job.firstCutName = contactName(contacts[firstCut]);
    };
    // The window shows as the export starts, before the job gathers the contacts (which takes
    // seconds in a large book) and before the job's thread takes the processor from this one.
    myProgress->showNow();
    myRunner.start(
        std::move(request), std::move(work), [this](const JobOutcome& outcome, const ExportRequest& job) {
            const ExportResult result = outcome.isFailure()
                ? ExportResult::failed(QStringLiteral("The export stopped: %1").arg(outcome.reason()))
                : job.result.value_or(ExportResult::failed(QStringLiteral("The export stopped.")));
            finishExport(result, job.fileName, job.fileWritten, job.firstReplacedName, job.firstCutName);
        });
}

void ExportWindow::finishExport(const ExportResult& result, const QString& fileName, bool fileWritten,
    const QString& firstReplacedName, const QString& firstCutName)
{
    delete myProgress;
    myProgress = nullptr;
    setControlsEnabled(true);
    emit exportEnded(result);

    if (result.isFailure()) {
        // The window stays open, so the user can choose another file.
        message(QMessageBox::Warning, result.errorString());
        return;
    }
    QStringList texts;
    if (result.status() == ExportResult::Status::Canceled && !fileWritten) {
        texts << QStringLiteral("The export was canceled. Nothing was written to \"%1\".")
                     .arg(QDir::toNativeSeparators(fileName));
    } else if (result.status() == ExportResult::Status::Canceled) {
        texts << QStringLiteral("The export was canceled. %1 written to \"%2\".")
                     .arg(result.writtenCount() == 1
                             ? QStringLiteral("1 contact was")
                             : QStringLiteral("%1 contacts were").arg(result.writtenCount()),
                         QDir::toNativeSeparators(fileName));
    }
    if (result.replacedCount() > 0) {
        const QString who = result.replacedCount() == 1
            ? QStringLiteral("1 contact has letters that Windows Latin-1 cannot hold: \"%1\".")
                  .arg(firstReplacedName)
            : QStringLiteral("%1 have letters that Windows Latin-1 cannot hold, the first of them \"%2\".")
                  .arg(contactsText(result.replacedCount()), firstReplacedName);
        texts << who
                + QStringLiteral(" The file has \"?\" in place of each of these letters. The Plaxo export "
                                 "(UTF-8) keeps them.");
    }
    if (result.cutCount() > 0) {
        const QString who = result.cutCount() == 1
            ? QStringLiteral("1 contact has a text longer than the 255 characters that an Excel cell holds: "
                             "\"%1\".")
                  .arg(firstCutName)
            : QStringLiteral("%1 have texts longer than the 255 characters that an Excel cell holds, the "
                             "first of them \"%2\".")
                  .arg(contactsText(result.cutCount()), firstCutName);
        texts << who
                + QStringLiteral(
                    " The sheet keeps the first 255 characters of each such text. The CSV exports "
                    "keep whole texts.");
    }
    if (!texts.isEmpty())
        message(QMessageBox::Information, texts.join(QStringLiteral("\n\n")));
    close();
}

void ExportWindow::setControlsEnabled(bool enabled)
{
    myUi.ExportAllRecords->setEnabled(enabled);
    myUi.ExportGroup->setEnabled(enabled);
    myUi.GroupPopUp->setEnabled(enabled && myUi.ExportGroup->isChecked());
    myUi.PushButton1->setEnabled(enabled);
    if (myUi.LocaleSettings)
        myUi.LocaleSettings->setEnabled(enabled);
}

void ExportWindow::message(QMessageBox::Icon icon, const QString& text)
{
    UiServices::instance().message(this, icon, myTarget.title, text);
}

// --- Window events --------------------------------------------------------------------------

void ExportWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // A running export is cancelled as by its Cancel button: it closes its file with the rows
    // written so far and says how many they are, while the window is already gone from view.
    myJobCloser->closing();
}

void ExportWindow::keyPressEvent(QKeyEvent* event)
{
    if (QuStandardEvent::HandleStandardEvent(this, event))
        return;
    QWidget::keyPressEvent(event);
}

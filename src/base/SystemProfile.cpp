/*
 * Gathers facts about the running process, its host and the application build into a
 * SystemProfile, then lays them out as a text in sections. queryCore fills every field it can
 * reach without a GUI. It reads /proc, /sys, the network interfaces and the library folders
 * through the helpers in the unnamed namespace. text() only formats what the fields already hold,
 * so it can run any number of times on one profile without querying anything again. The header and
 * line helpers both append to one growing QString.
 */
#include "SystemProfile.h"

#include "addressbook/AddressBook.h"
#include "base/AppVersion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkInterface>
#include <QSysInfo>

#include <unistd.h>

namespace {

const QString lineEnd = QStringLiteral("\n");

// Returns nothing when statm cannot be opened, when its second field is not a number, or when the
// page size is unknown. The text then shows a "Not defined" line instead of a zero.
std::optional<SystemProfile::Runtime> queryRuntime()
{
    // The second field of statm is the resident set in pages.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return std::nullopt;
    // simplified turns the trailing newline and any run of spaces into single spaces, so split('
    // ') yields exactly one entry per field.
    const QList<QByteArray> fields = statm.readAll().simplified().split(' ');
    bool ok = false;
    // With fewer than two fields ok stays false, and the check below gives up.
    const quint64 residentPages = fields.size() > 1 ? fields.at(1).toULongLong(&ok) : 0;
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (!ok || pageSize <= 0)
        return std::nullopt;

    SystemProfile::Runtime runtime;
    // The resident page count times the page size gives bytes: 2500 pages of 4096 bytes make
    // 10,240,000.
    runtime.memoryUsed = residentPages * quint64(pageSize);
    if (QCoreApplication* app = QCoreApplication::instance())
        runtime.objectCount = 1 + app->findChildren<QObject*>().size();
    return runtime;
}

int serialPortCount()
{
    // A tty with a device behind it is a port (ttyS*, ttyUSB*, ttyACM*...); virtual
    // consoles and pseudo terminals have none.
    int count = 0;
    const QDir ttys(QStringLiteral("/sys/class/tty"));
    for (const QString& name : ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        // An entry counts only when it has a "device" entry inside it; virtual consoles and pseudo
        // terminals do not.
        if (QFileInfo::exists(ttys.filePath(name + QStringLiteral("/device"))))
            ++count;
    }
    return count;
}

int dialUpStatus()
{
    // 1 while a dial-up (PPP) link is up, 0 otherwise.
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        // A PPP interface that exists but is down does not count, so the result is 0.
        if (nic.type() == QNetworkInterface::Ppp && nic.flags().testFlag(QNetworkInterface::IsUp))
            return 1;
    }
    return 0;
}

bool mediaFrameworkPresent()
{
    // The media framework of a Linux desktop is GStreamer; its status can be obtained when
    // its core library is installed.
    const QString library = QStringLiteral("libgstreamer-1.0.so.0");
    // The fixed folders come first, then each folder under /usr/lib whose name matches
    // *-linux-gnu*. The first folder holding the library ends the search with true.
    QStringList dirs { QStringLiteral("/usr/lib"), QStringLiteral("/lib"), QStringLiteral("/usr/lib64"),
        QStringLiteral("/usr/local/lib") };
    const QDir usrLib(QStringLiteral("/usr/lib"));
    for (const QString& multiarch : usrLib.entryList({ QStringLiteral("*-linux-gnu*") }, QDir::Dirs))
        dirs.append(usrLib.filePath(multiarch));
    for (const QString& dir : dirs) {
        if (QFileInfo::exists(dir + QLatin1Char('/') + library))
            return true;
    }
    return false;
}

void header(QString& text, const QString& name)
{
    // Each header has an empty line before and after it: "Network related" appends "\n- Network
    // related\n\n".
    text += lineEnd + QStringLiteral("- ") + name + lineEnd + lineEnd;
}

void line(QString& text, const QString& labelAndValue)
{
    text += labelAndValue + lineEnd;
}

} // namespace

QString SystemProfile::groupedNumber(quint64 value)
{
    QString digits = QString::number(value);
    // Commas are inserted from the right, so the earlier insert positions stay valid. For 12345
    // one comma goes in at index 2, giving "12,345". A number of three digits or fewer starts at
    // an index of 0 or less and gets no comma.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

QString SystemProfile::text() const
{
    QString t;
    header(t, QStringLiteral("Application specific"));
    line(t,
        QStringLiteral("Version %1.%2 [ BV : %3, NV : %4, SC : %5 ]")
            .arg(majorVersion)
            .arg(minorVersion)
            .arg(bugVersion)
            .arg(nonReleaseVersion)
            .arg(stageCode));
    line(t, QStringLiteral("Cmd : ") + commandLine);
    line(t, QStringLiteral("Executable Display Name : ") + executableDisplayName);
    line(t, QStringLiteral("Executable Name : ") + executableName);
    line(t, QStringLiteral("Executable Path : ") + executablePath);
    line(t, QStringLiteral("LongVersion : ") + longVersion);
    line(t, QStringLiteral("Short Version : ") + shortVersion);
    line(t, QStringLiteral("PackageInfo : ") + packageInfo);
    line(t, QStringLiteral("Region Code : ") + QString::number(regionCode));
    line(t, QStringLiteral("App Locale : EN"));
    // queryCore leaves hasMenuBar and hasGui at false.
    line(t, hasMenuBar ? QStringLiteral("Menu Bar : Defined") : QStringLiteral("Menu Bar : Undefined"));

    header(t, QStringLiteral("Application Runtime"));
    // Without runtime figures the section holds one placeholder line instead of the two figures.
    if (runtime) {
        line(t, QStringLiteral("Object Count: ") + QString::number(runtime->objectCount));
        line(t, QStringLiteral("Memory Used: ") + groupedNumber(runtime->memoryUsed));
    } else {
        line(t, QStringLiteral("Runtime  : Not defined"));
    }

    header(t, QStringLiteral("Operating System"));
    line(t, QStringLiteral("OS : ") + operatingSystem);
    line(t, QStringLiteral("Runtime Mode : ") + executableFormat);
    line(t, QStringLiteral("Runtime Mode : ") + userInterface);
    line(t, hasGui ? QStringLiteral("Has GUI : Yes") : QStringLiteral("Has GUI : No"));
    line(t, QStringLiteral("CPU : ") + cpu);
    line(t, QStringLiteral("Keyboard Script : ") + QString::number(keyboardScript));

    header(t, QStringLiteral("Network related"));
    line(t, QStringLiteral("NIC Count : ") + QString::number(nicCount));
    line(t, QStringLiteral("Serial Count : ") + QString::number(serialCount));
    line(t, QStringLiteral("PPP Status : ") + QString::number(pppStatus));

    // The section name is written exactly so, spelling included.
    header(t, QStringLiteral("Quitcktime"));
    line(t, mediaAccess ? QStringLiteral("QT Access : OK") : QStringLiteral("QT Access : Failed"));

    header(t, osSpecificSection);
    // Absent means the book is still opening; otherwise the stored bool picks Yes or No.
    if (!hasAddressBook)
        line(t, QStringLiteral("Has Address Book : opening..."));
    else
        line(t,
            *hasAddressBook ? QStringLiteral("Has Address Book : Yes")
                            : QStringLiteral("Has Address Book : No"));
    return t;
}

SystemProfile SystemProfile::queryCore()
{
    SystemProfile p;
    p.majorVersion = AppVersion::MajorVersion;
    p.minorVersion = AppVersion::MinorVersion;
    p.bugVersion = AppVersion::BugVersion;
    p.nonReleaseVersion = AppVersion::NonReleaseVersion;
    p.stageCode = AppVersion::StageCode;
    // Arguments are joined with single spaces and no quoting, so an argument that contains a space
    // cannot be told apart in the text.
    p.commandLine = QCoreApplication::arguments().join(QLatin1Char(' '));
    p.executableDisplayName = QCoreApplication::applicationName();
    p.executablePath = QCoreApplication::applicationFilePath();
    // The executable name is the last path component of applicationFilePath. It can differ from
    // applicationName, which is used as the display name.
    p.executableName = QFileInfo(p.executablePath).fileName();
    p.longVersion = AppVersion::LongVersion();
    p.shortVersion = AppVersion::ShortVersion();
    p.packageInfo = AppVersion::PackageInfo();
    p.regionCode = AppVersion::RegionCode;

    p.runtime = queryRuntime();

    p.operatingSystem = QSysInfo::prettyProductName();
    p.executableFormat = QStringLiteral("ELF");
    p.userInterface = QStringLiteral("Qt ") + QString::fromLatin1(qVersion());
    p.cpu = QSysInfo::currentCpuArchitecture();
    // The script is stored as the numeric value of the QLocale::Script enumerator, not as its
    // name.
    p.keyboardScript = int(QLocale::system().script());

    // Every interface is counted, whether it is up or down.
    p.nicCount = int(QNetworkInterface::allInterfaces().size());
    p.serialCount = serialPortCount();
    p.pppStatus = dialUpStatus();

    p.mediaAccess = mediaFrameworkPresent();

    // The address book is asked only when isSharedOpen reports it already open. Otherwise the
    // field is left absent, and text() prints it as opening.
    p.osSpecificSection = QStringLiteral("Linux specific");
    // A large book takes seconds to open, which nobody should wait for here.
    p.hasAddressBook
        = AddressBook::isSharedOpen() ? std::optional(AddressBook::shared().isAvailable()) : std::nullopt;
    return p;
}

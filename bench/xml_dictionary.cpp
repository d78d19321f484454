// Times writing and reading the property-list flavour of the XML dictionary format and
// prints the entry count, the bytes and the seconds.
//
//   xml_dictionary [file.plist]   (default: generated dictionaries of 1,000 and 50,000 entries)

#include "base/XMLDictionary.h"
#include "base/XmlDict.h"
#include "base/XmlList.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

// Cycles through five value kinds by i % 5: text "i,2i", an integer, the double i / 7.0, 64 bytes
// all equal to char(i), and an inner dictionary with a list. Keys differ by i, so entries is also
// the count a full read back should report. For example, i = 7 lands on case 2 and stores 1.0.
XmlDictRef generate(int entries)
{
    XmlDictRef dict = XmlDict::create();
    for (int i = 0; i < entries; ++i) {
        const QString key = QStringLiteral("Pinmark_WindowPositionPrefix_%1").arg(i);
        switch (i % 5) {
        case 0:
            dict->insert(key, QStringLiteral("%1,%2").arg(i).arg(i * 2));
            break;
        case 1:
            dict->insert(key, i);
            break;
        case 2:
            dict->insert(key, i / 7.0);
            break;
        case 3:
            dict->insert(key, QByteArray(64, char(i)));
            break;
        default: {
            XmlDictRef inner = XmlDict::create();
            // The name holds a non-ASCII letter and the characters & < > that XML text has to
            // escape.
            inner->insert(QStringLiteral("name"), QStringLiteral("K\u00f6ln & <%1>").arg(i));
            XmlListRef list = XmlList::create();
            list->append(true);
            list->append(QStringLiteral("x"));
            inner->insert(QStringLiteral("list"), list);
            dict->insert(key, inner);
        }
        }
    }
    return dict;
}

void readText(const QByteArray& text, const char* what)
{
    QElapsedTimer timer;
    timer.start();
    XmlDictRef back = XmlDict::create();
    // Only the parse is timed, into a new dictionary. The count and byte size are printed even on
    // failure, with the error text appended.
    const XMLDictionary::Result read = XMLDictionary::LoadXML(back, text);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("read  %-10s %8lld entries %10lld bytes %8.3f s%s%s\n", what, (long long)back->count(),
        (long long)text.size(), seconds,
        read.ok ? "" : "  failed: ", read.ok ? "" : qPrintable(read.errorString));
}

void run(int entries)
{
    const XmlDictRef dict = generate(entries);
    QElapsedTimer timer;
    timer.start();
    QByteArray text;
    // The timer covers the export alone; generate ran before it started.
    XMLDictionary::ExportXMLString(dict, true, &text);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf(
        "write generated  %8d entries %10lld bytes %8.3f s\n", entries, (long long)text.size(), seconds);
    readText(text, "generated");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // With a file, only its reading is timed; otherwise both sizes are written and read back.
    if (argc > 1) {
        QFile file(QString::fromLocal8Bit(argv[1]));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
            return 1;
        }
        readText(file.readAll(), "file");
        return 0;
    }
    run(1000);
    run(50000);
    return 0;
}

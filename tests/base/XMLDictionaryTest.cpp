/*
 * Checks XMLDictionary as a writer and through its storage helpers. ExportXMLString builds the
 * text into a buffer, SaveXML writes it to a path or a device, and formatReal and the Storage
 * functions are called on their own. Golden files fix the exact layout of both flavours, and round
 * trips through LoadXML show the reader accepts the texts and reals the writer emits. The plistlib
 * tests run python3 to check the property list flavour against that library in both directions.
 * Refused characters and over-deep nesting must fail, send one report and leave a saved file
 * untouched.
 */
#include "RecordingProblemReporter.h"
#include "TestFiles.h"
#include "XmlTestSupport.h"

#include <QBuffer>
#include <QProcess>
#include <QTemporaryDir>

#include <QTimeZone>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

using namespace xmltest;

namespace {

// Every kind of value, nested, with text that needs escaping.
XmlDictRef sampleDictionary()
{
    XmlDictRef inner = XmlDict::create();
    inner->insert(QStringLiteral("flag"), true);

    // Bytes 0 to 99: enough for several base64 lines, and every value is below 128.
    QByteArray hundred;
    for (int i = 0; i < 100; ++i)
        hundred.append(char(i));

    XmlDictRef nested = XmlDict::create();
    nested->insert(QStringLiteral("city"), QStringLiteral("K\u00f6ln"));
    nested->insert(QStringLiteral("items"), listOf({ XmlValue(1), XmlValue("two"), XmlValue(inner) }));

    // The plistlib check compares key order with this insertion order, and both golden files must
    // match the output byte for byte, so any change here means regenerating sample.plist and
    // sample.xmldict.
    XmlDictRef dict = XmlDict::create();
    dict->insert(QStringLiteral("name"), QStringLiteral("Tom & <Jerry>"));
    dict->insert(QStringLiteral("count"), -12);
    dict->insert(QStringLiteral("ratio"), 2.5);
    dict->insert(QStringLiteral("whole"), 3.0);
    dict->insert(QStringLiteral("quarter"), -0.25);
    dict->insert(QStringLiteral("when"), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 7), Qt::UTC));
    dict->insert(QStringLiteral("on"), true);
    dict->insert(QStringLiteral("off"), false);
    dict->insert(QStringLiteral("nothing"), XmlValue());
    dict->insert(QStringLiteral("blob"), hundred);
    // Leading and trailing blanks, a tab and a CR LF pair must all come back unchanged.
    dict->insert(QStringLiteral("lines"), QStringLiteral("  two blanks\nnext\tline\r\nend "));
    dict->insert(QStringLiteral("nested"), nested);
    dict->insert(QStringLiteral("empty dict"), XmlDict::create());
    dict->insert(QStringLiteral("empty list"), XmlList::create());
    dict->insert(QStringLiteral("empty text"), QString());
    dict->insert(QStringLiteral("colour"), XmlColour { 0xFF8000 });
    dict->insert(QStringLiteral("file"), XmlFileRef { QStringLiteral("/home/user/Contacts.csv") });
    return dict;
}

// Failure is reported with EXPECT_TRUE, so the caller still compares whatever text was produced.
QByteArray exported(const XmlDictRef& dict, bool propertyList)
{
    QByteArray text;
    const XMLDictionary::Result result = XMLDictionary::ExportXMLString(dict, propertyList, &text);
    EXPECT_TRUE(result.ok) << qPrintable(result.errorString);
    return text;
}

} // namespace

TEST(XMLDictionaryWriter, WritesBothFlavoursInTheirExactLayout)
{
    const struct
    {
        bool propertyList;
        const char* golden;
    } cases[] = { { true, "sample.plist" }, { false, "sample.xmldict" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(
            sameBytes(exported(sampleDictionary(), c.propertyList), readTestFile(dataPath(c.golden))));
    }
}

// The plist flavour keeps an empty dict element inside its root, while xmldict writes no dict and
// closes its root on the next line. Both end with a single newline.
TEST(XMLDictionaryWriter, EmptyDictionaryKeepsOnlyItsClosingLineEnd)
{
    EXPECT_EQ(exported(XmlDict::create(), true),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                   "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                   "<plist version=\"1.0\">\n<dict>\n</dict>\n</plist>\n"));
    EXPECT_EQ(exported(XmlDict::create(), false),
        QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<!DOCTYPE xmldict PUBLIC \"-//Brackwater//DTD XMLDICT 1.1//EN\" "
                   "\"https://brackwater.example/DTDs/XMLDictionary-1.1.dtd\">\n"
                   "<xmldict version=\"1.1\">\n</xmldict>\n"));
}

// No zero is written before the point and at least one digit follows it. Negative zero loses its
// sign, 1e-20 is written as .0, and 1/3 stops after fifteen digits.
TEST(XMLDictionaryWriter, FormatsRealsWithTheFractionMask)
{
    const struct
    {
        double value;
        const char* text;
    } cases[]
        = { { 2.5, "2.5" }, { 3.0, "3.0" }, { -0.25, "-.25" }, { 0.5, ".5" }, { 0.0, ".0" }, { -0.0, ".0" },
              { 1e-20, ".0" }, { 100.125, "100.125" }, { -7.0, "-7.0" }, { 1.0 / 3.0, ".333333333333333" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(XMLDictionary::formatReal(c.value), QLatin1String(c.text));
    }
}

// 100 bytes make 4 × ceil(100 / 3) = 136 base64 characters, laid out as 45 + 45 + 45 + 1. Each
// line and both data tags sit one tab in, because the data element is a direct child of the top
// dict.
TEST(XMLDictionaryWriter, SplitsBytesIntoIndentedBase64LinesOf45)
{
    XmlDictRef dict = XmlDict::create();
    dict->insert(QStringLiteral("b"), QByteArray(100, 'x'));
    const QList<QByteArray> lines = exported(dict, true).split('\n');
    // declaration, DOCTYPE, plist, dict, key, data, four base64 lines, end of data
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines.at(5), QByteArray("\t<data>"));
    const int lengths[] = { 45, 45, 45, 1 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(lines.at(6 + i).startsWith("\t") && !lines.at(6 + i).startsWith("\t\t"));
        // Line length minus the single leading tab.
        EXPECT_EQ(lines.at(6 + i).size() - 1, lengths[i]);
    }
    EXPECT_EQ(lines.at(10), QByteArray("\t</data>"));
}

// A list reached through two keys is written both times in full. Only a container that holds
// itself comes out as an empty dict, and the text still reads back.
TEST(XMLDictionaryWriter, WritesASharedContainerInFullAndCutsOnlyATrueCycle)
{
    const XmlListRef shared = listOf({ XmlValue("a") });
    XmlDictRef dict = XmlDict::create();
    dict->insert(QStringLiteral("first"), shared);
    dict->insert(QStringLiteral("second"), shared);
    dict->insert(QStringLiteral("self"), dict);

    const QByteArray text = exported(dict, true);
    EXPECT_EQ(text.count("<string>a</string>"), 2) << text.toStdString();
    EXPECT_TRUE(text.contains("<key>self</key>\n\t<dict>\n\t</dict>")) << text.toStdString();

    XmlDictRef back = XmlDict::create();
    ASSERT_TRUE(XMLDictionary::LoadXML(back, text));
    EXPECT_EQ(back->value(QStringLiteral("second")).toList()->count(), 1);
    dict->clear(); // breaks the cycle so the dictionary can be freed
}

// The property list flavour has no element for nothing, a colour, a file reference or XmlOther, so
// each becomes false. The xmldict flavour writes the colour as hex and two of the four values as
// null.
TEST(XMLDictionaryWriter, PropertyListWritesFalseForKindsItCannotHold)
{
    XmlDictRef dict = XmlDict::create();
    dict->insert(QStringLiteral("n"), XmlValue());
    dict->insert(QStringLiteral("c"), XmlColour { 0x123456 });
    dict->insert(QStringLiteral("f"), XmlFileRef { QStringLiteral("/tmp") });
    dict->insert(QStringLiteral("o"), XmlOther { QStringLiteral("single") });
    const QByteArray plist = exported(dict, true);
    EXPECT_EQ(plist.count("<false/>"), 4) << plist.toStdString();
    const QByteArray xmldict = exported(dict, false);
    EXPECT_EQ(xmldict.count("<null/>"), 2);
    EXPECT_TRUE(xmldict.contains("<color>#123456</color>"));
}

// Refused are a C0 control, NUL, the U+FFFE noncharacter, and a high surrogate followed by an
// ordinary letter. Each is tried as a value and as a key, and each must fail with a cannot hold
// error and exactly one report.
TEST(XMLDictionaryWriter, RefusesCharactersXmlCannotHoldAndReportsIt)
{
    const QString refused[] = { QStringLiteral("bell\u0007"), QString(QChar(0)), QStringLiteral("\uFFFE"),
        QString(QChar(0xD800)) + QLatin1Char('x') };
    for (const QString& text : refused) {
        SCOPED_TRACE(qPrintable(text.toUtf8().toHex()));
        for (bool asKey : { false, true }) {
            RecordingProblemReporter reporter;
            XmlDictRef dict = XmlDict::create();
            dict->insert(asKey ? text : QStringLiteral("k"), asKey ? QStringLiteral("v") : text);
            QByteArray out;
            const XMLDictionary::Result result = XMLDictionary::ExportXMLString(dict, true, &out);
            EXPECT_FALSE(result.ok);
            EXPECT_TRUE(result.errorString.contains(QStringLiteral("cannot hold")))
                << qPrintable(result.errorString);
            ASSERT_EQ(reporter.reports.size(), 1);
            EXPECT_EQ(reporter.reports.at(0).explanation, QStringLiteral("Location XD/EXX"));
        }
    }
}

// XML readers turn a raw CR or CR LF into LF, so a CR survives only if the writer escapes it. ]]>,
// a surrogate pair and whitespace-only text are covered too. Each text is also its own key, so
// keys get the same check in both flavours.
TEST(XMLDictionaryWriter, ReadsBackEveryTextItWrites)
{
    const QString texts[] = { QStringLiteral("a\r\nb\rc\nd"), QStringLiteral("  \t  "),
        QStringLiteral("]]> & <"), QStringLiteral("\U0001F600 \uFFFD \u00e9"), QStringLiteral("\r") };
    for (bool propertyList : { true, false }) {
        XmlDictRef dict = XmlDict::create();
        for (const QString& text : texts)
            dict->insert(text, text);
        XmlDictRef back = XmlDict::create();
        const XMLDictionary::Result read = XMLDictionary::LoadXML(back, exported(dict, propertyList));
        ASSERT_TRUE(read.ok) << qPrintable(read.errorString);
        for (const QString& text : texts) {
            SCOPED_TRACE(qPrintable(text.toUtf8().toHex()));
            EXPECT_EQ(back->value(text).toText(), text);
        }
    }
}

// Builds maxContainerNesting + 1 dictionaries below top, one level past what the reader accepts.
// Export must fail rather than write text that could not be read back.
TEST(XMLDictionaryWriter, RefusesNestingItsReaderWouldRefuse)
{
    RecordingProblemReporter reporter;
    XmlDictRef top = XmlDict::create();
    XmlDictRef at = top;
    for (int i = 0; i < XMLDictionary::maxContainerNesting + 1; ++i) {
        XmlDictRef next = XmlDict::create();
        at->insert(QStringLiteral("d"), next);
        at = next;
    }
    QByteArray out;
    EXPECT_FALSE(XMLDictionary::ExportXMLString(top, true, &out).ok);
    EXPECT_EQ(reporter.reports.size(), 1);
}

// A failed build leaves the earlier file byte for byte. A missing directory gives CannotCreate and
// is not created, and the device overload writes the xmldict flavour when propertyList is false.
TEST(XMLDictionaryWriter, SaveReplacesTheFileOnlyWhenTheWholeTextWasBuilt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.plist"));
    XmlDictRef dict = XmlDict::create();
    dict->insert(QStringLiteral("k"), QStringLiteral("old"));
    ASSERT_TRUE(XMLDictionary::SaveXML(dict, path, true));
    const QByteArray before = readTestFile(path);

    RecordingProblemReporter reporter;
    dict->insert(QStringLiteral("k"), QStringLiteral("bad\u0001"));
    const XMLDictionary::SaveResult failed = XMLDictionary::SaveXML(dict, path, true);
    EXPECT_EQ(failed.status, XMLDictionary::SaveStatus::Failed);
    EXPECT_EQ(readTestFile(path), before);

    const XMLDictionary::SaveResult nowhere
        = XMLDictionary::SaveXML(XmlDict::create(), dir.filePath(QStringLiteral("missing/p.plist")), true);
    EXPECT_EQ(nowhere.status, XMLDictionary::SaveStatus::CannotCreate);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing"))));

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(XMLDictionary::SaveXML(XmlDict::create(), &buffer, false));
    EXPECT_TRUE(buffer.data().contains("<xmldict version=\"1.1\">"));
}

// For a list, StoreValue ignores the key and appends, so the list grows from two to three items
// and index 0 has no key. For a dictionary, a missing key drops the value and a repeated key
// replaces it, leaving one entry that holds 2. A value that is neither takes nothing and counts as
// empty, and indexes out of range read as empty.
TEST(XMLDictionaryStorage, TreatsDictionariesAndListsAlikeAndAnythingElseAsEmpty)
{
    const XmlValue list(listOf({ XmlValue("first"), XmlValue("second") }));
    XMLDictionary::StoreValue(QStringLiteral("ignored"), XmlValue("third"), list);
    EXPECT_EQ(XMLDictionary::StorageCount(list), 3);
    EXPECT_EQ(XMLDictionary::StorageValue(list, 0).toText(), QStringLiteral("first"));
    EXPECT_FALSE(XMLDictionary::StorageKey(list, 0).has_value());
    EXPECT_TRUE(XMLDictionary::StorageByKey(list, QStringLiteral("ignored")).isNothing());

    const XmlValue dict(XmlDict::create());
    XMLDictionary::StoreValue(std::nullopt, XmlValue("dropped"), dict);
    XMLDictionary::StoreValue(QStringLiteral("k"), XmlValue(1), dict);
    XMLDictionary::StoreValue(QStringLiteral("k"), XmlValue(2), dict);
    EXPECT_EQ(XMLDictionary::StorageCount(dict), 1);
    EXPECT_EQ(XMLDictionary::StorageKey(dict, 0), QStringLiteral("k"));
    EXPECT_EQ(XMLDictionary::StorageByKey(dict, QStringLiteral("k")).toInt(), 2);
    EXPECT_TRUE(XMLDictionary::StorageValue(dict, 5).isNothing());

    const XmlValue text("not a storage");
    XMLDictionary::StoreValue(QStringLiteral("k"), XmlValue(1), text);
    EXPECT_EQ(XMLDictionary::StorageCount(text), 0);
    EXPECT_TRUE(XMLDictionary::StorageValue(text, 0).isNothing());
}

// Python's plistlib must load the saved sample with every value and the key order intact. Nothing,
// colour and file come back as False, the values the writer puts in their place, and the date
// comes back without a time zone.
TEST(XMLDictionaryPlistlib, ReadsEveryPropertyListWeWrite)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ours.plist"));
    ASSERT_TRUE(XMLDictionary::SaveXML(sampleDictionary(), path, true));
    const char* check = R"PY(
import datetime, plistlib, sys
with open(sys.argv[1], 'rb') as f:
    d = plistlib.load(f)
expected = {
    'name': 'Tom & <Jerry>', 'count': -12, 'ratio': 2.5, 'whole': 3.0, 'quarter': -0.25,
    'when': datetime.datetime(2024, 2, 29, 13, 45, 7), 'on': True, 'off': False, 'nothing': False,
    'blob': bytes(range(100)), 'lines': '  two blanks\nnext\tline\r\nend ',
    'nested': {'city': 'K\u00f6ln', 'items': [1, 'two', {'flag': True}]},
    'empty dict': {}, 'empty list': [], 'empty text': '', 'colour': False, 'file': False,
}
assert d == expected, repr(d)
assert list(d) == list(expected), list(d)
print('ok')
)PY";
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"), { QStringLiteral("-c"), QString::fromUtf8(check), path });
    // Waits up to 30 seconds. On a nonzero exit the failed assertion's repr appears on stderr.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(python.readAllStandardOutput().trimmed(), QByteArray("ok"));
}

// plistlib writes the file with keys in insertion order. The values test the 32-bit integer
// limits, reals in exponent form, all 256 byte values, nested lists and dicts, and an empty dict.
TEST(XMLDictionaryPlistlib, WeReadWhatPlistlibWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("theirs.plist"));
    const char* write = R"PY(
import datetime, plistlib, sys
d = {
    'text': 'a & b <c> \u00e9\U0001F600', 'spaces': '  x  ',
    'int': -2147483648, 'max': 2147483647, 'real': 1e-05, 'big': 1e+20, 'neg': -2.5,
    'yes': True, 'no': False, 'bytes': bytes(range(256)), 'when': datetime.datetime(1999, 12, 31, 23, 59, 58),
    'list': [1, 'two', [3.5], {'k': 'v'}], 'dict': {'inner': {'deep': 'x'}}, 'empty': {},
}
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(d, f, fmt=plistlib.FMT_XML, sort_keys=False)
)PY";
    ASSERT_EQ(QProcess::execute(QStringLiteral("/usr/bin/python3"),
                  { QStringLiteral("-c"), QString::fromUtf8(write), path }),
        0);

    XmlDictRef d = XmlDict::create();
    const XMLDictionary::Result read = XMLDictionary::LoadXML(d, path);
    ASSERT_TRUE(read.ok) << qPrintable(read.errorString);
    EXPECT_EQ(d->value(QStringLiteral("text")).toText(), QStringLiteral("a & b <c> \u00e9\U0001F600"));
    EXPECT_EQ(d->value(QStringLiteral("spaces")).toText(), QStringLiteral("  x  "));
    EXPECT_EQ(d->value(QStringLiteral("int")).toInt(), std::numeric_limits<qint32>::min());
    EXPECT_EQ(d->value(QStringLiteral("max")).toInt(), std::numeric_limits<qint32>::max());
    EXPECT_DOUBLE_EQ(d->value(QStringLiteral("real")).toReal(), 1e-05);
    EXPECT_DOUBLE_EQ(d->value(QStringLiteral("big")).toReal(), 1e20);
    EXPECT_DOUBLE_EQ(d->value(QStringLiteral("neg")).toReal(), -2.5);
    EXPECT_EQ(d->value(QStringLiteral("yes")), XmlValue(true));
    EXPECT_EQ(d->value(QStringLiteral("no")), XmlValue(false));
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(d->value(QStringLiteral("bytes")).toBytes(), all);
    EXPECT_EQ(d->value(QStringLiteral("when")).toDate(),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 58), Qt::UTC));
    const XmlListRef list = d->value(QStringLiteral("list")).toList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->at(0).toInt(), 1);
    EXPECT_EQ(list->at(1).toText(), QStringLiteral("two"));
    EXPECT_DOUBLE_EQ(list->at(2).toList()->at(0).toReal(), 3.5);
    EXPECT_EQ(list->at(3).toDict()->value(QStringLiteral("k")).toText(), QStringLiteral("v"));
    EXPECT_EQ(d->value(QStringLiteral("dict"))
                  .toDict()
                  ->value(QStringLiteral("inner"))
                  .toDict()
                  ->value(QStringLiteral("deep")),
        XmlValue("x"));
    EXPECT_EQ(d->value(QStringLiteral("empty")).toDict()->count(), 0);
}

// Both infinities must read back exactly. NaN is checked with isnan because it never equals
// itself.
TEST(XMLDictionaryWriter, ReadsBackEveryRealItWrites)
{
    const double reals[] = { 2.5, -0.25, 1e300, -123456789.125, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity() };
    XmlDictRef dict = XmlDict::create();
    // Keys come from QString::number, so each real is looked up again under its own text.
    for (double real : reals)
        dict->insert(QString::number(real), real);
    dict->insert(QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN());
    XmlDictRef back = XmlDict::create();
    const XMLDictionary::Result read = XMLDictionary::LoadXML(back, exported(dict, true));
    ASSERT_TRUE(read.ok) << qPrintable(read.errorString);
    for (double real : reals) {
        SCOPED_TRACE(real);
        EXPECT_EQ(back->value(QString::number(real)).toReal(), real);
    }
    EXPECT_TRUE(std::isnan(back->value(QStringLiteral("nan")).toReal()));
}

/*
 * Checks XMLDictionary::LoadXML as a reader. Text or a file path goes in, entries are merged into
 * a dictionary the caller already holds, and a Result carries ok plus an error string. The tests
 * cover which root elements and versions are accepted, how each value element is read and how keys
 * pair with values. They also round-trip the golden files and check refusals that must leave the
 * target as it was: malformed or oversized input, files that are not regular, deep nesting, and
 * any entity or DTD the parser would have to expand or fetch.
 */
#include "RecordingProblemReporter.h"
#include "TestFiles.h"
#include "XmlTestSupport.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace xmltest;

namespace {

// Wraps entries in the XML declaration, a plist root of the given version and one dict. The
// declaration plus its newline is exactly 39 bytes, which is why callers use mid(39) to put a
// DOCTYPE in front of the rest.
QByteArray plist(const QByteArray& entries, const QByteArray& version = "1.0")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"" + version + "\">\n<dict>\n"
        + entries + "\n</dict>\n</plist>\n";
}

// Loads into a fresh dictionary and reports failure through EXPECT_TRUE rather than stopping, so
// the test still checks what it got; the failure message shows both the error and the input text.
XmlDictRef load(const QByteArray& text)
{
    XmlDictRef dict = XmlDict::create();
    const XMLDictionary::Result result = XMLDictionary::LoadXML(dict, text);
    EXPECT_TRUE(result.ok) << qPrintable(result.errorString) << "\n" << text.toStdString();
    return dict;
}

} // namespace

// An existing key is overwritten by the loaded value, a key absent from the text keeps its old
// value, and new keys are added; nothing is cleared first.
TEST(XMLDictionaryReader, MergesIntoTheGivenDictionary)
{
    XmlDictRef target = XmlDict::create();
    target->insert(QStringLiteral("a"), QStringLiteral("y"));
    target->insert(QStringLiteral("b"), QStringLiteral("z"));
    ASSERT_TRUE(XMLDictionary::LoadXML(
        target, plist("<key>a</key><string>x</string><key>n</key><integer>5</integer>")));
    EXPECT_EQ(target->value(QStringLiteral("a")), XmlValue("x"));
    EXPECT_EQ(target->value(QStringLiteral("b")), XmlValue("z"));
    EXPECT_EQ(target->value(QStringLiteral("n")), XmlValue(5));
}

// A dict in the text is merged into the dictionary object already stored under that key, keeping
// its other entries, while an array value replaces whatever was stored there.
TEST(XMLDictionaryReader, FillsTheDictionaryAlreadyUnderAKeyButReplacesAList)
{
    XmlDictRef target = XmlDict::create();
    XmlDictRef p = XmlDict::create();
    p->insert(QStringLiteral("x"), 1);
    p->insert(QStringLiteral("y"), 2);
    target->insert(QStringLiteral("p"), p);
    ASSERT_TRUE(
        XMLDictionary::LoadXML(target, plist("<key>p</key><dict><key>y</key><integer>3</integer></dict>")));
    // Compares references, not contents: the loader must fill p itself rather than store a new
    // dictionary.
    EXPECT_EQ(target->value(QStringLiteral("p")).toDict(), p) << "the same object";
    EXPECT_EQ(p->value(QStringLiteral("x")), XmlValue(1));
    EXPECT_EQ(p->value(QStringLiteral("y")), XmlValue(3));

    ASSERT_TRUE(XMLDictionary::LoadXML(target, plist("<key>p</key><array><integer>1</integer></array>")));
    EXPECT_EQ(target->value(QStringLiteral("p")).toList()->count(), 1);
}

// An upper-case PLIST root and a root with no version attribute are accepted. A plist root must
// have a dict as its first element, even when a dict comes later, and takes only version 1.0. The
// xmldict and config roots hold keys directly, and xmldict takes 1.1 but not 1.2.
TEST(XMLDictionaryReader, ChoosesTheFlavourByTheRootAndChecksItsVersion)
{
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        { "<PLIST version=\"1.0\"><dict><key>k</key><true/></dict></PLIST>", true },
        { "<plist><dict><key>k</key><true/></dict></plist>", true },
        { "<plist version=\"1.1\"><dict><key>k</key><true/></dict></plist>", false },
        { "<plist version=\"1.0\"><!-- c --> <array/><dict><key>k</key><true/></dict></plist>", false },
        { "<plist version=\"1.0\"> <!-- only a comment --> </plist>", false },
        { "<config version=\"1.0\"><key>k</key><true/></config>", true },
        { "<xmldict version=\"1.1\"><key>k</key><true/></xmldict>", true },
        { "<xmldict version=\"1.2\"><key>k</key><true/></xmldict>", false },
        { "<xmldict><key>k</key><true/></xmldict>", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        XmlDictRef dict = XmlDict::create();
        EXPECT_EQ(XMLDictionary::LoadXML(dict, QByteArray(c.text)).ok, c.accepted);
        // A refused document must not leave k behind, so the expected value is then the empty
        // XmlValue.
        EXPECT_EQ(dict->value(QStringLiteral("k")), c.accepted ? XmlValue(true) : XmlValue());
    }
}

// Reals may start at the point, colours are hex in either case, and null is stored as a present
// but empty value. File and data bodies are base64 whose surrounding line breaks and tabs are
// skipped. String text keeps its blanks, markup inside a string, comment included, is kept as
// literal text, and an empty key is stored under the empty QString.
TEST(XMLDictionaryReader, ReadsEachKindOfValue)
{
    const XmlDictRef d = load(plist("<key>neg</key><integer>-12</integer>"
                                    "<key>half</key><real>.5</real>"
                                    "<key>three</key><real>3.0</real>"
                                    "<key>red</key><color>#FF0000</color>"
                                    "<key>lower</key><color>#00ff7f</color>"
                                    "<key>none</key><null/>"
                                    "<key>file</key><file>\n\tL3RtcC9h\n\t</file>"
                                    "<key>blanks</key><string>  </string>"
                                    "<key>mixed</key><string>a<b>c</b><!--d--></string>"
                                    "<key>data</key><data>\n\tAAEC\n\tAw==\n\t</data>"
                                    "<key>empty</key><string/>"
                                    "<key></key><string>empty key</string>"));
    EXPECT_EQ(d->value(QStringLiteral("neg")), XmlValue(-12));
    EXPECT_EQ(d->value(QStringLiteral("half")), XmlValue(0.5));
    EXPECT_EQ(d->value(QStringLiteral("three")), XmlValue(3.0));
    EXPECT_EQ(d->value(QStringLiteral("red")), XmlValue(XmlColour { 0xFF0000 }));
    EXPECT_EQ(d->value(QStringLiteral("lower")), XmlValue(XmlColour { 0x00FF7F }));
    EXPECT_TRUE(d->contains(QStringLiteral("none")));
    EXPECT_TRUE(d->value(QStringLiteral("none")).isNothing());
    EXPECT_EQ(d->value(QStringLiteral("file")), XmlValue(XmlFileRef { QStringLiteral("/tmp/a") }));
    EXPECT_EQ(d->value(QStringLiteral("blanks")), XmlValue("  "));
    EXPECT_EQ(d->value(QStringLiteral("mixed")), XmlValue("a<b>c</b><!--d-->"));
    EXPECT_EQ(d->value(QStringLiteral("data")), XmlValue(QByteArray("\x00\x01\x02\x03", 4)));
    EXPECT_EQ(d->value(QStringLiteral("empty")), XmlValue(""));
    EXPECT_EQ(d->value(QString()), XmlValue("empty key"));
}

// A value is stored only when the element just before it, skipping comments and whitespace, is a
// key. A second key, an unknown element or the end of the dict drops the pending key, and a value
// with no key is dropped, so only kept and list remain. Inside an array, keys are skipped and
// every value is appended in order.
TEST(XMLDictionaryReader, StoresAValueOnlyRightAfterItsKey)
{
    const XmlDictRef d = load(plist("<string>no key</string>"
                                    "<key>a</key><key>b</key><string>dropped</string>"
                                    "<key>c</key><unknown/><string>dropped too</string>"
                                    "<key>kept</key> <!-- between --> <string>yes</string>"
                                    "<key>list</key><array><key>x</key><integer>1</integer><dict>"
                                    "<key>in</key><true/></dict></array>"
                                    "<key>last</key>"));
    EXPECT_EQ(d->count(), 2);
    EXPECT_EQ(d->value(QStringLiteral("kept")), XmlValue("yes"));
    const XmlListRef list = d->value(QStringLiteral("list")).toList();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->at(0), XmlValue(1));
    EXPECT_EQ(list->at(1).toDict()->value(QStringLiteral("in")), XmlValue(true));
}

// Reading a golden file and writing it back in the flavour picked by its name must give the same
// bytes, so reader and writer agree on every layout detail.
TEST(XMLDictionaryReader, RoundTripsTheGoldenFilesOfBothFlavours)
{
    for (const char* name : { "sample.plist", "sample.xmldict" }) {
        SCOPED_TRACE(name);
        const QByteArray golden = readTestFile(dataPath(QString::fromLatin1(name)));
        const XmlDictRef d = load(golden);
        EXPECT_TRUE(sameBytes(snapshot(d, QByteArray(name).endsWith("plist")), golden));
    }
}

// Each case starts from a target with one text entry and an empty dictionary under a. Nothing
// parsed before the problem may reach either of them, which shows the whole text is checked before
// anything is merged.
TEST(XMLDictionaryReader, RefusesBadInputAndLeavesTheTargetUnchanged)
{
    // Two thousand valid entries come before the bad closing tag, so the error sits far from the
    // start of the text.
    QByteArray manyEntries;
    for (int i = 0; i < 2000; ++i)
        manyEntries += "<key>k" + QByteArray::number(i) + "</key><string>v</string>";
    const QByteArray golden = readTestFile(dataPath(QStringLiteral("sample.plist")));
    QByteArray deep = "<plist version=\"1.0\"><dict><key>a</key>";
    for (int i = 0; i < 10000; ++i)
        deep += "<array>";
    for (int i = 0; i < 10000; ++i)
        deep += "</array>";
    deep += "</dict></plist>";
    // The root dict plus maxContainerNesting arrays is one container level more than the reader
    // accepts.
    QByteArray deeperThanWritten = "<plist version=\"1.0\"><dict><key>a</key>";
    for (int i = 0; i < XMLDictionary::maxContainerNesting; ++i)
        deeperThanWritten += "<array>";
    for (int i = 0; i < XMLDictionary::maxContainerNesting; ++i)
        deeperThanWritten += "</array>";
    deeperThanWritten += "</dict></plist>";
    // Little-endian UTF-16 with a high surrogate and no low one after it.
    QByteArray loneSurrogate;
    // The u literal ends in a NUL unit, which is skipped. Every other unit is written low byte
    // first, and the leading byte-order mark tells the reader the encoding.
    for (const char16_t unit :
        u"\uFEFF<plist version=\"1.0\"><dict><key>k</key><string>\xD800</string></dict></plist>") {
        if (unit != 0) {
            loneSurrogate.append(char(unit & 0xFF));
            loneSurrogate.append(char(unit >> 8));
        }
    }
    // Each level refers six times to the one before, so expanding c would give 6 × 6 × 10 = 360
    // characters. As the case above it shows, even a single internal entity is refused.
    const QByteArray laughs = "<!DOCTYPE plist [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">"
                              "<!ENTITY c \"&b;&b;&b;&b;&b;&b;\">]>"
        + plist("<key>k</key><string>&c;</string>").mid(39);

    const struct
    {
        const char* what;
        QByteArray text;
    } cases[] = {
        { "malformed early", plist("<key>a</key><string>x</dict>") },
        { "malformed late", plist(manyEntries + "<key>z</key><string>x</strin>") },
        { "truncated", golden.left(golden.size() / 2) },
        { "empty", QByteArray() },
        { "not XML", QByteArray("just some text") },
        { "wrong plist version", plist("<key>k</key><true/>", "2.0") },
        { "plist without dict", QByteArray("<plist version=\"1.0\"><array/></plist>") },
        { "10,000 levels of nesting", deep },
        { "entity declared inside",
            "<!DOCTYPE plist [<!ENTITY x \"boom\">]>" + plist("<key>k</key><string>&x;</string>").mid(39) },
        { "nested entity expansion", laughs },
        { "undeclared entity", plist("<key>k</key><string>&nbsp;</string>") },
        { "integer above 32 bits", plist("<key>k</key><integer>2147483648</integer>") },
        { "integer below 32 bits", plist("<key>k</key><integer>-2147483649</integer>") },
        { "64-bit integer", plist("<key>k</key><integer>9223372036854775807</integer>") },
        { "integer text", plist("<key>k</key><integer>twelve</integer>") },
        { "real text", plist("<key>k</key><real>1,5</real>") },
        { "bad base64", plist("<key>k</key><data>***</data>") },
        { "bad date", plist("<key>k</key><date>yesterday</date>") },
        { "bad colour", plist("<key>k</key><color>#GG0000</color>") },
        // What the writer could never write back.
        { "NUL in an attribute name",
            plist(QByteArray("<key>k</key><string><a b") + '\0' + "c=\"1\"/></string>") },
        { "lone surrogate in a UTF-16 document", loneSurrogate },
        { "nesting deeper than the writer writes", deeperThanWritten },
    };
    // nested is checked on its own because a load fills an existing dictionary in place, as the
    // merge test shows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        XmlDictRef target = XmlDict::create();
        target->insert(QStringLiteral("keep"), QStringLiteral("me"));
        XmlDictRef nested = XmlDict::create();
        target->insert(QStringLiteral("a"), nested);
        const QByteArray before = snapshot(target);
        const XMLDictionary::Result result = XMLDictionary::LoadXML(target, c.text);
        EXPECT_FALSE(result.ok);
        EXPECT_FALSE(result.errorString.isEmpty());
        EXPECT_EQ(snapshot(target), before);
        EXPECT_EQ(nested->count(), 0);
    }
}

// Writes a document with 50 MiB of text so that the file route must refuse it on size. The error
// mentions the size, the existing entry stays, and a missing path also fails.
TEST(XMLDictionaryReader, RefusesAFileOfFiftyMegabytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("huge.plist"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                   "version=\"1.0\">\n<dict>\n<key>k</key><string>");
        const QByteArray chunk(1024 * 1024, 'x');
        for (int i = 0; i < 50; ++i)
            file.write(chunk);
        file.write("</string>\n</dict>\n</plist>\n");
    }
    XmlDictRef target = XmlDict::create();
    target->insert(QStringLiteral("keep"), QStringLiteral("me"));
    const XMLDictionary::Result result = XMLDictionary::LoadXML(target, path);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.errorString.contains(QStringLiteral("larger"))) << qPrintable(result.errorString);
    EXPECT_EQ(target->count(), 1);

    EXPECT_FALSE(XMLDictionary::LoadXML(target, dir.filePath(QStringLiteral("missing.plist"))).ok);
}

// Opening a FIFO for reading blocks until a writer appears, and /dev/zero never ends, so the file
// type must be checked before reading; a directory is refused with the same message.
TEST(XMLDictionaryReader, RefusesAPipeOrADeviceWithoutWaiting)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("prefs.plist"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : { fifo, QStringLiteral("/dev/zero"), dir.path() }) {
        SCOPED_TRACE(path.toStdString());
        XmlDictRef target = XmlDict::create();
        const XMLDictionary::Result result = XMLDictionary::LoadXML(target, path);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.errorString.contains(QStringLiteral("not a regular file")))
            << qPrintable(result.errorString);
    }
}

// A local server that never answers shows whether the reader tried a network fetch, because any
// connection attempt would still be pending after the loads.
TEST(XMLDictionaryReader, NeverFetchesAnOutsideDtdOrEntity)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray base = "http://127.0.0.1:" + QByteArray::number(server.serverPort());
    const QByteArray body = plist("<key>k</key><string>v</string>").mid(39);

    // Naming an outside DTD is what every property list does; it is read, never fetched.
    XmlDictRef named = XmlDict::create();
    // A SYSTEM identifier is accepted as long as nothing in the body depends on the DTD it names.
    EXPECT_TRUE(
        XMLDictionary::LoadXML(named, "<!DOCTYPE plist SYSTEM \"" + base + "/plist.dtd\">" + body).ok);
    EXPECT_EQ(named->value(QStringLiteral("k")), XmlValue("v"));

    // Each text needs content from outside: an entity defined only by the outside DTD, an outside
    // general entity over HTTP or from a local file, or an outside parameter entity. Each must be
    // refused with the target left empty.
    const QByteArray refused[] = {
        "<!DOCTYPE plist SYSTEM \"" + base + "/entities.dtd\">"
            + plist("<key>k</key><string>&outside;</string>").mid(39),
        "<!DOCTYPE plist [<!ENTITY outside SYSTEM \"" + base + "/secret\">]>"
            + plist("<key>k</key><string>&outside;</string>").mid(39),
        "<!DOCTYPE plist [<!ENTITY % outside SYSTEM \"" + base + "/param.dtd\"> %outside;]>" + body,
        "<!DOCTYPE plist [<!ENTITY outside SYSTEM \"file:///etc/passwd\">]>"
            + plist("<key>k</key><string>&outside;</string>").mid(39),
    };
    for (const QByteArray& text : refused) {
        SCOPED_TRACE(text.toStdString());
        XmlDictRef target = XmlDict::create();
        EXPECT_FALSE(XMLDictionary::LoadXML(target, text).ok);
        EXPECT_EQ(target->count(), 0);
    }
    // Runs pending events so that a connection started during the loads would be queued, then
    // waits 200 ms for one that must not come.
    QCoreApplication::processEvents();
    EXPECT_FALSE(server.waitForNewConnection(200));
}

#include "FuzzChecks.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Every seed of the fuzz targets and every input that once made one of them fail, run through
// the same checks as under libFuzzer.
TEST(FuzzCorpus, EveryInputPassesItsTargetsCheck)
{
    for (const FuzzChecks::Target& target : FuzzChecks::Targets) {
        const QDir folder(QStringLiteral(CONTAFLUX_FUZZ_CORPUS "/") + QLatin1String(target.name));
        const QStringList names = folder.entryList(QDir::Files, QDir::Name);
        EXPECT_FALSE(names.isEmpty()) << target.name << " has no corpus";
        for (const QString& name : names) {
            SCOPED_TRACE(std::string(target.name) + "/" + name.toStdString());
            QFile file(folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QByteArray input = file.readAll();
            const FuzzChecks::Failure failure = target.check(input);
            EXPECT_FALSE(failure.has_value()) << failure.value_or(QString()).toStdString();
        }
    }
}

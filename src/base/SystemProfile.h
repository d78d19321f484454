#pragma once

#include <QString>

#include <optional>

/// The facts of the system profile text and their layout. queryCore() asks what QtCore and
/// QtNetwork can tell; QuTools::FillSystemData (UI library) adds the facts of the GUI.
/// Nothing here writes, sends or logs anything.
struct SystemProfile
{
    struct Runtime
    {
        qint64 objectCount = 0;
        quint64 memoryUsed = 0; // bytes; 64-bit and never negative
    };

    int majorVersion = 0;
    int minorVersion = 0;
    int bugVersion = 0;
    int nonReleaseVersion = 0;
    int stageCode = 0;
    QString commandLine;
    QString executableDisplayName;
    QString executableName;
    QString executablePath;
    QString longVersion;
    QString shortVersion;
    QString packageInfo;
    int regionCode = 0;
    bool hasMenuBar = false;

    /// Absent when the runtime's figures cannot be obtained.
    std::optional<Runtime> runtime;

    QString operatingSystem;
    QString executableFormat;
    QString userInterface;
    bool hasGui = false;
    QString cpu;
    int keyboardScript = 0;

    int nicCount = 0;
    int serialCount = 0;
    int pppStatus = 0;

    bool mediaAccess = false;

    QString osSpecificSection;
    /// Absent while the address book is being opened.
    std::optional<bool> hasAddressBook = false;

    /// The profile text: six sections, each header between two empty lines.
    QString text() const;

    /// Every fact that needs no GUI, queried afresh.
    static SystemProfile queryCore();

    /// Digits in groups of three separated by ",": 1234567 gives 1,234,567.
    static QString groupedNumber(quint64 value);
};

/*
 * Writes a reproducible comma-separated contact file for the text-source benchmarks. A seeded
 * generator picks values from fixed word lists, and the row index decides which columns are
 * filled. Rows are built in one byte buffer and flushed to disk in chunks.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <random>

/// A contact file for the benchmarks of the text source: `rows` contact rows of 21 columns
/// under a heading line (UTF-8, comma, double quotes, CRLF) with quoted commas, line ends
/// inside values and doubled quotes.
namespace GeneratedContactFile {

// Exits the process with status 1 when the file cannot be opened; otherwise it overwrites the file
// with the heading and the rows, each line ending in CRLF.
inline void write(const QString& path, int rows)
{
    const char* first[] = { "Anna", "Jens", "Maria", "Peter", "Sophie", "Lukas", "Emma", "Jonas", "Mia",
        "Paul", "Hannah", "Felix", "Lea", "Max", "Clara", "Tim", "Laura", "David", "Julia", "Tom" };
    // A hex escape takes in every following hex digit, so where a letter such as e or f follows
    // one, the literal is split and the compiler joins the pieces.
    const char* last[] = { "M\xc3\xbcller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner",
        "Becker", "Schulz", "Hoffmann",
        "Sch\xc3\xa4"
        "fer",
        "Koch", "Bauer", "Richter", "Klein", "Wolf", "Neumann", "Schwarz", "Zimmermann", "Braun" };
    // Two company names carry their own double quotes, so the comma inside them stays within one
    // field.
    const char* company[] = { "ACME GmbH", "\"Smith, Jones & Co.\"", "Globex", "Initech AG", "Umbrella Corp.",
        "\"Wayne, Bruce & Partners\"", "Stark Industries", "Hooli", "Vandelay Import Export", "Soylent" };
    const char* department[] = { "Sales", "Marketing", "IT", "Finance", "Human Resources", "Research", "" };
    const char* job[] = { "Manager", "Engineer", "Consultant", "Assistant", "Director", "Analyst", "" };
    const char* city[] = { "Berlin", "Hamburg", "M\xc3\xbcnchen", "K\xc3\xb6ln", "Frankfurt am Main",
        "Stuttgart", "D\xc3\xbcsseldorf", "Leipzig", "Dortmund", "Essen" };
    const char* country[] = { "Germany", "Austria", "Switzerland", "France", "Netherlands" };
    const char* street[] = { "Hauptstra\xc3\x9f"
                             "e",
        "Bahnhofstra\xc3\x9f"
        "e",
        "Gartenweg",
        "Schulstra\xc3\x9f"
        "e",
        "Lindenallee", "Am Markt",
        "Bergstra\xc3\x9f"
        "e",
        "Kirchplatz" };

    // The fixed seed gives the same picks on every run; pick indexes the array by the generator's
    // output modulo its length, so the order of calls decides each value.
    std::mt19937 random(4711);
    auto pick = [&random](const auto& list) { return list[random() % std::size(list)]; };
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "can't write %s\n", qPrintable(path));
        std::exit(1);
    }
    QByteArray out
        = "First,Middle,Last,Title,Maiden,Nickname,Company,Department,Job Title,Home Page,Note,"
          "Home Phone,Work Phone,Mobile,Work Fax,Home Email,Work Email,Street,ZIP,City,Country\r\n";
    for (int row = 0; row < rows; ++row) {
        const QByteArray f = pick(first);
        const QByteArray l = pick(last);
        QByteArray note;
        // Only rows whose index modulo 40 is 0 to 3 get a note: a quoted comma, a quoted CRLF,
        // doubled quotes or plain text.
        switch (row % 40) {
        case 0:
            note = "\"Met at the fair, booth " + QByteArray::number(row % 97) + "\"";
            break;
        case 1:
            note = "\"Call back\r\nafter the holidays\"";
            break;
        case 2:
            note = "\"Says \"\"hello\"\" to everyone\"";
            break;
        case 3:
            note = "Prefers e-mail";
            break;
        default:
            break;
        }
        // A six-digit number, shared by the home phone, mobile, work fax and home e-mail of the
        // row.
        const QByteArray number = QByteArray::number(100000 + int(random() % 900000));
        // Twenty commas make the 21 heading columns, and Maiden is always empty. For example, row
        // 0 gets Maria, Dr., a three-letter nickname, a home page, the booth note and a work fax,
        // but no mobile or work e-mail, which need an odd row.
        out += f + ',' + (row % 5 == 0 ? QByteArray("Maria") : QByteArray()) + ',' + l + ','
            + (row % 7 == 0 ? QByteArray("Dr.") : QByteArray()) + ",,"
            + (row % 9 == 0 ? f.left(3) : QByteArray()) + ',' + pick(company) + ',' + pick(department) + ','
            + pick(job) + ',' + (row % 3 == 0 ? "https://www.example.org/~" + f.toLower() : QByteArray())
            + ',' + note + ",+49 30 " + number + ",+49 40 " + QByteArray::number(row) + ','
            + (row % 2 ? "+49 171 " + number : QByteArray()) + ','
            + (row % 6 == 0 ? "+49 40 " + number : QByteArray()) + ',' + f.toLower() + '.' + number
            + "@example.org," + (row % 2 ? f.toLower() + "@example.com" : QByteArray()) + ',' + pick(street)
            + ' ' + QByteArray::number(1 + row % 120) + ',' + QByteArray::number(10000 + row % 89999) + ','
            + pick(city) + ',' + pick(country) + "\r\n";
        // Flushing past 1 MiB bounds the buffer for large row counts; the write after the loop
        // sends the remainder.
        if (out.size() > (1 << 20)) {
            file.write(out);
            out.clear();
        }
    }
    file.write(out);
}

} // namespace GeneratedContactFile

#include "addressbook/CardFolder.h"

#include "addressbook/VCardReader.h"
#include "platform/HelperThreads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray encodedPath(const QString& path)
{
    return QFile::encodeName(path);
}

// A missing folder can be created when its nearest existing ancestor is a folder we may write.
bool canBeCreated(const QString& folderPath, QString* reason)
{
    QFileInfo ancestor(folderPath);
    while (!ancestor.exists()) {
        const QString parent = ancestor.absolutePath();
        if (parent == ancestor.absoluteFilePath())
            break;
        ancestor = QFileInfo(parent);
    }
    if (!ancestor.isDir()) {
        *reason = QStringLiteral("%1 is not a folder").arg(ancestor.absoluteFilePath());
        return false;
    }
    if (::access(encodedPath(ancestor.absoluteFilePath()).constData(), W_OK | X_OK) != 0) {
        *reason = QStringLiteral("%1 cannot be created: %2").arg(folderPath, systemError(errno));
        return false;
    }
    return true;
}

bool readWhole(int fd, qint64 size, QByteArray* bytes, int* error)
{
    bytes->resize(size);
    qint64 done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, bytes->data() + done, size_t(size - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            *error = errno;
            return false;
        }
        if (got == 0)
            break;
        done += got;
    }
    bytes->resize(done);
    return true;
}

struct FileOutcome
{
    QString fileName;
    std::optional<CardMapper::Card> card;
    QString problem;
    bool isFile = true; // false for a folder, a pipe or a device that only looks like a card
};

FileOutcome readCardFile(int dirFd, const QString& fileName)
{
    FileOutcome outcome { fileName, std::nullopt, QString() };
    // Non-blocking, so that a pipe named like a card cannot stall the opening of the book.
    const int fd = ::openat(dirFd, encodedPath(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        outcome.problem = QStringLiteral("it cannot be opened: %1").arg(systemError(errno));
        return outcome;
    }
    struct stat info;
    QByteArray bytes;
    int error = 0;
    if (::fstat(fd, &info) != 0) {
        outcome.problem = QStringLiteral("it cannot be read: %1").arg(systemError(errno));
    } else if (!S_ISREG(info.st_mode)) {
        outcome.isFile = false;
    } else if (info.st_size > CardFolder::MaxCardBytes) {
        outcome.problem
            = QStringLiteral("it is too large to be a card (%1 MB)").arg(info.st_size / (1024 * 1024));
    } else if (!readWhole(fd, info.st_size, &bytes, &error)) {
        outcome.problem = QStringLiteral("it cannot be read: %1").arg(systemError(error));
    }
    ::close(fd);
    if (!outcome.problem.isEmpty() || !outcome.isFile)
        return outcome;

    QString reason;
    const std::optional<VCard> card = VCardReader::read(bytes, &reason);
    if (!card) {
        outcome.problem = reason;
        return outcome;
    }
    const qsizetype dot = fileName.lastIndexOf(u'.');
    outcome.card = CardMapper::fromVCard(*card, fileName.left(dot));
    return outcome;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += wrote;
    }
    return true;
}

// Clears the way for a new "<file>.tmp": whatever a killed save or anyone else left under
// that name (a file, a link, an empty folder) would otherwise block every save of the card.
void removeStaleTemporary(int dirFd, const QByteArray& tmpName)
{
    if (::unlinkat(dirFd, tmpName.constData(), 0) != 0 && (errno == EISDIR || errno == EPERM))
        ::unlinkat(dirFd, tmpName.constData(), AT_REMOVEDIR);
}

// Writes and closes one "<file>.tmp"; returns 0 or the errno of the step that failed.
int writeTemporary(int dirFd, const QByteArray& tmpName, const QByteArray& bytes)
{
    // Created anew, never through a link that appeared in its place.
    auto create = [&] {
        return ::openat(
            dirFd, tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    };
    int fd = create();
    if (fd < 0 && errno == EEXIST) {
        removeStaleTemporary(dirFd, tmpName);
        fd = create();
    }
    if (fd < 0)
        return errno;
    int error = writeAll(fd, bytes) ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlinkat(dirFd, tmpName.constData(), 0);
    return error;
}

// Flushes one written temporary file to disk. It is opened again: a save may write more
// files than a process may hold open, and a write-back error not yet reported to anyone is
// reported to the next flush of the file, whichever descriptor it comes through.
int flushTemporary(int dirFd, const QByteArray& tmpName)
{
    const int fd = ::openat(dirFd, tmpName.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno;
    int error = ::fdatasync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

QByteArray temporaryName(const QString& fileName)
{
    return encodedPath(fileName + QLatin1String(".tmp"));
}

QByteArray cardText(const CardMapper::Card& card)
{
    return std::visit([](const auto& value) { return CardMapper::toVCard(value); }, card);
}

// Reading or writing many small files is spread over a few threads; more would only queue on
// the folder's lock.
unsigned fileThreads(qsizetype fileCount)
{
    return fileCount < 64 ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

// Calls work(i) for every i below count on up to threadCount threads, this one included;
// stops handing out indexes once a call returns false. An exception from any thread comes
// out here, once the others have stopped.
template <typename Work> void forEachInParallel(qsizetype count, unsigned threadCount, Work work)
{
    std::atomic<qsizetype> next { 0 };
    std::atomic<bool> stop { false };
    HelperThreads helpers;
    auto run = [&] {
        for (qsizetype i = next++; i < count && !stop && !helpers.stopping(); i = next++) {
            if (!work(i))
                stop = true;
        }
    };
    helpers.start(int(threadCount) - 1, run);
    run();
    helpers.finish();
}

// Turns the cards of a batch into text on a few threads and hands each text to use(i, text)
// on this thread, in the batch's order, as soon as it is there; stops when use() returns
// false. Files are created on one thread only: the folder takes one new entry at a time
// anyway, and more creating threads would spin on its lock. This thread builds texts too
// while the next one it needs is not there yet. An exception from a builder comes out here,
// once the others have stopped.
template <typename Use> void buildInOrder(const QList<CardFolder::CardWrite>& batch, Use use)
{
    const qsizetype count = batch.size();
    std::vector<QByteArray> texts(static_cast<size_t>(count));
    std::vector<std::atomic<bool>> ready(static_cast<size_t>(count));
    std::atomic<qsizetype> next { 0 };
    std::atomic<bool> stop { false };
    std::atomic<bool> failed { false };
    auto buildOne = [&](qsizetype i) {
        try {
            texts[size_t(i)] = cardText(batch[i].card);
        } catch (...) {
            // Wakes this thread should it wait for this text; it then stops at once.
            failed.store(true, std::memory_order_release);
            ready[size_t(i)].store(true, std::memory_order_release);
            ready[size_t(i)].notify_one();
            throw;
        }
        ready[size_t(i)].store(true, std::memory_order_release);
        ready[size_t(i)].notify_one();
    };
    HelperThreads builders;
    // A helper looks whether to stop before it takes an index, never after: this thread may
    // already wait for the index it takes, so every index taken is built.
    builders.start(int(fileThreads(count)) - 1, [&] {
        while (!stop.load(std::memory_order_relaxed) && !builders.stopping()) {
            const qsizetype i = next++;
            if (i >= count)
                break;
            buildOne(i);
        }
    });
    for (qsizetype i = 0; i < count && !builders.failed(); ++i) {
        while (!ready[size_t(i)].load(std::memory_order_acquire)) {
            if (const qsizetype own = next++; own < count)
                buildOne(own);
            else
                ready[size_t(i)].wait(false, std::memory_order_acquire);
        }
        if (failed.load(std::memory_order_acquire))
            break;
        if (!use(i, std::exchange(texts[size_t(i)], QByteArray()))) {
            stop = true;
            break;
        }
    }
    stop = true;
    builders.finish();
}

// How many files the flush may hold open at once: a quarter of what the process may open, so
// that the rest of the program keeps room for its own files while a save runs.
qsizetype flushThreadsAllowed()
{
    static constexpr qsizetype MaxThreads = 128;
    rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return MaxThreads;
    return std::clamp<qsizetype>(qsizetype(limit.rlim_cur / 4), 1, MaxThreads);
}

bool isOutOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE;
}

// Flushes every written temporary file before the first rename. The flushes run once every
// file is written, many at once: the first commits the allocations of all of them, and the
// disk merges the cache flushes of the rest into a few, the more the more flushes wait
// together. Flushing each file while later ones are still being created commits the file
// system's journal anew for nearly every file, which made a save of 100,000 cards take twice
// as long. The threads mostly wait on the disk. Each holds one file open at a time; when the
// process runs out of descriptors all the same (other threads open files too), the files
// that could not be opened are flushed again on half as many threads, down to one. Returns
// the first failure: the file and its errno, or an empty name.
std::pair<QString, int> flushAll(int dirFd, const QStringList& fileNames)
{
    static constexpr qsizetype FilesPerThread = 16;
    qsizetype threads = std::clamp<qsizetype>(fileNames.size() / FilesPerThread, 1, flushThreadsAllowed());
    QStringList left = fileNames;
    while (!left.isEmpty()) {
        std::mutex mutex;
        std::pair<QString, int> failure { QString(), 0 };
        QStringList again;
        forEachInParallel(left.size(), unsigned(threads), [&](qsizetype i) {
            const QString& fileName = left.at(i);
            const int error = flushTemporary(dirFd, temporaryName(fileName));
            if (error == 0)
                return true;
            const std::lock_guard lock(mutex);
            if (isOutOfDescriptors(error) && threads > 1) {
                again.append(fileName);
                return true;
            }
            if (failure.second == 0)
                failure = { fileName, error };
            return false;
        });
        if (failure.second != 0)
            return failure;
        left = std::move(again);
        threads = std::max<qsizetype>(1, threads / 2);
    }
    return { QString(), 0 };
}

} // namespace

bool CardFolder::isCardFileName(QStringView fileName)
{
    if (fileName.isEmpty() || fileName.startsWith(u'.'))
        return false;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0 || dot == fileName.size() - 1)
        return false;
    return !fileName.endsWith(QLatin1String(".tmp"), Qt::CaseInsensitive);
}

bool CardFolder::isTemporaryFileName(QStringView fileName)
{
    return fileName.endsWith(QLatin1String(".tmp")) && isCardFileName(fileName.chopped(4));
}

CardFolder::LoadResult CardFolder::load(const QString& folderPath, const std::atomic<bool>& stop)
{
    LoadResult result;
    auto stopped = [&] {
        result.available = false;
        result.errorString = QStringLiteral("The reading of %1 was stopped.").arg(folderPath);
        result.cards.clear();
        return result;
    };
    const std::unique_ptr<DIR, int (*)(DIR*)> openDir(
        ::opendir(encodedPath(folderPath).constData()), ::closedir);
    DIR* dir = openDir.get();
    if (!dir) {
        const int error = errno;
        if (error == ENOENT) {
            QString reason;
            if (!canBeCreated(folderPath, &reason)) {
                result.available = false;
                result.errorString = reason;
            }
            return result;
        }
        result.available = false;
        result.errorString = error == ENOTDIR
            ? QStringLiteral("%1 is not a folder").arg(folderPath)
            : QStringLiteral("%1 cannot be read: %2").arg(folderPath, systemError(error));
        return result;
    }

    // A save that was killed leaves its temporary files behind; the cards they were meant to
    // replace are still whole, so the leftovers only take up room. There may be tens of
    // thousands of them: they are deleted once the book is open, not before.
    QStringList names;
    errno = 0;
    while (dirent* entry = ::readdir(dir)) {
        if (stop.load(std::memory_order_relaxed))
            return stopped();
        const QString name = QFile::decodeName(entry->d_name);
        if (entry->d_type == DT_DIR)
            continue;
        if (isTemporaryFileName(name))
            result.leftovers.append(QByteArray(entry->d_name));
        else if (isCardFileName(name))
            names.append(name);
    }
    const int listError = errno;
    const int dirFd = ::dirfd(dir);
    if (listError != 0) {
        result.available = false;
        result.errorString = QStringLiteral("%1 cannot be read: %2").arg(folderPath, systemError(listError));
        return result;
    }
    std::sort(names.begin(), names.end());

    // Reading and parsing thousands of small files is spread over a few threads; the
    // outcome keeps the file name order.
    std::vector<FileOutcome> outcomes(size_t(names.size()));
    forEachInParallel(names.size(), fileThreads(names.size()), [&](qsizetype i) {
        if (stop.load(std::memory_order_relaxed))
            return false;
        outcomes[size_t(i)] = readCardFile(dirFd, names[i]);
        return true;
    });
    if (stop.load(std::memory_order_relaxed))
        return stopped();

    result.cards.reserve(qsizetype(outcomes.size()));
    result.fileNames.reserve(qsizetype(outcomes.size()));
    for (FileOutcome& outcome : outcomes) {
        result.fileNames.insert(outcome.fileName);
        if (outcome.card)
            result.cards.append({ std::move(*outcome.card), outcome.fileName });
        else if (outcome.isFile)
            result.problems.append({ outcome.fileName, outcome.problem });
    }
    return result;
}

void CardFolder::removeLeftovers(const QString& folderPath, const QList<QByteArray>& leftovers)
{
    const int dirFd = ::open(encodedPath(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    for (const QByteArray& leftover : leftovers)
        ::unlinkat(dirFd, leftover.constData(), 0);
    ::close(dirFd);
}

CardFolder::Save::Save(const QString& folderPath)
    : m_folderPath(folderPath)
{ }

CardFolder::Save::~Save()
{
    if (m_dirFd >= 0) {
        removeTemporaries();
        ::close(m_dirFd);
    }
}

bool CardFolder::Save::openFolder()
{
    if (m_dirFd >= 0)
        return true;
    if (!m_error.isEmpty())
        return false;
    if (!QDir().mkpath(m_folderPath)) {
        m_error = QStringLiteral("The folder %1 cannot be created.").arg(m_folderPath);
        return false;
    }
    m_dirFd = ::open(encodedPath(m_folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_dirFd < 0) {
        m_error = QStringLiteral("The folder %1 cannot be opened: %2").arg(m_folderPath, systemError(errno));
        return false;
    }
    return true;
}

void CardFolder::Save::removeTemporaries()
{
    for (const QString& fileName : std::as_const(m_written))
        ::unlinkat(m_dirFd, temporaryName(fileName).constData(), 0);
    m_written.clear();
}

bool CardFolder::Save::write(
    const QList<CardWrite>& batch, const std::function<void(qsizetype written)>& written)
{
    if (!m_error.isEmpty())
        return false;
    if (batch.isEmpty())
        return true;
    if (!openFolder())
        return false;

    buildInOrder(batch, [&](qsizetype i, const QByteArray& text) {
        const QString& fileName = batch[i].fileName;
        const QByteArray tmpName = temporaryName(fileName);
        if (const int error = writeTemporary(m_dirFd, tmpName, text); error != 0) {
            m_error = QStringLiteral("The card %1 cannot be written: %2").arg(fileName, systemError(error));
            return false;
        }
        m_written.append(fileName);
        if (written)
            written(i + 1);
        return true;
    });
    if (m_error.isEmpty())
        return true;
    // Nothing is renamed: every card stays as it was.
    removeTemporaries();
    return false;
}

CardFolder::SaveResult CardFolder::Save::finish(const QStringList& deletions)
{
    SaveResult result;
    auto fail = [&](const QString& reason) {
        removeTemporaries();
        result.ok = false;
        result.errorString = reason;
        return result;
    };
    if (!m_error.isEmpty())
        return fail(m_error);
    if (m_written.isEmpty() && deletions.isEmpty())
        return result;
    if (!openFolder())
        return fail(m_error);

    // Every temporary file is on disk before the first rename.
    if (const auto [fileName, error] = flushAll(m_dirFd, m_written); error != 0)
        return fail(
            QStringLiteral("The card %1 cannot be flushed to disk: %2").arg(fileName, systemError(error)));

    for (qsizetype i = 0; i < m_written.size(); ++i) {
        const QString& fileName = m_written[i];
        if (::renameat(
                m_dirFd, temporaryName(fileName).constData(), m_dirFd, encodedPath(fileName).constData())
            != 0) {
            const QString reason
                = QStringLiteral("The card %1 cannot be replaced: %2").arg(fileName, systemError(errno));
            m_written.remove(0, i);
            removeTemporaries();
            ::fsync(m_dirFd);
            return fail(reason);
        }
        result.written.insert(fileName);
    }
    m_written.clear();

    QString deleteProblem;
    for (const QString& fileName : deletions) {
        if (::unlinkat(m_dirFd, encodedPath(fileName).constData(), 0) == 0 || errno == ENOENT)
            result.deleted.insert(fileName);
        else if (deleteProblem.isEmpty())
            deleteProblem
                = QStringLiteral("The card %1 cannot be deleted: %2").arg(fileName, systemError(errno));
    }
    if (::fsync(m_dirFd) != 0 && deleteProblem.isEmpty())
        deleteProblem = QStringLiteral("The folder %1 cannot be flushed to disk: %2")
                            .arg(m_folderPath, systemError(errno));
    if (!deleteProblem.isEmpty()) {
        result.ok = false;
        result.errorString = deleteProblem;
    }
    return result;
}

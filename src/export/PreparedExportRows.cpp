/*
 * Formats contacts into blocks of rows on several threads, then lays the blocks end to end as one
 * byte stream. Block indexes are handed out through an atomic counter, and every thread, the
 * calling one included, formats whole blocks. A mutex-guarded done flag per block lets the calling
 * thread see how far the rows are ready without a gap. finish then gives each block its offset and
 * gathers the lossy rows, and offsetOf and write work from those offsets.
 */
#include "export/PreparedExportRows.h"

#include "export/ExportProgressDriver.h"
#include "export/ExportRowFormatter.h"

#include <QIODevice>

#include "platform/HelperThreads.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// How many rows ahead a contact's texts are fetched: enough for them to arrive in time.
constexpr qsizetype PrefetchRows = 4;

} // namespace

int PreparedExportRows::defaultThreadCount()
{
    // hardware_concurrency may return 0, which the clamp turns into 1.
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
}

PreparedExportRows::PreparedExportRows(int threadCount, qsizetype blockRows)
    : m_threadCount(std::max(threadCount, 1))
    , m_blockRows(std::max<qsizetype>(blockRows, 1))
{ }

bool PreparedExportRows::prepare(
    const QList<Contact>& contacts, const FormatterFactory& makeFormatter, ExportProgressProtocol& progress)
{
    const qsizetype count = contacts.size();
    // This rounds up: 1000 contacts in blocks of 512 give 2 blocks, and zero contacts give none.
    const qsizetype blockCount = (count + m_blockRows - 1) / m_blockRows;
    m_blocks.assign(size_t(blockCount), Block());

    std::atomic<qsizetype> nextBlock { 0 };
    std::mutex mutex;
    std::condition_variable blockDone;
    std::vector<bool> done(size_t(blockCount), false); // guarded by mutex
    bool failure = false; // a helper threw; guarded by mutex

    const auto formatBlock = [&](ExportRowFormatter& formatter, qsizetype index, qsizetype& lastBytes) {
        Block& block = m_blocks[size_t(index)];
        const qsizetype from = index * m_blockRows;
        const qsizetype to = std::min(count, from + m_blockRows);
        // A thread's blocks are much alike: the last one's size spares most of the growing.
        block.bytes.reserve(lastBytes + lastBytes / 8);
        block.rowStarts.reserve(to - from + 1);
        for (qsizetype row = from; row < to; ++row) {
            if (row + PrefetchRows < count)
                ExportRowFormatter::prefetch(contacts[row + PrefetchRows]);
            block.rowStarts.append(block.bytes.size());
            if (formatter.appendRow(block.bytes, contacts[row]))
                block.lossyRows.append(row);
        }
        block.rowStarts.append(block.bytes.size());
        lastBytes = block.bytes.size();
        {
            const std::lock_guard lock(mutex);
            done[size_t(index)] = true;
        }
        blockDone.notify_all();
    };

    // This callback sets failure and wakes the calling thread out of its wait on blockDone.
    HelperThreads helpers([&] {
        {
            const std::lock_guard lock(mutex);
            failure = true;
        }
        blockDone.notify_all();
    });
    // The calling thread formats blocks too, so one helper fewer is started. For example, 4
    // threads and 10 blocks start 3 helpers.
    helpers.start(int(std::min<qsizetype>(m_threadCount, blockCount)) - 1, [&] {
        const std::unique_ptr<ExportRowFormatter> formatter = makeFormatter();
        qsizetype lastBytes = 0;
        // Each helper keeps taking the next untaken block until none is left or it is asked to
        // stop.
        for (qsizetype index = nextBlock++; index < blockCount && !helpers.stopping(); index = nextBlock++)
            formatBlock(*formatter, index, lastBytes);
    });

    // This thread formats blocks as well, and between two of them makes the checks that the
    // rows prepared so far allow; with no block left it waits for the helpers.
    const std::unique_ptr<ExportRowFormatter> formatter = makeFormatter();
    qsizetype lastBytes = 0;
    qsizetype readyBlocks = 0; // from the first on, without a gap
    qsizetype check = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex);
            // readyBlocks only moves over an unbroken run of finished blocks, so every row below
            // readyRows is formatted even when later blocks finish first.
            while (readyBlocks < blockCount && done[size_t(readyBlocks)])
                ++readyBlocks;
            if (failure)
                break;
        }
        const qsizetype readyRows = std::min(count, readyBlocks * m_blockRows);
        // Checks run at 0, 30, 60 and so on, in order, each once the rows before it are ready. For
        // example, with 512-row blocks and one block ready, checks 0 through 510 run and 540
        // waits.
        for (; check < count && check <= readyRows; check += ExportProgressDriver::CheckInterval) {
            if (ExportProgressDriver::canceledAt(progress, check)) {
                helpers.stop();
                // Only the rows before the cancelling check are kept, even where later blocks are
                // already formatted.
                finish(check);
                return false;
            }
        }
        if (readyRows == count)
            break;
        // Between checks the calling thread formats a block itself, so it waits only after every
        // block has been handed out.
        if (const qsizetype index = nextBlock++; index < blockCount) {
            formatBlock(*formatter, index, lastBytes);
            continue;
        }
        std::unique_lock lock(mutex);
        // Here readyBlocks is below blockCount, since readyRows would otherwise equal count, so
        // the index is valid.
        blockDone.wait(lock, [&] { return done[size_t(readyBlocks)] || failure; });
    }
    helpers.finish();
    finish(count);
    return true;
}

void PreparedExportRows::finish(qsizetype rowCount)
{
    m_size = rowCount;
    // Rows past rowCount may remain in the bytes of the last used block; offsetOf and the lossy
    // filter below stop at rowCount.
    const qsizetype usedBlocks = (rowCount + m_blockRows - 1) / m_blockRows;
    m_blocks.resize(size_t(usedBlocks));
    m_lossyRows.clear();
    qsizetype offset = 0;
    for (Block& block : m_blocks) {
        block.offset = offset;
        offset += block.bytes.size();
        for (const qsizetype row : std::as_const(block.lossyRows)) {
            if (row < rowCount)
                m_lossyRows.append(row);
        }
    }
}

qsizetype PreparedExportRows::offsetOf(qsizetype row) const
{
    if (row <= 0 || m_size == 0)
        return 0;
    if (row >= m_size) {
        // The end of the last row, which a cancel may have left inside its block.
        const qsizetype last = m_size - 1;
        const Block& block = m_blocks[size_t(last / m_blockRows)];
        // rowStarts holds a row's start at its place in the block and the row's end at the next
        // entry. For example, with m_size 600 and 512-row blocks, row 599 is in block 1 and entry
        // 88 gives its end.
        return block.offset + block.rowStarts[last % m_blockRows + 1];
    }
    const Block& block = m_blocks[size_t(row / m_blockRows)];
    return block.offset + block.rowStarts[row % m_blockRows];
}

bool PreparedExportRows::write(QIODevice& device, qsizetype from, qsizetype to) const
{
    // The first block that ends after from.
    auto it = std::upper_bound(m_blocks.cbegin(), m_blocks.cend(), from,
        [](qsizetype offset, const Block& block) { return offset < block.offset + block.bytes.size(); });
    for (; it != m_blocks.cend() && from < to; ++it) {
        // from may lie inside the block, and begin is its position there. length stops at to or at
        // the block's end, whichever comes first.
        const qsizetype begin = from - it->offset;
        const qsizetype length = std::min(to, it->offset + it->bytes.size()) - from;
        if (device.write(it->bytes.constData() + begin, length) != length)
            return false;
        from += length;
    }
    return true;
}

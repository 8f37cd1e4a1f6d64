/*
 * Stores a series' points in chunks of at most chunkPoints. Each chunk holds 32-bit millisecond
 * offsets from its own base time, the values, and a bitset marking points that start a new run.
 * Serials count every point ever appended, so an index is the serial minus droppedPoints_. Once
 * maxChunks chunks are held, starting a new one drops the oldest whole chunk together with its run
 * ends. Lookups binary-search the chunks.
 */
#include "history/SeriesStore.h"

#include <algorithm>
#include <limits>

namespace history {

SeriesStore::Chunk::Chunk(std::int64_t base, std::size_t first, std::size_t capacity)
    : baseMs(base), firstSerial(first) {
    offsets.reserve(capacity);
    values.reserve(capacity);
    // One bit per point, rounded up to whole 64-bit words: 100 points take 2 words.
    runStarts.assign((capacity + 63) / 64, 0);
}

SeriesStore::SeriesStore(StoreLimits limits) : limits_(limits) {
    // With a zero limit no point would ever fit, so both limits are at least one.
    limits_.chunkPoints = std::max<std::size_t>(limits_.chunkPoints, 1);
    limits_.maxChunks = std::max<std::size_t>(limits_.maxChunks, 1);
}
SeriesStore::~SeriesStore() = default;
SeriesStore::SeriesStore(SeriesStore&&) noexcept = default;
SeriesStore& SeriesStore::operator=(SeriesStore&&) noexcept = default;

SeriesStore::Chunk& SeriesStore::ChunkForAppend(std::int64_t steadyMs) {
    // A new chunk also starts when the offset would not fit in 32 bits, about 49.7 days past the
    // chunk's base time.
    const bool fits =
        !chunks_.empty() && chunks_.back()->offsets.size() < limits_.chunkPoints &&
        steadyMs - chunks_.back()->baseMs <= std::numeric_limits<std::uint32_t>::max();
    if (!fits) {
        if (chunks_.size() == limits_.maxChunks) {
            size_ -= chunks_.front()->offsets.size();
            droppedPoints_ += chunks_.front()->offsets.size();
            chunks_.pop_front();
            // The oldest point held now has nothing before it to join.
            if (!chunks_.empty()) {
                chunks_.front()->runStarts[0] |= 1U;
            }
            // Run ends whose last point was dropped can no longer be asked for.
            while (!runEnds_.empty() && runEnds_.front().lastSerial < droppedPoints_) {
                runEnds_.pop_front();
            }
        }
        chunks_.push_back(
            std::make_unique<Chunk>(steadyMs, droppedPoints_ + size_, limits_.chunkPoints));
    }
    return *chunks_.back();
}

void SeriesStore::Append(std::int64_t steadyMs, float value) {
    if (const auto last = LastTime()) {
        // A time is clamped so it never goes backwards, which keeps offsets sorted for the binary
        // searches; for example, a point at 990 after one at 1000 is stored at 1000.
        steadyMs = std::max(steadyMs, *last);
    }
    Chunk& chunk = ChunkForAppend(steadyMs);
    const std::size_t i = chunk.offsets.size();
    chunk.offsets.push_back(static_cast<std::uint32_t>(steadyMs - chunk.baseMs));
    chunk.values.push_back(value);
    if (nextStartsRun_) {
        chunk.runStarts[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    nextStartsRun_ = false;
    ++size_;
}

void SeriesStore::EndRun(std::int64_t steadyMs) {
    if (size_ > 0 && !nextStartsRun_) {
        // Records the serial of the run's last point and when the run ended, never before that
        // point; a second EndRun with no point between adds nothing.
        runEnds_.push_back({Appended() - 1, std::max(steadyMs, *LastTime())});
    }
    nextStartsRun_ = true;
}

std::optional<std::int64_t> SeriesStore::RunEndOf(std::size_t index) const {
    const std::size_t serial = droppedPoints_ + index;
    const auto end =
        std::partition_point(runEnds_.begin(), runEnds_.end(),
                             [serial](const RunEnd& e) { return e.lastSerial < serial; });
    if (end == runEnds_.end()) {
        return std::nullopt;
    }
    return end->steadyMs;
}

std::pair<std::size_t, std::size_t> SeriesStore::Locate(std::size_t index) const {
    const std::size_t serial = droppedPoints_ + index;
    auto after = std::partition_point(
        chunks_.begin(), chunks_.end(),
        [serial](const std::unique_ptr<Chunk>& chunk) { return chunk->firstSerial <= serial; });
    // The last chunk whose first serial is at or below the serial holds the point; the index must
    // refer to a point that is held.
    const auto chunkIndex = static_cast<std::size_t>(after - chunks_.begin()) - 1;
    return {chunkIndex, serial - chunks_[chunkIndex]->firstSerial};
}

StoredPoint SeriesStore::At(std::size_t index) const {
    const auto [chunkIndex, within] = Locate(index);
    return chunks_[chunkIndex]->PointAt(within);
}

std::size_t SeriesStore::LowerBound(std::int64_t steadyMs) const {
    // The first chunk whose last point is at or after the time holds the answer.
    auto chunkIt = std::partition_point(
        chunks_.begin(), chunks_.end(), [steadyMs](const std::unique_ptr<Chunk>& chunk) {
            return chunk->TimeAt(chunk->offsets.size() - 1) < steadyMs;
        });
    if (chunkIt == chunks_.end()) {
        return size_;
    }
    const Chunk& chunk = **chunkIt;
    const std::int64_t relative = steadyMs - chunk.baseMs;
    std::size_t within = 0;
    // A time at or before the base gives the chunk's first point; otherwise relative is at most
    // the last offset, so it fits in 32 bits.
    if (relative > 0) {
        within =
            static_cast<std::size_t>(std::lower_bound(chunk.offsets.begin(), chunk.offsets.end(),
                                                      static_cast<std::uint32_t>(relative)) -
                                     chunk.offsets.begin());
    }
    return chunk.firstSerial - droppedPoints_ + within;
}

std::optional<std::int64_t> SeriesStore::FirstTime() const {
    if (size_ == 0) {
        return std::nullopt;
    }
    return chunks_.front()->TimeAt(0);
}

std::optional<std::int64_t> SeriesStore::LastTime() const {
    if (size_ == 0) {
        return std::nullopt;
    }
    const Chunk& last = *chunks_.back();
    return last.TimeAt(last.offsets.size() - 1);
}

std::size_t SeriesStore::ByteSize() const {
    // Counts every chunk at full capacity, since each reserves its vectors up front.
    const std::size_t perChunk = sizeof(Chunk) +
                                 limits_.chunkPoints * (sizeof(std::uint32_t) + sizeof(float)) +
                                 (limits_.chunkPoints + 63) / 64 * sizeof(std::uint64_t);
    return sizeof(*this) + chunks_.size() * (perChunk + sizeof(std::unique_ptr<Chunk>)) +
           runEnds_.size() * sizeof(RunEnd);
}

}  // namespace history

#pragma once
// One measured quantity's history: float values at steady times, in chunks of a fixed
// number of points, each point eight bytes (a 32-bit offset from its chunk's start time and
// the value) and one bit saying whether it starts a run, i.e. follows a gap or a missing
// reading. A run that ended keeps the time it ended, as each value holds from its reading
// until the next one or the end of its run. When the store holds its most chunks, the
// oldest chunk goes, so a panel left on for weeks keeps the most recent days at a bounded
// size.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace history {

struct StoredPoint {
    std::int64_t steadyMs = 0;
    float value = 0;
    // A gap lies between the point before and this one: no line joins them.
    bool startsRun = false;

    friend bool operator==(const StoredPoint&, const StoredPoint&) = default;
};

struct StoreLimits {
    std::size_t chunkPoints = 4096;
    // A week at one sample a second, about 4.8 MB a series.
    std::size_t maxChunks = 148;
};

class SeriesStore {
  public:
    explicit SeriesStore(StoreLimits limits = {});
    ~SeriesStore();
    SeriesStore(SeriesStore&&) noexcept;
    SeriesStore& operator=(SeriesStore&&) noexcept;

    // Times never go back; a time before the last is taken as the last.
    void Append(std::int64_t steadyMs, float value);
    // The run in progress ends at this time (the link went down, a reading was missing): its
    // last value holds until then, and the next point starts a new run. Nothing is kept when
    // no run is in progress.
    void EndRun(std::int64_t steadyMs);

    std::size_t Size() const { return size_; }
    bool Empty() const { return size_ == 0; }
    // Index 0 is the oldest point held.
    StoredPoint At(std::size_t index) const;
    // The first index whose time is at or after steadyMs (Size() when none is).
    std::size_t LowerBound(std::int64_t steadyMs) const;
    std::optional<std::int64_t> FirstTime() const;
    std::optional<std::int64_t> LastTime() const;
    // When the run holding a point ended; none while that run is still in progress.
    std::optional<std::int64_t> RunEndOf(std::size_t index) const;

    // Points ever appended, and of them the ones dropped with old chunks: the point at index
    // i was appended as number Dropped() + i, counting from 0.
    std::size_t Appended() const { return droppedPoints_ + size_; }
    std::size_t Dropped() const { return droppedPoints_; }

    // Calls fn(const StoredPoint&) for the points with indices [from, to), oldest first;
    // the way to walk many points, as it finds each chunk once.
    template <typename Fn>
    void ForEach(std::size_t from, std::size_t to, Fn&& fn) const;

    // Memory the points take, chunks counted at their full capacity.
    std::size_t ByteSize() const;

  private:
    struct Chunk {
        Chunk(std::int64_t base, std::size_t first, std::size_t capacity);
        std::int64_t TimeAt(std::size_t i) const { return baseMs + offsets[i]; }
        bool StartsRun(std::size_t i) const { return (runStarts[i / 64] >> (i % 64)) & 1U; }
        StoredPoint PointAt(std::size_t i) const { return {TimeAt(i), values[i], StartsRun(i)}; }

        std::int64_t baseMs;
        // The index of this chunk's first point among all ever appended: chunks are full but
        // for the newest and for one closed early because its time offsets ran out.
        std::size_t firstSerial;
        std::vector<std::uint32_t> offsets;
        std::vector<float> values;
        std::vector<std::uint64_t> runStarts;  // one bit a point
    };
    Chunk& ChunkForAppend(std::int64_t steadyMs);
    // The chunk holding an index, and the index within it.
    std::pair<std::size_t, std::size_t> Locate(std::size_t index) const;

    StoreLimits limits_;
    std::deque<std::unique_ptr<Chunk>> chunks_;
    std::size_t size_ = 0;
    std::size_t droppedPoints_ = 0;  // serial of the oldest point held
    bool nextStartsRun_ = true;
    // The ends of runs, oldest first: the serial of a run's last point and when it ended.
    struct RunEnd {
        std::size_t lastSerial;
        std::int64_t steadyMs;
    };
    std::deque<RunEnd> runEnds_;
};

template <typename Fn>
void SeriesStore::ForEach(std::size_t from, std::size_t to, Fn&& fn) const {
    if (from >= to) {
        return;
    }
    auto [chunkIndex, within] = Locate(from);
    for (std::size_t left = to - from; left > 0; ++chunkIndex, within = 0) {
        const Chunk& chunk = *chunks_[chunkIndex];
        const std::size_t end = std::min(chunk.offsets.size(), within + left);
        for (std::size_t i = within; i < end; ++i) {
            fn(chunk.PointAt(i));
        }
        left -= end - within;
    }
}

}  // namespace history

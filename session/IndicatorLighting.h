#pragma once
// Which of the panel's read-outs and lamps show what the instrument reports now. A read-out is
// lit while the link is live and its own last reply could be read; the lamps (output, OVP and
// OCP trips) are dimmed whenever the link is not live. What they hold is kept, so they show it
// again at once when they are lit again. An unreadable read-out's tool tip says what the
// instrument answered instead.

#include <QString>
#include <array>
#include <string_view>

struct SessionControls;

enum class Readout { Voltage, Current, Power };

class IndicatorLighting {
  public:
    // controls must outlive this object (the main window owns both).
    explicit IndicatorLighting(const SessionControls& controls) : controls_(controls) {}

    // A new session: every read-out's own reply counts as readable until one is not.
    void Reset();
    // Whether the link's picture is live.
    void SetLinkLive(bool live);
    // The reply to a read-out's own query: readable, or not with what it said.
    void ReadoutReplied(Readout readout, bool readable, std::string_view reply);

    bool ReadoutLit(Readout readout) const;

  private:
    void Apply();

    const SessionControls& controls_;
    bool linkLive_ = true;
    std::array<bool, 3> readable_{true, true, true};
    std::array<QString, 3> unreadableText_;
};

// How a tool tip shows a reply that could not be read: printable characters as they are,
// anything else as \n, \r or \xHH, at most the first 40 bytes.
QString ReplyForDisplay(std::string_view reply);
